-- Demo network: a year of documents of one member company, made at load time so that the year
-- ends today. Statements, estimates, purchase orders and goods receipts (and a few returns,
-- disposal and damage slips), 1 to 20 lines each, over the member's warehouses, customers and
-- materials. Documents for a customer that is a member on this same server are sent to it:
-- statements older than a month are confirmed ("0"), later ones wait in its inbox ("1"); orders
-- to such a supplier wait in the supplier's inbox. The stock totals follow through the triggers.
-- Random but repeatable: p_seed fixes the draw.

create or replace function korvo_demo.year_of_documents(p_mid text, p_seed double precision)
returns void language plpgsql as $body$
declare
    v_today date := (now() at time zone 'Asia/Seoul')::date;
    v_server text := (select mserver from member where mid = p_mid);
    v_man text := (select puname from puser where member_mid = p_mid order by puid limit 1);
    v_sites text[] := array(select scode from site where member_mid = p_mid order by scode);
    v_custs text[];
    v_cmids text[];   -- member behind each customer, null when it is no member
    v_local boolean[];  -- that member lives on this server (documents can be sent to it)
    v_items text[] := array(select stitem_stcode from meitem where member_mid = p_mid
                             order by stitem_stcode);
    v_prices numeric[] := array(select coalesce(mesupr, 0) from meitem where member_mid = p_mid
                                 order by stitem_stcode);
    k record;
begin
    perform setseed(p_seed);
    select array_agg(c.ccode order by c.ccode), array_agg(m.mid order by c.ccode),
           array_agg(coalesce(m.mserver = v_server, false) order by c.ccode)
      into v_custs, v_cmids, v_local
      from customer c
      left join enter e on e.eno = c.cno and e.member_mid <> p_mid
      left join member m on m.mid = e.member_mid
     where c.member_mid = p_mid;

    -- Headers of every kind with a warehouse: per working day a random count around the rate.
    create temp table demo_head on commit drop as
    select kind.tbl, kind.l, kind.sales, s.scode, s.dt, s.ccode, s.cmid, s.sent, s.nlines,
           lpad(row_number() over (partition by kind.tbl, s.scode, s.dt order by s.r)::text, 4, '0') as no
      from (values ('sup', 's', 2.6, true), ('ord', 'o', 1.0, false), ('war', 'w', 1.0, false),
                   ('giv', 'g', 0.08, false), ('hin', 'h', 0.08, true), ('jun', 'j', 0.03, false),
                   ('los', 'l', 0.03, false)) as kind(tbl, l, rate, sales)
      cross join lateral (
          select to_char(d, 'YYYYMMDD') as dt, v_sites[1 + floor(random() * cardinality(v_sites))::int] as scode,
                 c.i, v_custs[c.i] as ccode, v_cmids[c.i] as cmid, v_local[c.i] as sent,
                 1 + floor(random() * 20)::int as nlines, random() as r
            from (select d, floor(random() * 2 * kind.rate + random())::int as cnt
                    from generate_series(v_today - 364, v_today, interval '1 day') d
                   where extract(isodow from d) < 7) dd
           cross join lateral generate_series(1, dd.cnt) g
           cross join lateral (select 1 + floor(random() * cardinality(v_custs))::int as i
                                where g is not null) c) s;
    -- Its size known to the planner: the updates below join it with the headers by key.
    analyze demo_head;

    for k in select distinct tbl, l, sales from demo_head order by 1 loop
        execute format($q$
            insert into %1$smast (site_member_mid, site_scode, %2$smdate, %2$smno, %2$smsucode)
            select $1, scode, dt, no, '##########' from demo_head where tbl = %1$L$q$, k.tbl, k.l)
            using p_mid;
    end loop;

    -- Who and for whom, before the lines, so that the stock triggers move no line's totals.
    update supmast m
       set smccode = h.ccode, smman = v_man, smmid = coalesce(h.cmid, ''),
           smchk = case when not h.sent then '3'
                        when h.dt < to_char(v_today - 30, 'YYYYMMDD') then '0' else '1' end,
           smplace = '현장 하차'
      from demo_head h
     where h.tbl = 'sup' and m.site_member_mid = p_mid and m.site_scode = h.scode
       and m.smdate = h.dt and m.smno = h.no;
    update ordmast m
       set omccode = h.ccode, omman = v_man, ommid = coalesce(h.cmid, ''),
           omchk = case when h.sent then '1' else '3' end,
           basecode = case when h.sent then h.dt || h.no else '' end,
           senddate = case when h.sent then h.dt else '' end,
           omsdate = to_char(to_date(h.dt, 'YYYYMMDD') + 7, 'YYYYMMDD')
      from demo_head h
     where h.tbl = 'ord' and m.site_member_mid = p_mid and m.site_scode = h.scode
       and m.omdate = h.dt and m.omno = h.no;
    update warmast m set wmccode = h.ccode, wmman = v_man, wmchk = '3'
      from demo_head h
     where h.tbl = 'war' and m.site_member_mid = p_mid and m.site_scode = h.scode
       and m.wmdate = h.dt and m.wmno = h.no;
    update givmast m set gmccode = h.ccode, gmmid = coalesce(h.cmid, ''), gmman = v_man, gmchk = '3'
      from demo_head h
     where h.tbl = 'giv' and m.site_member_mid = p_mid and m.site_scode = h.scode
       and m.gmdate = h.dt and m.gmno = h.no;
    update hinmast m set hmccode = h.ccode, hmmid = coalesce(h.cmid, ''), hmman = v_man, hmchk = '3'
      from demo_head h
     where h.tbl = 'hin' and m.site_member_mid = p_mid and m.site_scode = h.scode
       and m.hmdate = h.dt and m.hmno = h.no;

    for k in select distinct tbl, l, sales from demo_head order by 1 loop
        execute format($q$
            insert into %1$sdetail (%1$smast_site_member_mid, %1$smast_site_scode, %1$smast_%2$smdate,
                                    %1$smast_%2$smno, %2$sdsno, %2$sdseq, stitem_stcode, %2$sdicode,
                                    %2$sdqty, %2$sdupr, %2$sdkumk)
            select $1, h.scode, h.dt, h.no, n, n, $2[i.i], '000', q.qty, u.upr, q.qty * u.upr
              from demo_head h
             cross join lateral generate_series(1, h.nlines) n
             cross join lateral (select 1 + floor(random() * cardinality($2))::int as i where n > 0) i
             cross join lateral (select 1 + floor(random() * 40)::int as qty where n > 0) q
             cross join lateral (select round($3[i.i] * case when %3$L then 1 else 0.85 end)) u(upr)
             where h.tbl = %1$L$q$, k.tbl, k.l, k.sales)
            using p_mid, v_items, v_prices;
        -- The new rows' numbers known to the planner (the load is one unit; nothing else
        -- analyzes them before its commit): the updates below join headers with their lines.
        execute format('analyze %1$smast, %1$sdetail', k.tbl);
        -- Header totals from the lines (damage and disposal slips have no tax).
        execute format($q$
            update %1$smast m
               set %2$smkumk = s.kumk,
                   %2$smvat = case when %3$L in ('jun', 'los') then null else s.kumk * 0.1 end,
                   %2$smtkumk = case when %3$L in ('jun', 'los') then null else s.kumk * 1.1 end
              from (select %1$smast_site_scode as scode, %1$smast_%2$smdate as dt, %1$smast_%2$smno as no,
                           sum(%2$sdkumk) as kumk
                      from %1$sdetail where %1$smast_site_member_mid = $1 group by 1, 2, 3) s
             where m.site_member_mid = $1 and m.site_scode = s.scode and m.%2$smdate = s.dt
               and m.%2$smno = s.no$q$, k.tbl, k.l, k.tbl) using p_mid;
    end loop;

    -- Estimates: no warehouse; about one a working day, a fifth of them e-mailed.
    insert into estmast (member_mid, emdate, emno, emccode, emchk, emtitle, emman, emplace, ematerm)
    select p_mid, e.dt, lpad(row_number() over (partition by e.dt order by e.r)::text, 4, '0'),
           v_custs[e.i], case when e.r < 0.2 then '4' else '3' end, '자재 견적', v_man, '현장 하차',
           '견적일로부터 30일'
      from (select to_char(d, 'YYYYMMDD') as dt, 1 + floor(random() * cardinality(v_custs))::int as i,
                   random() as r
              from (select d, floor(random() * 2 + random())::int as cnt
                      from generate_series(v_today - 364, v_today, interval '1 day') d
                     where extract(isodow from d) < 7) dd
             cross join lateral generate_series(1, dd.cnt) g) e;
    insert into estdetail (estmast_member_mid, estmast_emdate, estmast_emno, edsno, edseq,
                           stitem_stcode, edicode, edqty, edupr, edkumk)
    select p_mid, m.emdate, m.emno, n, n, v_items[i.i], '000', q.qty, v_prices[i.i],
           q.qty * v_prices[i.i]
      from (select emdate, emno, 1 + floor(random() * 20)::int as nlines
              from estmast where member_mid = p_mid) m
     cross join lateral generate_series(1, m.nlines) n
     cross join lateral (select 1 + floor(random() * cardinality(v_items))::int as i where n > 0) i
     cross join lateral (select 1 + floor(random() * 40)::int as qty where n > 0) q;
    update estmast m set emkumk = s.kumk, emvat = s.kumk * 0.1, emtkumk = s.kumk * 1.1
      from (select estmast_emdate as dt, estmast_emno as no, sum(edkumk) as kumk
              from estdetail where estmast_member_mid = p_mid group by 1, 2) s
     where m.member_mid = p_mid and m.emdate = s.dt and m.emno = s.no;

    drop table demo_head;
end $body$;
