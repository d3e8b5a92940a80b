-- Demo network: two months of settlements of one member company, made at load time from its
-- tax invoices. For every customer invoiced in the last two months and each of the two
-- settlement months, one payment or collection of a tenth to a quarter of what was invoiced
-- (each way): in cash, by promissory note (due thirty to ninety days later) or both. Random
-- but repeatable: p_seed fixes the draw.

create or replace function korvo_demo.two_months_of_settlements(p_mid text, p_seed double precision)
returns void language plpgsql as $body$
declare
    v_today date := (now() at time zone 'Asia/Seoul')::date;
    v_first date := date_trunc('month', v_today)::date;
begin
    perform setseed(p_seed);
    insert into adjdetail (adjmast_member_mid, adjmast_admyyyy, adjmast_admmm, adjmast_admscode,
                           adjmast_admkind, adjmast_admccode, adjmast_admsucode, addday, addgubn,
                           addhkumk, addnkumk, addremark, addno, addbcode, addedate, addchk,
                           addinym)
    select p_mid, to_char(s.month, 'YYYY'), to_char(s.month, 'MM'), '##########', s.kind,
           s.ccode, '##########', lpad(s.day::text, 2, '0'), '1',
           case when s.way <> 'note' then s.cash end,
           case when s.way <> 'cash' then s.note end,
           case s.way when 'cash' then '현금' when 'note' then '어음' else '현금+어음' end,
           case when s.way <> 'cash' then 'D' || to_char(s.month, 'YYMM') || s.ccode || s.kind end,
           case when s.way <> 'cash' then (select min(b.bcode) from bank b where b.member_mid = p_mid) end,
           case when s.way <> 'cash' then to_char(s.month + s.day - 1 + s.due, 'YYYYMMDD') end,
           case when s.month < v_first then '0' else '1' end,
           to_char(s.month - interval '1 month', 'YYYYMM')
      from (select t.kind, t.ccode, t.total, m.month,
                   1 + floor(random() * 27)::int as day,
                   (array['cash', 'note', 'both'])[1 + floor(random() * 3)::int] as way,
                   round(t.total * (0.1 + random() * 0.15)::numeric, -3) as cash,
                   round(t.total * (0.1 + random() * 0.15)::numeric, -3) as note,
                   30 + floor(random() * 61)::int as due
              from (select m.tmkind as kind, m.tmccode as ccode,
                           sum(coalesce(d.tdtkumk, 0)) as total
                      from taxmast m
                      join taxdetail d on d.taxmast_member_mid = m.member_mid
                                      and d.taxmast_tmscode = m.tmscode
                                      and d.taxmast_tmdate = m.tmdate and d.taxmast_tmno = m.tmno
                                      and d.taxmast_tmkind = m.tmkind
                     where m.member_mid = p_mid and m.tmccode is not null
                       and m.tmdate >= to_char(v_first - interval '1 month', 'YYYYMMDD')
                     group by m.tmkind, m.tmccode) t
              cross join (values ((v_first - interval '1 month')::date), (v_first)) m(month)
             where t.total > 0) s
    on conflict do nothing;
end $body$;
