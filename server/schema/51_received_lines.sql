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
           and d.ordmast_site_scode = p_scode and d.ordmast_omdate = p_date
           and d.ordmast_omno = p_no
        union all
        select d.sdsno, d.sdseq, d.stitem_stcode, d.sdicode, d.sdqty, d.sdupr, d.sdkumk,
               d.sdremark, d.sdbrand, null
          from supdetail d
         where p_kind = 'statement' and d.supmast_site_member_mid = p_sender
           and d.supmast_site_scode = p_scode and d.supmast_smdate = p_date
           and d.supmast_smno = p_no
        union all
        select d.fdsno, d.fdseq, d.stitem_stcode, d.fdicode, d.fdqty, null, null, d.fdremark,
               d.fdbrand, d.fdudate
          from favdetail d
         where p_kind = 'quotation' and d.favmast_member_mid = p_sender
           and d.favmast_fmscode = p_scode and d.favmast_fmdate = p_date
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

-- The sender's names of a received document's warehouse (sname, sbasis) and sub-contract
-- (suname; the header's omsucode, smsucode or fmsucode): one row for a document addressed to
-- the member (names empty where the sender's rows are missing), none otherwise. Meant for a
-- lateral join of an inbox's list.
create or replace function korvo_received_names(p_kind text, p_sender text, p_scode text,
                                                p_date text, p_no text)
returns table (sname varchar(40), sbasis char(1), suname varchar(40))
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_sucode text;
begin
    if korvo_received_state(p_kind, p_sender, p_scode, p_date, p_no) is null then
        return;
    end if;
    case p_kind
        when 'order' then
            select m.omsucode into v_sucode from ordmast m
             where m.site_member_mid = p_sender and m.site_scode = p_scode
               and m.omdate = p_date and m.omno = p_no;
        when 'statement' then
            select m.smsucode into v_sucode from supmast m
             where m.site_member_mid = p_sender and m.site_scode = p_scode
               and m.smdate = p_date and m.smno = p_no;
        else
            select m.fmsucode into v_sucode from favmast m
             where m.member_mid = p_sender and m.fmscode = p_scode
               and m.fmdate = p_date and m.fmno = p_no;
    end case;
    return query
    select (select s.sname from site s where s.member_mid = p_sender and s.scode = p_scode),
           (select s.sbasis from site s where s.member_mid = p_sender and s.scode = p_scode),
           (select u.suname from subconst u
             where u.site_member_mid = p_sender and u.site_scode = p_scode
               and u.sucode = v_sucode);
end $$;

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
               and p.ipdate = p_date and p.ipno = p_no and p.ipsno = p_sno
               and p.ipseq = p_sno);
end $$;
