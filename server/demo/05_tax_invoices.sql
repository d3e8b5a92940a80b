-- Demo network: a month of tax invoices of one member company, made at load time from its
-- documents. Sales invoices are made from about a third of the month's delivery statements
-- (linked through taxrslip, their lines marked invoiced), purchase invoices from about a third
-- of its goods receipts; a few sales invoices are entered by hand. One invoice is discarded:
-- its copy stays in taxmastj/taxdetailj. Random but repeatable: p_seed fixes the draw.

create or replace function korvo_demo.month_of_tax_invoices(p_mid text, p_seed double precision)
returns void language plpgsql as $body$
declare
    v_today date := (now() at time zone 'Asia/Seoul')::date;
    v_from text := to_char(v_today - 29, 'YYYYMMDD');
    v_man text := (select puname from puser where member_mid = p_mid order by puid limit 1);
    k record;
begin
    perform setseed(p_seed);
    -- The slips an invoice is made from, numbered per side and day.
    create temp table demo_tax on commit drop as
    select s.*, lpad(row_number() over (partition by s.side, s.dt order by s.scode, s.no)::text,
                     4, '0') as tno
      from (select '1' as side, '12' as slip, m.site_scode as scode, m.smdate as dt,
                   m.smno as no, m.smccode as ccode, coalesce(m.smmid, '') as cmid
              from supmast m
             where m.site_member_mid = p_mid and m.smdate >= v_from and random() < 0.35
            union all
            select '0', '13', m.site_scode, m.wmdate, m.wmno, m.wmccode, ''
              from warmast m
             where m.site_member_mid = p_mid and m.wmdate >= v_from and random() < 0.35) s;

    insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, tmccode, tmman,
                         tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmchk, tmcmid, tmcchk)
    select p_mid, '$$$$', dt, tno, side, '##########', ccode, v_man, dt, 0, 0, 0, 1, '0', '0',
           cmid, '3'
      from demo_tax;
    for k in select * from (values ('12', 'sup', 's', '1', '5'), ('13', 'war', 'w', '0', '3'))
                       as t(slip, tbl, l, side, kind) loop
        execute format($q$
            insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate,
                                   taxmast_tmno, taxmast_tmkind, tdsno, tdseq, tddate, tdname,
                                   tdsize, tdqty, tdupr, tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk,
                                   tdgubn, stitem_stcode)
            select $1, '$$$$', t.dt, t.tno, t.side, d.%2$sdsno, d.%2$sdsno, t.dt,
                   left(coalesce(i.stname, '자재'), 40), left(i.stsize, 30), d.%2$sdqty,
                   d.%2$sdupr, d.%2$sdkumk, trim_scale(d.%2$sdkumk * 0.1), trim_scale(d.%2$sdkumk * 1.1),
                   trim_scale(d.%2$sdkumk * 1.1), 0, $2, d.stitem_stcode
              from demo_tax t
              join %1$sdetail d on d.%1$smast_site_member_mid = $1 and d.%1$smast_site_scode = t.scode
                             and d.%1$smast_%2$smdate = t.dt and d.%1$smast_%2$smno = t.no
              left join meitem i on i.member_mid = $1 and i.stitem_stcode = d.stitem_stcode
             where t.slip = %3$L$q$, k.tbl, k.l, k.slip)
            using p_mid, k.kind;
        execute format($q$
            update %1$sdetail d set %2$sdchk = '1' from demo_tax t
             where t.slip = %3$L and d.%1$smast_site_member_mid = $1 and d.%1$smast_site_scode = t.scode
               and d.%1$smast_%2$smdate = t.dt and d.%1$smast_%2$smno = t.no$q$, k.tbl, k.l, k.slip)
            using p_mid;
    end loop;
    insert into taxrslip (trmid, trslcode, trscode, trdate, trno, trtdate, trtno, trtgubn)
    select p_mid, slip, scode, dt, no, dt, tno, side from demo_tax
    on conflict do nothing;

    -- A few invoices entered by hand: one line each, some of them exempt.
    for k in select to_char(v_today - (random() * 29)::int, 'YYYYMMDD') as dt,
                    (select ccode from customer where member_mid = p_mid order by random() limit 1)
                        as ccode,
                    random() as r
               from generate_series(1, 4) g loop
        continue when k.ccode is null;
        insert into taxmast (member_mid, tmscode, tmdate, tmno, tmkind, tmsucode, tmccode, tmman,
                             tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmchk, tmcchk, tmrefer1)
        select p_mid, '$$$$', k.dt, lpad((coalesce(max(tmno::integer), 0) + 1)::text, 4, '0'), '1',
               '##########', k.ccode, v_man, k.dt, 0, 0, 0, 1,
               case when k.r < 0.3 then '1' else '0' end, '1', '3', '운반비 별도'
          from taxmast where member_mid = p_mid and tmscode = '$$$$' and tmdate = k.dt
           and tmkind = '1';
    end loop;
    insert into taxdetail (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                           taxmast_tmkind, tdsno, tdseq, tddate, tdname, tdsize, tdqty, tdupr,
                           tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn)
    select member_mid, tmscode, tmdate, tmno, tmkind, 1, 1, tmdate, '운반비', '5톤', 2, 150000,
           300000, case when tmgubn = '0' then 30000 else 0 end,
           case when tmgubn = '0' then 330000 else 300000 end,
           case when tmgubn = '0' then 330000 else 300000 end, 0, '5'
      from taxmast t
     where member_mid = p_mid and tmrefer1 = '운반비 별도'
       and not exists (select 1 from taxdetail d where d.taxmast_member_mid = t.member_mid
                          and d.taxmast_tmscode = t.tmscode and d.taxmast_tmdate = t.tmdate
                          and d.taxmast_tmno = t.tmno and d.taxmast_tmkind = t.tmkind);

    -- Header totals from the lines' own tax.
    update taxmast m set tmkumk = s.kumk, tmvat = s.vat, tmtkumk = s.kumk + s.vat
      from (select taxmast_tmdate as dt, taxmast_tmno as no, taxmast_tmkind as side,
                   sum(tdkumk) as kumk, sum(tdvat) as vat
              from taxdetail where taxmast_member_mid = p_mid and taxmast_tmdate >= v_from
             group by 1, 2, 3) s
     where m.member_mid = p_mid and m.tmscode = '$$$$' and m.tmdate = s.dt and m.tmno = s.no
       and m.tmkind = s.side;

    -- One hand-entered invoice was discarded: its copy stays, the invoice is gone.
    for k in select tmdate, tmno from taxmast
              where member_mid = p_mid and tmkind = '1' and tmrefer1 = '운반비 별도'
              order by tmdate, tmno limit 1 loop
        insert into taxmastj (member_mid, tmscode, tmdate, tmno, tmkind, tmno1, tmsucode, tmccode,
                              tmman, tmhdate, tmkun, tmho, tmino, tmnum, tmgubn, tmkumk, tmvat,
                              tmtkumk, tmchk, tmcmid, tmcchk, tmrefer1, tmdatej)
        select member_mid, tmscode, tmdate, tmno, tmkind, 1, tmsucode, tmccode, tmman, tmhdate,
               tmkun, tmho, tmino, tmnum, tmgubn, tmkumk, tmvat, tmtkumk, tmchk, tmcmid, tmcchk,
               tmrefer1, to_char(v_today, 'YYYYMMDD')
          from taxmast where member_mid = p_mid and tmscode = '$$$$' and tmdate = k.tmdate
           and tmno = k.tmno and tmkind = '1';
        insert into taxdetailj (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                                taxmast_tmkind, tdsno, tdsno1, tdseq, tddate, tdname, tdsize,
                                tdqty, tdupr, tdkumk, tdvat, tdtkumk, tdhkumk, tdnkumk, tdgubn)
        select taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno, taxmast_tmkind,
               tdsno, 1, tdseq, tddate, tdname, tdsize, tdqty, tdupr, tdkumk, tdvat, tdtkumk,
               tdhkumk, tdnkumk, tdgubn
          from taxdetail where taxmast_member_mid = p_mid and taxmast_tmscode = '$$$$'
           and taxmast_tmdate = k.tmdate and taxmast_tmno = k.tmno and taxmast_tmkind = '1';
        delete from taxdetail where taxmast_member_mid = p_mid and taxmast_tmscode = '$$$$'
           and taxmast_tmdate = k.tmdate and taxmast_tmno = k.tmno and taxmast_tmkind = '1';
        delete from taxmast where member_mid = p_mid and tmscode = '$$$$' and tmdate = k.tmdate
           and tmno = k.tmno and tmkind = '1';
    end loop;
    drop table demo_tax;
end $body$;

