-- The member's inbox of order requests: the unconfirmed requests addressed to it, its confirmed
-- copies of requests (ord2mast/ord2detail) and the delivery statements made from them. The
-- writers run in the caller's work unit (the confirmation's, for a copy) and take the member
-- from the session. Loaded on every server; idempotent.
set check_function_bodies = false;

create index if not exists ord2mast_basecode on ord2mast (site_member_mid, basecode);
create index if not exists supmast_basecode on supmast (site_member_mid, smmid, basecode);

-- x rounded to a whole number, halves to the even number (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
create or replace function korvo_round_even(x numeric) returns numeric
language sql immutable as $$
    select case when abs(x - trunc(x)) = 0.5 then 2 * round(x / 2) else round(x) end
$$;

-- The inbox's order (newest first), of the member's unconfirmed requests only: the list's
-- first rows come from it without a sort of the rest.
create index if not exists ordmast_inbox
    on ordmast (ommid, omdate desc, omno, site_member_mid, site_scode)
    where omchk in ('1', '5');

-- The unconfirmed order requests ("1" sent, "5" sent without prices) addressed to the session's
-- member, of one orderer when p_sender is given, with the orderer's company, warehouse and
-- sub-contract names and the terms' names. omrefer reads "재발송" for a request whose remark
-- begins with it, else empty. Read with the owner's rights like korvo_statement_inbox: the rows
-- come in the inbox's order (omdate desc, omno, orderer, warehouse) from ordmast_inbox, the
-- company name once per orderer. p_first: only the first rows of that order (a window shows
-- them while the rest comes); null: all of them.
drop function if exists korvo_order_inbox(text);
create or replace function korvo_order_inbox(p_sender text default null,
                                             p_first int default null)
returns table (site_member_mid varchar(10), site_scode varchar(10), omdate char(8),
               omno varchar(4), omsucode varchar(10), omccode varchar(4), ommid varchar(10),
               omchk char(1), omman varchar(20), omcman varchar(20), omkumk numeric,
               omvat numeric, omtkumk numeric, omrefer text, omrefer1 varchar(255),
               stdelicon_stdecode varchar(3), stsetcon_stsecode varchar(3), omsdate char(8),
               omscode varchar(10), basecode varchar(12), ename varchar(40),
               stdename varchar(40), stsename varchar(40), sname varchar(40), suname varchar(40),
               sbasis char(1))
language sql stable security definer set search_path = public, pg_temp as $$
    with m as materialized (
        select m.* from ordmast m
         where m.ommid = korvo_mid() and m.omchk in ('1', '5')
           and (p_sender is null or m.site_member_mid = p_sender)
         order by m.omdate desc, m.omno, m.site_member_mid, m.site_scode
         limit p_first
    ), e as materialized (
        select s.mid, x.ename
          from (select distinct m.site_member_mid as mid from m) s
          join lateral korvo_company_name(s.mid) x on true
    )
    select m.site_member_mid, m.site_scode, m.omdate, m.omno, m.omsucode, m.omccode, m.ommid,
           m.omchk, m.omman, m.omcman, m.omkumk, m.omvat, m.omtkumk,
           case when m.omrefer like '재발송%' then '재발송' else '' end,
           m.omrefer1, m.stdelicon_stdecode, m.stsetcon_stsecode, m.omsdate, m.omscode,
           m.basecode, e.ename, d.stdename, t.stsename, si.sname, u.suname, si.sbasis
      from m
      join e on e.mid = m.site_member_mid
      left join stdelicon d on d.stdecode = m.stdelicon_stdecode
      left join stsetcon t on t.stsecode = m.stsetcon_stsecode
      left join site si on si.member_mid = m.site_member_mid and si.scode = m.site_scode
      left join subconst u on u.site_member_mid = m.site_member_mid
                          and u.site_scode = m.site_scode and u.sucode = m.omsucode
$$;

-- The orderers of the session member's inbox (those korvo_order_inbox lists), each with its
-- company name: the by-company inbox's list of orderers, read from ordmast_inbox alone.
create or replace function korvo_order_senders()
returns table (site_member_mid varchar(10), ename varchar(40))
language sql stable security definer set search_path = public, pg_temp as $$
    select s.mid, x.ename
      from (select distinct m.site_member_mid as mid from ordmast m
             where m.ommid = korvo_mid() and m.omchk in ('1', '5')) s
      join lateral korvo_company_name(s.mid) x on true
$$;

-- Writes the session member's confirmed copy of the order request (p_sender, p_scode, p_date,
-- p_no) addressed to it, in warehouse p_copy_scode on p_copy_date with the next number, and
-- answers that number. The copy takes the request's header with the two persons in charge
-- exchanged, remark p_omrefer, status "5" for a request sent without prices (amounts 0), else
-- "3"; its lines the member's materials and cost items (both registered when new), the
-- orderer's prices and amounts as stored (decimals kept, so that the lines add up to the header
-- the copy takes) and the line photos under the line's number. Lines are marked carried ("1")
-- when p_carried. Refused: a request not addressed to the member (KR031), one with a line
-- whose material the orderer's rows do not name (KR032, the lines named), an orderer that is no
-- customer of the member (KR033).
create or replace function korvo_order_copy(p_sender text, p_scode text, p_date text,
                                            p_no text, p_copy_scode text, p_copy_date text,
                                            p_omrefer text, p_carried boolean)
returns text language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    h record;
    l record;
    v_noprice boolean;
    v_ccode text;
    v_no text;
    v_code text;
    v_missing text;
begin
    if v_mid is null then
        raise exception 'korvo_order_copy: no member signed in';
    end if;
    select * into h from ordmast m
     where m.site_member_mid = p_sender and m.site_scode = p_scode and m.omdate = p_date::bpchar
       and m.omno = p_no and m.ommid = v_mid and m.omchk in ('1', '5', '0', '6');
    if not found then
        raise exception 'no such order request addressed to member %', v_mid
            using errcode = 'KR031';
    end if;
    select string_agg(x.sno::text || '번 (' || coalesce(x.stitem_stcode, '') || ')', ', '
                      order by x.sno)
      into v_missing
      from korvo_received_lines('order', p_sender, p_scode, p_date, p_no) x
     where not x.stknown;
    if v_missing is not null then
        raise exception '%', v_missing using errcode = 'KR032';
    end if;
    v_ccode := korvo_partner_customer(p_sender);
    if v_ccode is null then
        raise exception 'member % is no customer of member %', p_sender, v_mid
            using errcode = 'KR033';
    end if;
    v_noprice := h.omchk in ('5', '6');
    v_no := lpad(korvo_mast_seq('ord2mast', v_mid, p_copy_scode, p_copy_date)::text, 4, '0');
    insert into ord2mast (site_member_mid, site_scode, omdate, omno, omsucode, omccode, omman,
                          omcman, omkumk, omvat, omtkumk, omrefer, omsdate, stsetcon_stsecode,
                          stdelicon_stdecode, ommid, omchk, omscode, basecode, omrefer1)
    values (v_mid, p_copy_scode, p_copy_date, v_no, '##########', v_ccode, h.omcman, h.omman,
            case when v_noprice then 0 else h.omkumk end,
            case when v_noprice then 0 else h.omvat end,
            case when v_noprice then 0 else h.omtkumk end,
            coalesce(p_omrefer, ''), h.omsdate, h.stsetcon_stsecode, h.stdelicon_stdecode,
            p_sender, case when v_noprice then '5' else '3' end, p_scode, h.basecode,
            h.omrefer1);
    for l in select * from korvo_received_lines('order', p_sender, p_scode, p_date, p_no) loop
        v_code := korvo_partner_material(l.stname, l.stsize, l.stunit);
        insert into ord2detail (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate,
                                ordmast_omno, odsno, odseq, stitem_stcode, odicode, odqty,
                                odupr, odkumk, odremark, odchk, odbrand)
        values (v_mid, p_copy_scode, p_copy_date, v_no, l.sno, l.seq, v_code, l.icode, l.qty,
                coalesce(l.upr, 0), coalesce(l.kumk, 0),
                l.remark, case when p_carried then '1' else '0' end, l.brand);
        -- The line's cost item becomes the member's when it has none of that code, named as
        -- the orderer names it (without a name when the orderer's rows do not name it).
        perform korvo_partner_item(l.icode, nullif(l.iname, ''));
        perform korvo_partner_photo_copy(p_sender, p_scode, p_date, p_no, l.sno, p_copy_scode,
                                         p_copy_date, v_no, l.sno);
    end loop;
    return v_no;
end $$;

-- Writes the session member's delivery statement (status "3") in warehouse p_scode on p_date
-- with the next number from its confirmed copy (p_copy_scode, p_copy_date, p_copy_no), marks
-- the copy's lines carried ("1") and answers the statement's number. The lines are the copy's
-- (sequence = line number, prices and amounts as stored; 0 for a copy of a request sent without
-- prices); the header carries their totals by the one rule (korvo_header_totals, the copy's tax
-- kept where the orderer's order carried it with its fraction dropped), which are the
-- orderer's figures for an order whose header agrees with its lines, so the statement agrees
-- with the orderer's document and with its own lines. The persons in
-- charge: p_from_request (the statement made with the copy in one action) keeps the copy's
-- order, else they are exchanged. Refused: no such copy (KR034), a copy without lines (KR035).
create or replace function korvo_order_statement(p_copy_scode text, p_copy_date text,
                                                 p_copy_no text, p_scode text, p_date text,
                                                 p_from_request boolean)
returns text language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    c record;
    v_noprice boolean;
    v_no text;
    v_lines integer;
    v_kumk numeric;
    v_vat numeric;
    v_tkumk numeric;
begin
    if v_mid is null then
        raise exception 'korvo_order_statement: no member signed in';
    end if;
    select * into c from ord2mast o
     where o.site_member_mid = v_mid and o.site_scode = p_copy_scode and o.omdate = p_copy_date::bpchar
       and o.omno = p_copy_no
       for update;
    if not found then
        raise exception 'no confirmed copy %/%/%', p_copy_scode, p_copy_date, p_copy_no
            using errcode = 'KR034';
    end if;
    v_noprice := c.omchk = '5';
    select t.supply, t.tax, t.total into v_kumk, v_vat, v_tkumk
      from (select sum(case when v_noprice then 0 else coalesce(d.odkumk, 0) end) as kumk
              from ord2detail d
             where d.ordmast_site_member_mid = v_mid and d.ordmast_site_scode = p_copy_scode
               and d.ordmast_omdate = p_copy_date::bpchar and d.ordmast_omno = p_copy_no) x
     cross join lateral korvo_header_totals(x.kumk, case when v_noprice then 0 else c.omvat end) t;
    v_no := lpad(korvo_mast_seq('supmast', v_mid, p_scode, p_date)::text, 4, '0');
    insert into supmast (site_member_mid, site_scode, smdate, smno, smsucode, smccode, smman,
                         smcman, smkumk, smvat, smtkumk, smrefer, stsetcon_stsecode,
                         stdelicon_stdecode, smmid, smchk, smscode, basecode, smrefer1)
    values (v_mid, p_scode, p_date, v_no, '##########', c.omccode,
            case when p_from_request then c.omman else c.omcman end,
            case when p_from_request then c.omcman else c.omman end,
            v_kumk, v_vat, v_tkumk, '', c.stsetcon_stsecode, c.stdelicon_stdecode,
            c.ommid, '3', c.omscode, c.basecode, c.omrefer1);
    insert into supdetail (supmast_site_member_mid, supmast_site_scode, supmast_smdate,
                           supmast_smno, sdsno, sdseq, stitem_stcode, sdicode, sdqty, sdupr,
                           sdkumk, sdremark, sdbrand)
    select v_mid, p_scode, p_date, v_no, d.odsno, d.odsno, d.stitem_stcode, d.odicode, d.odqty,
           case when v_noprice then 0 else coalesce(d.odupr, 0) end,
           case when v_noprice then 0 else coalesce(d.odkumk, 0) end,
           d.odremark, d.odbrand
      from ord2detail d
     where d.ordmast_site_member_mid = v_mid and d.ordmast_site_scode = p_copy_scode
       and d.ordmast_omdate = p_copy_date::bpchar and d.ordmast_omno = p_copy_no
     order by d.odsno;
    get diagnostics v_lines = row_count;
    if v_lines = 0 then
        raise exception 'the confirmed copy %/%/% has no lines', p_copy_scode, p_copy_date,
            p_copy_no using errcode = 'KR035';
    end if;
    update ord2detail d set odchk = '1'
     where d.ordmast_site_member_mid = v_mid and d.ordmast_site_scode = p_copy_scode
       and d.ordmast_omdate = p_copy_date::bpchar and d.ordmast_omno = p_copy_no;
    return v_no;
end $$;

-- Moves the session member's confirmed copy into ord2history (with the time, user p_user and
-- "삭제") and deletes it with its lines; answers whether there was such a copy. The request's
-- confirmation stays.
create or replace function korvo_order_copy_delete(p_scode text, p_date text, p_no text,
                                                   p_user text)
returns boolean language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_rows integer;
begin
    if v_mid is null then
        raise exception 'korvo_order_copy_delete: no member signed in';
    end if;
    insert into ord2history
    select o.*, localtimestamp, p_user, '삭제' from ord2mast o
     where o.site_member_mid = v_mid and o.site_scode = p_scode and o.omdate = p_date::bpchar
       and o.omno = p_no;
    get diagnostics v_rows = row_count;
    if v_rows = 0 then
        return false;
    end if;
    delete from ord2detail d
     where d.ordmast_site_member_mid = v_mid and d.ordmast_site_scode = p_scode
       and d.ordmast_omdate = p_date::bpchar and d.ordmast_omno = p_no;
    delete from ord2mast o
     where o.site_member_mid = v_mid and o.site_scode = p_scode and o.omdate = p_date::bpchar
       and o.omno = p_no;
    return true;
end $$;
