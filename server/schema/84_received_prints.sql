-- The prints of received order requests and requests for quotation: everything the printed
-- order ("발주서") and the printed request ("견적의뢰서") show of the sender, read for a document
-- addressed to the session's member only (korvo_received_state) and nothing for any other.
-- The sender's site, sub-contract, material and company rows stay hidden from the member by the
-- row rules; these functions read them under that check. The sender's rows are left-joined, so a
-- line prints whatever of them is missing. Prices of an order sent or confirmed without prices
-- ("5", "6") read 0. Loaded on every server; idempotent.
set check_function_bodies = false;

-- Senders whose site manager prints as "담당자명" instead of "현장소장" on the order print.
-- Operators fill it; empty by default.
create table if not exists korvo_contact_caption_sender (
    sender  varchar(10) primary key
);
comment on table korvo_contact_caption_sender is
    'senders (member ids) whose printed orders name the site manager "담당자명"';

-- A telephone or fax text: area code, "-", number; the number alone without an area code.
create or replace function korvo_print_phone(p_area text, p_number text) returns text
language sql immutable set search_path = public, pg_temp as $$
    select left(case when coalesce(trim(p_area), '') = '' then coalesce(p_number, '')
                     else trim(p_area) || '-' || coalesce(p_number, '') end, 15)
$$;

-- Three address parts joined with single blanks (missing parts left out).
create or replace function korvo_print_address(p1 text, p2 text, p3 text) returns text
language sql immutable set search_path = public, pg_temp as $$
    select left(concat_ws(' ', nullif(trim(p1), ''), nullif(trim(p2), ''), nullif(trim(p3), '')),
                130)
$$;

-- The lines of the order request (p_sender, p_scode, p_date, p_no) addressed to the session's
-- member, in line order, each with the header, the sender's site, company, customer row and
-- terms. Mode "1" takes the order only when its sub-contract code is p_sucode and names the
-- sub-contract and the site's contact person.
create or replace function korvo_received_order_print(p_sender text, p_scode text, p_date text,
                                                      p_no text, p_mode text, p_sucode text)
returns table (mid varchar(10), scode varchar(10), sname varchar(40), ccode varchar(4),
               cname varchar(40), sucode varchar(10), suname varchar(40), ymd char(8),
               no1 varchar(4), omchk char(1), stcode varchar(12), stname varchar(40),
               stsize varchar(30), stunit varchar(10), icode varchar(3), man varchar(20),
               sdate char(8), ocman varchar(20), remark varchar(40), brand varchar(40),
               sno numeric, qty numeric, upr numeric, kumk numeric, vat numeric, okumk numeric,
               tkumk numeric, sccode varchar(3), dccode varchar(3), omrefer1 varchar(255),
               smanager varchar(20), sm_hp1 varchar(13), stel text, sfax text, saddr text,
               cowner varchar(20), cno varchar(15), cman text, cemail text, tel text, fax text,
               addr text, stsename varchar(40), stdename varchar(40), nbalname text,
               nbalhp text, contact_named boolean)
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_state text := korvo_received_state('order', p_sender, p_scode, p_date, p_no);
    v_noprice boolean := v_state in ('5', '6');
begin
    if v_state is null then
        return;
    end if;
    return query
    select m.site_member_mid, m.site_scode, s.sname, m.omccode, e.ename, m.omsucode,
           case when p_mode = '1' then su.suname end,
           m.omdate, m.omno, m.omchk, d.stitem_stcode, st.stname, st.stsize, st.stunit,
           d.odicode, m.omman, m.omsdate, m.omcman, d.odremark, d.odbrand, d.odsno,
           coalesce(d.odqty, 0),
           case when v_noprice then 0
                when coalesce(d.odqty, 0) = 0 then 0
                else coalesce(d.odkumk, 0) / d.odqty end,
           case when v_noprice then 0 else coalesce(d.odkumk, 0) end,
           case when v_noprice then 0 else coalesce(m.omvat, 0) end,
           case when v_noprice then 0 else coalesce(m.omkumk, 0) end,
           case when v_noprice then 0 else coalesce(m.omtkumk, 0) end,
           m.stsetcon_stsecode, m.stdelicon_stdecode, m.omrefer1,
           s.smanager, s.sm_hp1, korvo_print_phone(s.ddd_ddno, s.stel),
           korvo_print_phone(s.ddd_ddno_fax, s.sfax),
           korvo_print_address(s.saddr1, s.saddr2, s.saddr3),
           e.eowner, e.eno, c.cman, c.cemail, korvo_print_phone(e.ddd_ddno, e.etel),
           korvo_print_phone(e.ddd_ddno_efax, e.efax),
           korvo_print_address(e.eaddr1, e.eaddr2, e.eaddr3),
           sc.stsename, dc.stdename, n.nbalname::text, n.nbalhp::text,
           exists (select 1 from korvo_contact_caption_sender k where k.sender = m.site_member_mid)
      from ordmast m
      join orddetail d on d.ordmast_site_member_mid = m.site_member_mid
                      and d.ordmast_site_scode = m.site_scode
                      and d.ordmast_omdate = m.omdate and d.ordmast_omno = m.omno
      left join site s on s.member_mid = m.site_member_mid and s.scode = m.site_scode
      left join lateral (select x.* from enter x where x.member_mid = m.site_member_mid
                          order by x.ecode limit 1) e on true
      left join customer c on c.member_mid = m.site_member_mid and c.ccode = m.omccode
      left join subconst su on su.site_member_mid = m.site_member_mid
                           and su.site_scode = m.site_scode and su.sucode = m.omsucode
      left join meitem st on st.member_mid = m.site_member_mid
                         and st.stitem_stcode = d.stitem_stcode
      left join stsetcon sc on sc.stsecode = m.stsetcon_stsecode
      left join stdelicon dc on dc.stdecode = m.stdelicon_stdecode
      left join sitenote n on n.member_mid = m.site_member_mid and n.scode = m.site_scode
     where m.site_member_mid = p_sender and m.site_scode = p_scode
       and m.omdate = p_date::bpchar and m.omno = p_no
       and (p_mode is distinct from '1' or m.omsucode is not distinct from p_sucode)
     order by d.odsno;
end $$;

-- The lines of the request for quotation (p_sender, p_scode, p_date, p_no) addressed to the
-- session's member, in line order, each with the header, the sender's site, sub-contract,
-- company and terms.
create or replace function korvo_received_quotation_print(p_sender text, p_scode text,
                                                          p_date text, p_no text)
returns table (mid varchar(10), scode varchar(10), ymd char(8), mno varchar(4),
               fmtitle varchar(40), fmrefer1 varchar(255), man varchar(20), sdate char(8),
               sno numeric, stcode varchar(12), qty numeric, remark varchar(40),
               brand varchar(40), stname varchar(40), stsize varchar(30), stunit varchar(10),
               stsename varchar(40), stdename varchar(40), suname varchar(40),
               sname varchar(40), smanager varchar(20), sm_hp1 varchar(13), stel text,
               sfax text, addr text, ename varchar(40), eowner varchar(20), eno varchar(15),
               tel text, fax text)
language plpgsql stable security definer set search_path = public, pg_temp as $$
begin
    if korvo_received_state('quotation', p_sender, p_scode, p_date, p_no) is null then
        return;
    end if;
    return query
    select m.member_mid, m.fmscode, m.fmdate, m.fmno, m.fmtitle, m.fmrefer1, m.fmman,
           m.fmsdate, d.fdsno, d.stitem_stcode, coalesce(d.fdqty, 0), d.fdremark, d.fdbrand,
           st.stname, st.stsize, st.stunit, sc.stsename, dc.stdename, su.suname, s.sname,
           s.smanager, s.sm_hp1, korvo_print_phone(s.ddd_ddno, s.stel),
           korvo_print_phone(s.ddd_ddno_fax, s.sfax),
           korvo_print_address(e.eaddr1, e.eaddr2, e.eaddr3), e.ename, e.eowner, e.eno,
           korvo_print_phone(e.ddd_ddno, e.etel), korvo_print_phone(e.ddd_ddno_efax, e.efax)
      from favmast m
      join favdetail d on d.favmast_member_mid = m.member_mid and d.favmast_fmscode = m.fmscode
                      and d.favmast_fmdate = m.fmdate and d.favmast_fmno = m.fmno
      left join site s on s.member_mid = m.member_mid and s.scode = m.fmscode
      left join lateral (select x.* from enter x where x.member_mid = m.member_mid
                          order by x.ecode limit 1) e on true
      left join subconst su on su.site_member_mid = m.member_mid and su.site_scode = m.fmscode
                           and su.sucode = m.fmsucode
      left join meitem st on st.member_mid = m.member_mid and st.stitem_stcode = d.stitem_stcode
      left join stsetcon sc on sc.stsecode = m.stsetcon_stsecode
      left join stdelicon dc on dc.stdecode = m.stdelicon_stdecode
     where m.member_mid = p_sender and m.fmscode = p_scode and m.fmdate = p_date::bpchar
       and m.fmno = p_no
     order by d.fdsno;
end $$;
