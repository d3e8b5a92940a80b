-- Demo network, member1: the delivery statements waiting in DEMO1's inbox are made from DEMO1's
-- own orders, by DEMO2 (this server) and DEMO3 (member2). DEMO2's other statements to DEMO1,
-- written without an order, count as received earlier.
update supmast set smchk = '0'
 where site_member_mid = 'DEMO2' and smmid = 'DEMO1' and smchk = '1'
   and coalesce(basecode, '') = '';

-- DEMO3 (member2): its statement from DEMO1's order to it, as the copy its send leaves here,
-- with DEMO3's names of the lines' materials and cost item.
select korvo_demo.cross_order();
select korvo_demo.cross_statement();
insert into meitem
select (jsonb_populate_record(null::meitem, to_jsonb(m) || '{"member_mid": "DEMO3"}')).*
  from meitem m
 where m.member_mid = 'DEMO1'
   and m.stitem_stcode in (select code from korvo_demo.cross_order_lines())
   and not exists (select 1 from meitem x where x.member_mid = 'DEMO3'
                                            and x.stitem_stcode = m.stitem_stcode);
insert into item (member_mid, icode, iname)
select 'DEMO3', '000', '원자재'
 where not exists (select 1 from item where member_mid = 'DEMO3' and icode = '000');

-- DEMO2 (this server) answers DEMO1's three latest orders to it.
select korvo_demo.statement_from_order('DEMO2', '0001',
                                       (select min(scode) from site where member_mid = 'DEMO2'),
                                       'DEMO1', o.site_scode, o.omdate, o.omno)
  from (select site_scode, omdate, omno from ordmast
         where site_member_mid = 'DEMO1' and ommid = 'DEMO2' and omchk = '1'
           and basecode = omdate || omno
         order by omdate desc, omno desc limit 3) o;

-- Every statement waiting for DEMO1 names an order of DEMO1 to its sender, line by line.
do $check$
declare
    v_bad integer;
begin
    select count(*) into v_bad
      from supmast m
      join supdetail d on d.supmast_site_member_mid = m.site_member_mid
                      and d.supmast_site_scode = m.site_scode and d.supmast_smdate = m.smdate
                      and d.supmast_smno = m.smno
     where m.smmid = 'DEMO1' and m.smchk = '1'
       and not exists (select 1 from ordmast o
                        join orddetail od on od.ordmast_site_member_mid = o.site_member_mid
                                         and od.ordmast_site_scode = o.site_scode
                                         and od.ordmast_omdate = o.omdate
                                         and od.ordmast_omno = o.omno
                       where o.site_member_mid = 'DEMO1' and o.ommid = m.site_member_mid
                         and o.site_scode = m.smscode and o.omdate || o.omno = m.basecode
                         and od.odsno = d.sdseq and od.stitem_stcode = d.stitem_stcode);
    if v_bad > 0 then
        raise exception 'demo: % statement lines for DEMO1 match no order line of DEMO1', v_bad;
    end if;
    if (select count(distinct site_member_mid) from supmast
         where smmid = 'DEMO1' and smchk = '1') < 2 then
        raise exception 'demo: DEMO1 waits for statements of DEMO2 and DEMO3';
    end if;
end $check$;
