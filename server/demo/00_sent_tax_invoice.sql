-- Demo network: a sales tax invoice that a supplier sent to DEMO1 ("1", not yet taken over),
-- two lines, dated two days ago. Loaded where the supplier's rows are (DEMO2 and DEMO3 on their
-- own servers) and, for a supplier on another server, as the copy the send leaves at DEMO1's.
-- Its person in charge is the supplier's, as both servers know it (the company row; the
-- supplier's users are only on its own server), so the copy is the sender's invoice exactly.
create or replace function korvo_demo.sent_tax_invoice(p_mid text, p_ccode text,
                                                       p_buyer text, p_seed integer)
returns void language plpgsql as $body$
declare
    v_day text := to_char((now() at time zone 'Asia/Seoul')::date - 2, 'YYYYMMDD');
    v_no text;
    v_kumk numeric := 1200000 + 100000 * p_seed;
begin
    if exists (select 1 from taxmast where member_mid = p_mid and tmkind = '1'
                                       and tmcmid = p_buyer and tmcchk = '1') then
        return;
    end if;
    -- The copy of another server's invoice keeps the number it has there ("0001": that
    -- supplier has no other invoice in the demo); an own invoice takes the day's next one.
    select lpad((coalesce(max(tmno::integer), 0) + 1)::text, 4, '0') into v_no
      from taxmast where member_mid = p_mid and tmscode = '$$$$' and tmdate = v_day
                     and tmkind = '1' and tmno ~ '^[0-9]{1,4}$';
    insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, tmccode, tmman,
                         tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmkumk, tmvat, tmtkumk,
                         tmckumk, tmskumk, tmnkumk, tmakumk, tmchk, tmremark, tmcmid, tmcscode,
                         tmcchk)
    values (p_mid, '$$$$', v_day, v_no, '1', '##########', p_ccode,
            (select eman from enter where member_mid = p_mid and ecode = '00'), v_day,
            0, 0, 0, 1, '0', v_kumk, v_kumk / 10, v_kumk * 1.1, 0, 0, 0, v_kumk * 1.1, '0',
            '12월분 자재대금', p_buyer, '$$$$', '1');
    insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                           taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdsize, tdqty, tdupr,
                           tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn, tdremark)
    values (p_mid, '$$$$', v_day, v_no, '1', 1, 1, v_day, '이형철근', 'SD400 D13', 2,
            v_kumk / 4, v_kumk / 2, v_kumk / 20, v_kumk * 0.55, v_kumk * 0.55, 0, '5', null),
           (p_mid, '$$$$', v_day, v_no, '1', 2, 2, v_day, '레미콘', '25-24-150', 10,
            v_kumk / 20, v_kumk / 2, v_kumk / 20, v_kumk * 0.55, v_kumk * 0.55, 0, '5',
            '현장 직송');
end $body$;
