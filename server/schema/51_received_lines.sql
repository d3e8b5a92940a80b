-- Reading a document that a partner sent to the session's member: its lines with the sender's
-- material and cost-item names, the sender's warehouse and sub-contract names, and line photos.
-- The row rules keep the sender's site, subconst, meitem, item and itemphoto rows to the
-- sender; these functions read them for a document addressed to the member only
-- (korvo_received_state) and give nothing for any other. Lines whose material or cost item
-- the sender's rows do not name are listed all the same, marked (stknown, iknown false), with
-- empty names. Prices of a document sent without prices ("5", confirmed "6") read 0.
-- Loaded on every server; idempotent.
set check_function_bodies = false;

-- The lines of a received order ('order'), statement ('statement') or request for quotation
-- ('quotation'; p_scode, p_date, p_no are the request's warehouse, date and number), in line
-- order: number, sequence, the sender's material code and names, cost-item code and name,
-- quantity, unit price and amount (none on a request), remark, brand, the date needed (orders
-- and requests), and whether the sender's material and cost item are known.
create or replace function korvo_received_lines(p_kind text, p_sender text, p_scode text,
                                                p_date text, p_no text)
returns table (sno numeric, seq numeric, stitem_stcode varchar(12), stname varchar(40),
               stsize varchar(30), stunit varchar(10), icode varchar(3), iname varchar(20),
               qty numeric, upr numeric, kumk numeric, remark varchar(40), brand varchar(40),
               udate char(8), stknown boolean, iknown boolean)
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_state text := korvo_received_state(p_kind, p_sender, p_scode, p_date, p_no);
    v_noprice boolean := v_state in ('5', '6') and p_kind in ('order', 'statement');
begin
    if v_state is null then
        return;
    end if;
    return query
    with l as (
        select d.odsno as sno, d.odseq as seq, d.stitem_stcode as code, d.odicode as icode,
               d.odqty as qty, d.odupr as upr, d.odkumk as kumk, d.odremark as remark,
               d.odbrand as brand, d.odndate as udate
          from orddetail d
         where p_kind = 'order' and d.ordmast_site_member_mid = p_sender
           and d.ordmast_site_scode = p_scode and d.ordmast_omdate = p_date::bpchar
           and d.ordmast_omno = p_no
        union all
        select d.sdsno, d.sdseq, d.stitem_stcode, d.sdicode, d.sdqty, d.sdupr, d.sdkumk,
               d.sdremark, d.sdbrand, null
          from supdetail d
         where p_kind = 'statement' and d.supmast_site_member_mid = p_sender
           and d.supmast_site_scode = p_scode and d.supmast_smdate = p_date::bpchar
           and d.supmast_smno = p_no
        union all
        select d.fdsno, d.fdseq, d.stitem_stcode, d.fdicode, d.fdqty, null, null, d.fdremark,
               d.fdbrand, d.fdudate
          from favdetail d
         where p_kind = 'quotation' and d.favmast_member_mid = p_sender
           and d.favmast_fmscode = p_scode and d.favmast_fmdate = p_date::bpchar
           and d.favmast_fmno = p_no)
    select l.sno, l.seq, l.code, m.stname, m.stsize, m.stunit, l.icode, i.iname, l.qty,
           case when v_noprice then 0 else l.upr end,
           case when v_noprice then 0 else l.kumk end,
           l.remark, l.brand, l.udate,
           m.stitem_stcode is not null,
           coalesce(trim(l.icode), '') = '' or i.icode is not null
      from l
      left join meitem m on m.member_mid = p_sender and m.stitem_stcode = l.code
      left join item i on i.member_mid = p_sender and i.icode = l.icode
     order by l.sno;
end $$;

-- The statements waiting in a receiver's inbox are found by receiver and state, in the order
-- the inbox lists them (so the list needs no sort of its rows).
drop index if exists supmast_recipient;
create index if not exists supmast_inbox
    on supmast (smmid, smchk, smdate desc, site_member_mid, site_scode, smno desc);

-- The sender's names of many received documents at once, for an inbox's list: one row per
-- document of kind p_kind (keys given as four arrays of the same length) that is addressed to
-- the session's member, with the sender's warehouse names (sname, sbasis) and sub-contract name
-- (suname; the header's omsucode, smsucode or fmsucode), empty where the sender's rows are
-- missing; none for a key not addressed to the member. One statement for the whole list, the
-- keys compared as the columns' own types so that each lookup uses the whole key.
create or replace function korvo_received_names_of(p_kind text, p_sender text[], p_scode text[],
                                                   p_date text[], p_no text[])
returns table (sender varchar(10), scode varchar(10), ymd char(8), no varchar(4),
               sname varchar(40), sbasis char(1), suname varchar(40))
language plpgsql stable security definer set search_path = public, pg_temp as $$
#variable_conflict use_column
declare
    v_mid text := korvo_mid();
begin
    if p_kind not in ('order', 'statement', 'quotation') then
        raise exception 'unknown kind of received document "%"', p_kind;
    end if;
    if v_mid is null then
        return;
    end if;
    return query
    with k as (
        select distinct u.sender, u.scode, u.ymd::bpchar as ymd, u.no
          from unnest(p_sender, p_scode, p_date, p_no) u(sender, scode, ymd, no)
    ), d as (
        select k.sender, k.scode, k.ymd, k.no, m.omsucode as sucode
          from k
          join ordmast m on m.site_member_mid = k.sender and m.site_scode = k.scode
                        and m.omdate = k.ymd and m.omno = k.no
         where p_kind = 'order' and m.ommid = v_mid and m.omchk in ('1', '5', '0', '6')
        union all
        select k.sender, k.scode, k.ymd, k.no, m.smsucode
          from k
          join supmast m on m.site_member_mid = k.sender and m.site_scode = k.scode
                        and m.smdate = k.ymd and m.smno = k.no
         where p_kind = 'statement' and m.smmid = v_mid and m.smchk in ('1', '5', '0', '6')
        union all
        select k.sender, k.scode, k.ymd, k.no, f.fmsucode
          from k
          left join favmast f on f.member_mid = k.sender and f.fmscode = k.scode
                             and f.fmdate = k.ymd and f.fmno = k.no
         where p_kind = 'quotation'
           and exists (select 1 from assest a
                        where a.aefmid = k.sender and a.aescode = k.scode and a.aedate = k.ymd
                          and a.aeno = k.no and a.aetmid = v_mid and a.aechk in ('0', '1', '2')))
    select d.sender::varchar(10), d.scode::varchar(10), d.ymd::char(8), d.no::varchar(4),
           s.sname, s.sbasis, u.suname
      from d
      left join site s on s.member_mid = d.sender and s.scode = d.scode
      left join subconst u on u.site_member_mid = d.sender and u.site_scode = d.scode
                          and u.sucode = d.sucode;
end $$;

-- The names of one received document (korvo_received_names_of for a single key).
create or replace function korvo_received_names(p_kind text, p_sender text, p_scode text,
                                                p_date text, p_no text)
returns table (sname varchar(40), sbasis char(1), suname varchar(40))
language sql stable security definer set search_path = public, pg_temp as $$
    select n.sname, n.sbasis, n.suname
      from korvo_received_names_of(p_kind, array[p_sender], array[p_scode], array[p_date],
                                   array[p_no]) n
$$;

-- The company name of member p_mid: its first record's (the lowest ecode); no row without one.
-- The inboxes read it once per sender in their own statement: plain sql, stable, with no
-- settings, so that it is inlined there and reads enter by its key as part of their plan.
create or replace function korvo_company_name(p_mid text)
returns table (ename varchar(40))
language sql stable as $$
    select x.ename from public.enter x where x.member_mid = p_mid order by x.ecode limit 1
$$;
comment on function korvo_company_name(text) is 'server only: a member''s company name';

-- The delivery statements sent to the session's member and waiting to be received (state "1"),
-- with the supplier's company name (its first record), the terms' names and the supplier's
-- warehouse names: the received-statements inbox in one statement. Read with the owner's
-- rights, so that the row rules' filters do not mislead the plan of a long list. The rows come
-- in the inbox's order (newest first) straight from supmast_inbox, and the company name is read
-- once per sender, not once per statement: the list costs its rows and no sort of them.
-- p_first: only the first rows of the inbox's order (a window shows them while the rest comes);
-- null: all of them.
drop function if exists korvo_statement_inbox();
create or replace function korvo_statement_inbox(p_first int default null)
returns table (site_member_mid varchar(10), site_scode varchar(10), smsucode varchar(10),
               smdate char(8), orddate varchar(8), smno varchar(4), smchk char(1),
               ename varchar(40), stdelicon_stdecode varchar(3), stdename varchar(40),
               stsetcon_stsecode varchar(3), stsename varchar(40), sname varchar(40),
               sbasis char(1), smkumk numeric, smvat numeric, smtkumk numeric,
               smccode varchar(4), smmid varchar(10), smscode varchar(10), smcman varchar(20),
               smman varchar(20), smrefer1 varchar(255), basecode varchar(12))
language sql stable security definer set search_path = public, pg_temp as $$
    with m as materialized (
        select m.* from supmast m
         where m.smmid = korvo_mid() and m.smchk = '1'
         order by m.smdate desc, m.site_member_mid, m.site_scode, m.smno desc
         limit p_first
    ), e as materialized (
        select s.mid, x.ename
          from (select distinct m.site_member_mid as mid from m) s
          join lateral korvo_company_name(s.mid) x on true
    )
    select m.site_member_mid, m.site_scode, m.smsucode, m.smdate,
           left(m.basecode, 8)::varchar(8), m.smno, m.smchk, e.ename, m.stdelicon_stdecode,
           d.stdename, m.stsetcon_stsecode, s.stsename, si.sname, si.sbasis, m.smkumk, m.smvat,
           m.smtkumk, m.smccode, m.smmid, m.smscode, m.smcman, m.smman, m.smrefer1, m.basecode
      from m
      join e on e.mid = m.site_member_mid
      left join stdelicon d on d.stdecode = m.stdelicon_stdecode
      left join stsetcon s on s.stsecode = m.stsetcon_stsecode
      left join site si on si.member_mid = m.site_member_mid and si.scode = m.site_scode
$$;

-- The requests for quotation sent to the session's member ("1") that it has not answered with
-- an estimate yet, with the requester's company name, the request's terms and the requester's
-- warehouse and sub-contract names: the quotation inbox in one statement, read with the
-- owner's rights like korvo_statement_inbox. It starts from the member's own requests, in the
-- inbox's order (assest_inbox), and reaches each request and estimate by its key, so that
-- neither the requests of other members on the server nor the member's estimates of past years
-- are read; the company name is read once per requester. p_first as for korvo_statement_inbox.
drop function if exists korvo_quotation_inbox();
create or replace function korvo_quotation_inbox(p_first int default null)
returns table (aefmid varchar(10), aescode varchar(10), aedate char(8), aeno varchar(4),
               aeccode varchar(4), aetmid varchar(10), aetitle varchar(40), aeedate char(8),
               aechk char(1), basecode varchar(12), aenum char(1), aeend char(1),
               ename varchar(40), fmsdate char(8), fmplace varchar(40),
               stdelicon_stdecode varchar(3), stsetcon_stsecode varchar(3),
               fmrefer1 varchar(255), fmsucode varchar(10), sbasis char(1), sname varchar(40),
               suname varchar(40))
language sql stable security definer set search_path = public, pg_temp as $$
    with a as materialized (
        select a.* from assest a
         where a.aetmid = korvo_mid() and a.aechk = '1'
           and not exists (select 1 from estmast e
                            where e.member_mid = a.aetmid and e.emfmid = a.aefmid
                              and e.emfscode = a.aescode and e.emfdate = a.aedate
                              and e.emfno = a.aeno and e.emchk = '0')
         order by a.aedate desc, a.aeno, a.aescode, a.aefmid
         limit p_first
    ), t as materialized (
        select s.mid, x.ename
          from (select distinct a.aefmid as mid from a) s
          left join lateral korvo_company_name(s.mid) x on true
    )
    select a.aefmid, a.aescode, a.aedate, a.aeno, a.aeccode, a.aetmid, a.aetitle, a.aeedate,
           a.aechk, a.basecode, a.aenum, a.aeend, t.ename, f.fmsdate, f.fmplace,
           f.stdelicon_stdecode, f.stsetcon_stsecode, f.fmrefer1, f.fmsucode, si.sbasis,
           si.sname, u.suname
      from a
      -- by its key, one request per row (a join the planner may turn into a scan of favmast)
      join lateral (select f.* from favmast f
                     where f.member_mid = a.aefmid and f.fmscode = a.aescode
                       and f.fmdate = a.aedate and f.fmno = a.aeno limit 1) f on true
      join t on t.mid = a.aefmid
      left join site si on si.member_mid = a.aefmid and si.scode = a.aescode
      left join subconst u on u.site_member_mid = a.aefmid and u.site_scode = a.aescode
                          and u.sucode = f.fmsucode
$$;

-- The quotation inbox's keys: the member's waiting requests in the inbox's order, and its
-- estimates by the request they answer.
drop index if exists assest_recipient;
create index if not exists assest_inbox
    on assest (aetmid, aechk, aedate desc, aeno, aescode, aefmid);
create index if not exists estmast_request
    on estmast (member_mid, emfmid, emfscode, emfdate, emfno);

-- The photo of line p_sno of a received order ('order', photos of kind 11) or request for
-- quotation ('quotation', kind 07), stored by the sender under the line's number twice; null
-- when there is none or the document is not addressed to the member.
create or replace function korvo_received_photo(p_kind text, p_sender text, p_scode text,
                                                p_date text, p_no text, p_sno numeric)
returns bytea
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_gubn text := case p_kind when 'order' then '11' when 'quotation' then '07' end;
begin
    if v_gubn is null
       or korvo_received_state(p_kind, p_sender, p_scode, p_date, p_no) is null then
        return null;
    end if;
    return (select p.ipphoto from itemphoto p
             where p.member_mid = p_sender and p.ipgubn = v_gubn and p.ipscode = p_scode
               and p.ipdate = p_date::bpchar and p.ipno = p_no and p.ipsno = p_sno
               and p.ipseq = p_sno);
end $$;
