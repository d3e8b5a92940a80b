-- Demo network: notices between the demo members addressed to DEMO1, as the partners' send
-- operations and the company itself leave them. Dates count back from today, so the notices are
-- current whenever the demo is loaded: unread and read ones, for the user KIM1 and for all users
-- ("*"), and one linked to an order request of the construction company. Each server keeps the
-- notices whose sender or addressee has its own rows (its users) there, as sending leaves a copy
-- on both sides.

create or replace function korvo_demo.notices() returns void language plpgsql as $body$
declare
    v_today date := (now() at time zone 'Asia/Seoul')::date;
begin
    insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, pgubn,
                           edate, remark)
    select n.*
      from (values
        ('BUILD1', 'PARKB', to_char(v_today - 1, 'YYYYMMDD'), '1', 'KIM1', 'DEMO1',
         '튼튼종합건설 에서 발주요청서가 도착했습니다! 확인요망' || E'\r\r'
         || '송도 현장 레미콘 20M3, 철근 SD400 D13 2TON',
         '0', '1', null, null, 'O' || to_char(v_today - 1, 'YYYYMMDD') || '0001' || 'S001'),
        ('DEMO2', 'KIM2', to_char(v_today - 1, 'YYYYMMDD'), '1', '*', 'DEMO1',
         '동방철강자재 에서 자재납품서가 도착했습니다! 확인요망', '0', '1', null, null, null),
        ('DEMO3', 'KIM3', to_char(v_today - 3, 'YYYYMMDD'), '1', '*', 'DEMO1',
         '한마음건재 에서 견적서가 도착했습니다! 확인요망', '1', '1', null, null, null),
        ('DEMO1', 'LEE1', to_char(v_today, 'YYYYMMDD'), '1', '*', 'DEMO1',
         '이번 주 금요일은 재고 실사일입니다.' || E'\r\r' || '오후 3시까지 출고를 마쳐 주십시오.',
         '0', '1', null, to_char(v_today + 7, 'YYYYMMDD'), null),
        ('DEMO1', 'LEE1', to_char(v_today - 10, 'YYYYMMDD'), '1', '*', 'DEMO1',
         '지난달 마감이 끝났습니다.', '1', '1', null, null, null))
        as n(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, pgubn, edate, remark)
     where exists (select 1 from puser p where p.member_mid in (n.mid, n.tmid))
    on conflict do nothing;
end $body$;
