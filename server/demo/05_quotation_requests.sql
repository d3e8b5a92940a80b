-- Demo network: requests for quotation between the demo sellers, as the requesters' send leaves
-- them. The requester's server keeps the request, its lines and every recipient row; a
-- recipient on another server holds a copy with its own recipient row and the requester's
-- warehouse and materials. A notice tells the recipient, linked to the request. Dates count
-- back from today, so the requests are open whenever the demo is loaded.

-- Request p_no of p_from, p_days_ago days old, to members p_to (the requester's customer codes
-- p_ccodes); this server keeps the recipient rows of p_here and the notices to them.
create or replace function korvo_demo.quotation_request(
    p_from text, p_no text, p_days_ago int, p_title text, p_place text, p_refer text,
    p_to text[], p_ccodes text[], p_here text[], p_sender_user text, p_sender_name text)
returns void language plpgsql as $body$
declare
    v_day date := (now() at time zone 'Asia/Seoul')::date - p_days_ago;
    v_date text := to_char(v_day, 'YYYYMMDD');
begin
    if not exists (select 1 from member where mid = p_from) or cardinality(p_here) = 0 then
        return;
    end if;
    -- On a recipient's server: the requester's warehouse and the materials of the lines.
    insert into site(member_mid, scode, sname, sbasis)
    values (p_from, '$$$$', '본사창고', '0')
    on conflict do nothing;
    insert into meitem(member_mid, stitem_stcode, meicode, stname, stsize, stunit, macode)
    values (p_from, '000000000004', '001', '철근', 'SD400 D13', 'TON', '100000000008'),
           (p_from, '000000000001', '001', '레미콘', '25-24-150', 'M3', '100000000013'),
           (p_from, '000000000009', '001', '합판', '12T 1220X2440', '장', '100000000010')
    on conflict do nothing;
    insert into favmast(member_mid, fmscode, fmdate, fmno, fmchk, fmtitle, fmsdate, fmplace,
                        fmedate, fmrefer1, basecode)
    values (p_from, '$$$$', v_date, p_no, '1', p_title, to_char(v_day + 20, 'YYYYMMDD'), p_place,
            to_char(v_day + 7, 'YYYYMMDD'), p_refer, v_date || p_no)
    on conflict do nothing;
    insert into favdetail(favmast_member_mid, favmast_fmscode, favmast_fmdate, favmast_fmno,
                          fdsno, fdseq, stitem_stcode, fdicode, fdqty, fdudate, fdremark, fdbrand)
    values (p_from, '$$$$', v_date, p_no, 1, 1, '000000000004', '001', 2,
            to_char(v_day + 14, 'YYYYMMDD'), '현장 하차', '현대제철'),
           (p_from, '$$$$', v_date, p_no, 2, 2, '000000000001', '001', 30,
            to_char(v_day + 14, 'YYYYMMDD'), null, null),
           (p_from, '$$$$', v_date, p_no, 3, 3, '000000000009', '001', 50,
            to_char(v_day + 10, 'YYYYMMDD'), '방수 합판', null)
    on conflict do nothing;
    insert into assest(aefmid, aescode, aedate, aeno, aeccode, aetmid, aetitle, aeedate, aechk,
                       basecode)
    select p_from, '$$$$', v_date, p_no, u.ccode, u.tmid, p_title, to_char(v_day + 7, 'YYYYMMDD'),
           '1', v_date || p_no
      from unnest(p_to, p_ccodes) as u(tmid, ccode)
     where u.tmid = any(p_here)
    on conflict do nothing;
    insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, remark)
    select p_from, p_sender_user, v_date, '9' || p_no, '*', u.tmid,
           p_sender_name || ' 에서 견적의뢰서가 도착했습니다! 확인요망' || E'\r\r' || p_title,
           '0', '1', 'F' || v_date || p_no || '$$$$'
      from unnest(p_to) as u(tmid)
     where u.tmid = any(p_here)
       and exists (select 1 from puser p where p.member_mid in (p_from, u.tmid))
    on conflict do nothing;
end $body$;

-- The demo's requests: DEMO3 (other server) and DEMO2 (same server) ask DEMO1; DEMO1 asks both.
-- p_here names the recipients whose rows the loading server keeps.
create or replace function korvo_demo.quotation_requests(p_server text) returns void
language plpgsql as $body$
begin
    perform korvo_demo.quotation_request(
        'DEMO3', '0001', 1, '해운대 오피스텔 골조 자재 견적 의뢰', '부산 해운대 현장',
        '하차 장비는 현장에서 준비합니다.', array['DEMO1'], array['0001'],
        array['DEMO1'], 'KIM3', '한마음건재');
    if p_server = 'm1' then
        perform korvo_demo.quotation_request(
            'DEMO2', '0001', 2, '인천 물류센터 거푸집 자재 견적', '인천 남동 현장', null,
            array['DEMO1'], array['0001'], array['DEMO1'], 'KIM2', '동방철강자재');
    end if;
    perform korvo_demo.quotation_request(
        'DEMO1', '0001', 3, '판교 사옥 증축 자재 견적 의뢰', '판교 현장', '단가는 부가세 별도로 주십시오.',
        array['DEMO2', 'DEMO3'], array['0001', '0002'],
        case p_server when 'm1' then array['DEMO2', 'DEMO3'] else array['DEMO3'] end,
        'KIM1', '새한건자재');
end $body$;
