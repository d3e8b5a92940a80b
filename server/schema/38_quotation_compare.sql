-- The answers to a member's request for quotation, for the comparison of quotations: the
-- estimates that its suppliers sent back (rows of the suppliers, held in the requester's
-- database), read for the member of the session only.
-- Idempotent: loaded into every server's template database.
set check_function_bodies = false;

-- One estimate per supplier: the latest (date, then number) of the estimates sent to the
-- session's member (emchk '1') that answer its sent request of warehouse p_scode, date p_date
-- and number p_no (the request's key and basecode).
create or replace function korvo_quotation_estimates(p_scode text, p_date text, p_no text)
returns table(supplier varchar(10), emdate char(8), emno varchar(4), emkumk numeric,
              emvat numeric, emtkumk numeric)
language sql stable security definer set search_path = public, pg_temp as $$
    select distinct on (e.member_mid)
           e.member_mid, e.emdate, e.emno, e.emkumk, e.emvat, e.emtkumk
      from favmast f
      join estmast e
        on e.emfmid = f.member_mid and e.emfscode = f.fmscode and e.emfdate = f.fmdate
       and e.emfno = f.fmno and e.basecode = f.basecode
     where f.member_mid = korvo_mid() and f.fmscode = p_scode and f.fmdate = p_date::bpchar
       and f.fmno = p_no and coalesce(trim(f.basecode), '') <> '' and e.emchk = '1'
       and e.member_mid <> f.member_mid
     order by e.member_mid, e.emdate desc, e.emno desc
$$;

-- The lines of those estimates with the supplier's material (name, size, unit and base-material
-- code), by supplier and line number.
create or replace function korvo_quotation_lines(p_scode text, p_date text, p_no text)
returns table(supplier varchar(10), edsno numeric, stitem_stcode varchar(12), edqty numeric,
              edupr numeric, edkumk numeric, stname varchar(40), stsize varchar(30),
              stunit varchar(10), macode varchar(12))
language sql stable security definer set search_path = public, pg_temp as $$
    select d.estmast_member_mid, d.edsno, d.stitem_stcode, d.edqty, d.edupr, d.edkumk,
           m.stname, m.stsize, m.stunit, m.macode
      from korvo_quotation_estimates(p_scode, p_date, p_no) e
      join estdetail d
        on d.estmast_member_mid = e.supplier and d.estmast_emdate = e.emdate
       and d.estmast_emno = e.emno
      left join meitem m
        on m.member_mid = d.estmast_member_mid and m.stitem_stcode = d.stitem_stcode
     order by d.estmast_member_mid, d.edsno
$$;
