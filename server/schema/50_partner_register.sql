-- Acting on documents that partners sent: the partner as the member's customer, the partner's
-- materials and cost items as the member's own, and the line photos of a received order on the
-- member's confirmed copy. The functions run in the caller's transaction (a converter's work
-- unit) and take the member from the session. Loaded on every server; idempotent.
set check_function_bodies = false;

-- Photos attached to document lines, kept by the owner of the document.
create table if not exists itemphoto (
    member_mid  varchar(10) not null,
    ipgubn      varchar(2) not null,
    ipscode     varchar(10) not null,
    ipdate      char(8) not null,
    ipno        varchar(4) not null,
    ipsno       numeric not null,
    ipseq       numeric not null,
    ipphoto     bytea,
    primary key (member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq)
);
comment on column itemphoto.ipgubn is
    'kind of the document: 11 purchase-order lines (also a supplier''s confirmed copy), 07 request-for-quotation lines';
comment on column itemphoto.ipphoto is 'the picture: JPEG, or a bitmap';

-- Sub-contract codes of a builder's site, written by the builders' program; members only read
-- their own (the sender's names reach a receiver through korvo_received_names).
create table if not exists subconst (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    sucode           varchar(10) not null,
    suname           varchar(40),
    primary key (site_member_mid, site_scode, sucode)
);
alter table subconst enable row level security;
drop policy if exists korvo_read on subconst;
create policy korvo_read on subconst for select to korvo_member
    using (site_member_mid = korvo_session_member_id());

-- The contact person of a builder's site (name and mobile), written by the builders' program
-- like subconst; order prints of a receiver name it.
create table if not exists sitenote (
    member_mid  varchar(10) not null,
    scode       varchar(10) not null,
    nbalname    varchar(20),
    nbalhp      varchar(13),
    primary key (member_mid, scode)
);
alter table sitenote enable row level security;
drop policy if exists korvo_read on sitenote;
create policy korvo_read on sitenote for select to korvo_member
    using (member_mid = korvo_session_member_id());

-- The state of a document that p_sender addressed to the session's member, or null when there
-- is no such document (not sent to this member, a draft, or unknown kind). Kinds: order
-- (ordmast by ommid), statement (supmast by smmid), quotation (the member's recipient row of
-- a request for quotation in assest). The states are those in which the receiver may read it.
create or replace function korvo_received_state(p_kind text, p_sender text, p_scode text,
                                                p_date text, p_no text)
returns text language plpgsql stable set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_state text;
begin
    if v_mid is null then
        return null;
    end if;
    case p_kind
        when 'order' then
            select m.omchk into v_state from ordmast m
             where m.site_member_mid = p_sender and m.site_scode = p_scode
               and m.omdate = p_date::bpchar and m.omno = p_no
               and m.ommid = v_mid and m.omchk in ('1', '5', '0', '6');
        when 'statement' then
            select m.smchk into v_state from supmast m
             where m.site_member_mid = p_sender and m.site_scode = p_scode
               and m.smdate = p_date::bpchar and m.smno = p_no
               and m.smmid = v_mid and m.smchk in ('1', '5', '0', '6');
        when 'quotation' then
            select a.aechk into v_state from assest a
             where a.aefmid = p_sender and a.aescode = p_scode and a.aedate = p_date::bpchar
               and a.aeno = p_no and a.aetmid = v_mid and a.aechk in ('0', '1', '2')
             order by a.aeccode limit 1;
        else
            raise exception 'unknown kind of received document "%"', p_kind;
    end case;
    return v_state;
end $$;
comment on function korvo_received_state(text, text, text, text, text) is
    'server only: the address check of the reading functions';

-- The session member's customer code of partner member p_partner: the lowest code among the
-- member's customers whose business number is that of the partner's company record. Null when
-- the partner has no record or no business number here, or is no customer.
create or replace function korvo_partner_customer(p_partner text) returns text
language sql stable set search_path = public, pg_temp as $$
    select min(c.ccode)
      from customer c
     where c.member_mid = korvo_mid()
       and c.cno = (select nullif(trim(e.eno), '') from enter e
                     where e.member_mid = p_partner order by e.ecode limit 1)
$$;

-- The lock of the session member's partner registrations, until the transaction ends.
create or replace function korvo_partner_register_lock() returns void
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_lock_member('partner_register', korvo_mid())
$$;

-- Registers partner p_partner as the session member's customer p_ccode, of kind p_cchk and
-- dated p_cdate, from the partner's company record, and answers the code. A partner that is a
-- customer already answers its code and writes nothing. Refused (errors the caller's work unit
-- sees) when the partner has no company record with a business number here (KR021), when the
-- code is blank, longer than four characters or not only Latin letters and digits (KR022), or
-- when the code is taken (KR023). One registration of a member at a time.
create or replace function korvo_partner_register(p_partner text, p_ccode text, p_cchk text,
                                                  p_cdate text)
returns text language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_code text;
    e record;
begin
    if v_mid is null then
        raise exception 'korvo_partner_register: no member signed in';
    end if;
    perform korvo_partner_register_lock();
    v_code := korvo_partner_customer(p_partner);
    if v_code is not null then
        return v_code;
    end if;
    select x.egubn, x.eno, x.ename, x.eowner, x.eman, x.ezipcode, x.eaddr1, x.eaddr2, x.eaddr3,
           x.ddd_ddno, x.etel, x.ddd_ddno_efax, x.efax, x.estatus, x.eitem, x.eemail, x.eurl,
           x.eremark
      into e
      from enter x where x.member_mid = p_partner order by x.ecode limit 1;
    if not found or coalesce(trim(e.eno), '') = '' then
        raise exception 'member % has no company record with a business number here', p_partner
            using errcode = 'KR021';
    end if;
    if coalesce(p_ccode, '') !~ '^[A-Za-z0-9]{1,4}$' then
        raise exception 'customer code "%" is not one to four Latin letters and digits',
            coalesce(p_ccode, '') using errcode = 'KR022';
    end if;
    if exists (select 1 from customer c where c.member_mid = v_mid and c.ccode = p_ccode) then
        raise exception 'customer code "%" is taken', p_ccode using errcode = 'KR023';
    end if;
    insert into customer (member_mid, ccode, cgubn, cno, cname, cowner, cman, czipcode, caddr1,
                          caddr2, caddr3, ddd_ddno, ctel, ddd_ddno_cfax, cfax, cstatus, citem,
                          cemail, curl, cremark, cchk, cdate)
    values (v_mid, p_ccode, e.egubn, e.eno, e.ename, e.eowner, e.eman, e.ezipcode, e.eaddr1,
            e.eaddr2, e.eaddr3, e.ddd_ddno, e.etel, e.ddd_ddno_efax, e.efax, e.estatus, e.eitem,
            e.eemail, e.eurl, e.eremark, p_cchk, p_cdate);
    return p_ccode;
end $$;

-- The session member's material of a partner line: the member's material of that name, size
-- and unit (an empty size or unit is the same as none), else a new one with the member's next
-- code (korvo_meitem_new_code) and cost item "000", storing an empty size or unit as none.
-- Texts are compared and stored as they came. Writers of one member's materials run one at a
-- time (korvo_meitem_lock). Answers the code.
create or replace function korvo_partner_material(p_name text, p_size text, p_unit text)
returns text language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_code text;
begin
    if v_mid is null then
        raise exception 'korvo_partner_material: no member signed in';
    end if;
    if coalesce(p_name, '') = '' then
        raise exception 'a material needs a name';
    end if;
    perform korvo_meitem_lock(v_mid);
    select m.stitem_stcode into v_code from meitem m
     where m.member_mid = v_mid and m.stname = p_name
       and coalesce(m.stsize, '') = coalesce(p_size, '')
       and coalesce(m.stunit, '') = coalesce(p_unit, '')
     order by m.stitem_stcode limit 1;
    if v_code is not null then
        return v_code;
    end if;
    v_code := korvo_meitem_new_code(v_mid);
    insert into meitem (member_mid, stitem_stcode, meicode, stname, stsize, stunit)
    values (v_mid, v_code, '000', p_name, nullif(p_size, ''), nullif(p_unit, ''));
    return v_code;
end $$;

-- The session member's cost item p_icode exists afterwards: added with the name p_iname (the
-- sender's name of that code) when missing; an existing one keeps its name. A blank code needs
-- nothing. Answers whether a row was added.
create or replace function korvo_partner_item(p_icode text, p_iname text)
returns boolean language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_added integer;
begin
    if v_mid is null then
        raise exception 'korvo_partner_item: no member signed in';
    end if;
    if coalesce(trim(p_icode), '') = '' then
        return false;
    end if;
    insert into item (member_mid, icode, iname) values (v_mid, p_icode, p_iname)
    on conflict (member_mid, icode) do nothing;
    get diagnostics v_added = row_count;
    return v_added > 0;
end $$;

-- Copies the photo of line p_sno of the order (p_sender, p_scode, p_date, p_no) that the
-- sender addressed to the session member onto line (p_sno, p_seq) of the member's own
-- confirmed copy (p_to_scode, p_to_date, p_to_no), replacing the photo there. Nothing happens
-- when the order is not addressed to the member or its line has no photo. Answers whether a
-- photo was copied.
create or replace function korvo_partner_photo_copy(p_sender text, p_scode text, p_date text,
                                                    p_no text, p_sno numeric,
                                                    p_to_scode text, p_to_date text,
                                                    p_to_no text, p_seq numeric)
returns boolean language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_photo bytea;
begin
    if v_mid is null or korvo_received_state('order', p_sender, p_scode, p_date, p_no) is null then
        return false;
    end if;
    select p.ipphoto into v_photo from itemphoto p
     where p.member_mid = p_sender and p.ipgubn = '11' and p.ipscode = p_scode
       and p.ipdate = p_date::bpchar and p.ipno = p_no and p.ipsno = p_sno and p.ipseq = p_sno;
    if v_photo is null then
        return false;
    end if;
    insert into itemphoto (member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq, ipphoto)
    values (v_mid, '11', p_to_scode, p_to_date, p_to_no, p_sno, p_seq, v_photo)
    on conflict (member_mid, ipgubn, ipscode, ipdate, ipno, ipsno, ipseq)
    do update set ipphoto = excluded.ipphoto;
    return true;
end $$;
