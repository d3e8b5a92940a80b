-- Demo network, member server 2: the sender's copies of the notices that DEMO3 and BUILD1 sent
-- to DEMO1 on member server 1 (30_notices.sql of member1), so marking one read on the
-- receiver's side finds it here too.
insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, pgubn, edate,
                       remark)
values
    ('BUILD1', 'PARKB', to_char(current_date - 1, 'YYYYMMDD'), '1', 'KIM1', 'DEMO1',
     '튼튼종합건설 에서 발주요청서가 도착했습니다! 확인요망' || E'\r\r' || '송도 현장 레미콘 20M3, 철근 SD400 D13 2TON',
     '0', '1', null, null, 'O' || to_char(current_date - 1, 'YYYYMMDD') || '0001' || 'S001'),
    ('DEMO3', 'KIM3', to_char(current_date - 3, 'YYYYMMDD'), '1', '*', 'DEMO1',
     '한마음건재 에서 견적서가 도착했습니다! 확인요망', '1', '1', null, null, null)
on conflict do nothing;
