-- Business aids: after-service cases with their two memos, the numbers of the aid tables and
-- the copy of a customer's site that the case lists name.
-- Loaded into every server's template database; every statement is idempotent.

create table if not exists asmgnt (
    member_mid  varchar(10) not null,
    assyyyy     varchar(6) not null,
    assday      numeric(3) not null,
    asseq       numeric(5) not null,
    asccode     varchar(4),
    asscode     varchar(10),
    asman       varchar(20),
    asrela      varchar(30),
    asgubn      numeric(1) default 0,
    ascman      varchar(20),
    aschp1      varchar(3),
    aschp2      varchar(4),
    aschp3      varchar(4),
    asctel      varchar(20),
    aseman      varchar(20),
    asend       numeric(1) default 0,
    asedate     varchar(8),
    primary key (member_mid, assyyyy, assday, asseq)
);
comment on column asmgnt.assyyyy is 'month of reception, yyyymm';
comment on column asmgnt.asseq is 'case number within the month, drawn by korvo_aid_seq(''asmgnt'', month)';
comment on column asmgnt.asgubn is '0 오배송, 1 하자, 2 교환, 3 반품, 4 A/S, 5 기타';
comment on column asmgnt.asend is '1 processed (처리완료), 0 not yet';
comment on column asmgnt.asedate is 'processing date, yyyymmdd';
comment on column asmgnt.asrela is 'basecode of the related order request (ord2mast)';
create unique index if not exists asmgnt_month_seq on asmgnt (member_mid, assyyyy, asseq);

create table if not exists asmgntmemo (
    member_mid  varchar(10) not null,
    asmsyyyy    varchar(6) not null,
    asmsday     numeric(3) not null,
    asmseq      numeric(5) not null,
    asmgubn     char(1) not null,
    asmemo      text,
    primary key (member_mid, asmsyyyy, asmsday, asmseq, asmgubn)
);
comment on column asmgntmemo.asmgubn is 'S reception text, E processing text';

-- The next number of an aid table for the session's member: business cards per member
-- (p_key ''), cash bookings per day (p_key yyyymmdd), after-service cases per month (p_key
-- yyyymm). Drawn from the counter rows (korvo_draw), so two clients never get one number; a
-- number already stored is never handed out again.
create or replace function korvo_aid_seq(p_table text, p_key text) returns integer
language plpgsql volatile as $$
declare
    v_mid text := korvo_mid();
    v_key text := coalesce(trim(p_key), '');
    v_stored integer;
begin
    if v_mid is null then
        raise exception 'korvo_aid_seq: no member signed in';
    end if;
    case p_table
        when 'busicard' then
            v_key := '';
            select max(bcseq)::integer into v_stored from busicard where member_mid = v_mid;
        when 'cash' then
            if v_key !~ '^[0-9]{8}$' then
                raise exception 'korvo_aid_seq: "%" is no day', v_key using errcode = '22023';
            end if;
            select max(cseq)::integer into v_stored
              from cash where member_mid = v_mid and cdate = v_key::bpchar;
        when 'asmgnt' then
            if v_key !~ '^[0-9]{6}$' then
                raise exception 'korvo_aid_seq: "%" is no month', v_key using errcode = '22023';
            end if;
            select max(asseq)::integer into v_stored
              from asmgnt where member_mid = v_mid and assyyyy = v_key;
        else
            raise exception 'korvo_aid_seq: unknown table "%"', p_table using errcode = '22023';
    end case;
    return korvo_draw(p_table, v_mid, '', v_key, '', v_stored);
end $$;

-- Moves a case of the session's member to another day of its month, with its memos, in one
-- statement series (the caller's transaction). False when the case is not there.
create or replace function korvo_as_move_day(p_month text, p_day integer, p_seq integer,
                                             p_new_day integer) returns boolean
language plpgsql volatile as $$
declare
    v_mid text := korvo_mid();
begin
    if v_mid is null then
        raise exception 'korvo_as_move_day: no member signed in';
    end if;
    if p_new_day = p_day then
        return exists (select 1 from asmgnt where member_mid = v_mid and assyyyy = p_month
                                                and assday = p_day and asseq = p_seq);
    end if;
    update asmgntmemo set asmsday = p_new_day
     where member_mid = v_mid and asmsyyyy = p_month and asmsday = p_day and asmseq = p_seq;
    update asmgnt set assday = p_new_day
     where member_mid = v_mid and assyyyy = p_month and assday = p_day and asseq = p_seq;
    return found;
end $$;

-- Central end of the site copy: the site row of member p_mid and site p_scode as JSON, or null.
create or replace function korvo_peer_site_row(p_mid text, p_scode text) returns jsonb
language sql stable security definer set search_path = public, pg_temp as $$
    select to_jsonb(s) from site s where s.member_mid = p_mid and s.scode = p_scode
$$;

-- The columns of a site that the copy carries, keys first.
create or replace function korvo_site_copy_columns() returns text[]
language sql immutable as $$
    select array['member_mid', 'scode', 'sname', 'sccode', 'sadate', 'ssdate', 'scdate',
        'sdcdate', 'sskumk', 'svat', 'sakumk', 'spkumk', 'smanager', 'szipcode', 'saddr1',
        'saddr2', 'saddr3', 'ddd_ddno', 'stel', 'ddd_ddno_fax', 'sfax', 'swcode', 'sframe', 'sup',
        'sdn', 'ssize', 'sysize', 'ssunit', 'sbasis', 'ssect', 'shire', 'stotal', 'stdpay',
        'sbuse', 'scuse', 'sause', 'spuse', 'snuse', 'shuse', 'smuse', 'seuse', 'srdate',
        'sremark', 'sbsub', 'scsub', 'sasub', 'spsub', 'snsub', 'sesub', 'siteip', 'syschk',
        'scscode', 'sbcode', 'sbcode2', 'sm_hp1', 'smchk', 'sadmin', 'sadminjuno', 'spm',
        'sbkumk']
$$;
comment on function korvo_site_copy_columns() is 'server only: column list of korvo_as_site_copy';

-- Copies the central site row of the session member's customer p_ccode, site p_scode, into this
-- database, so that the case lists can name the site. Inserts the row, or updates the copy
-- that is here when the central row differs. Leaves alone the rows of a company whose own
-- database is this server (and the member's own rows): those are the company's own, not a
-- copy. Answers what it did: 'inserted', 'updated', 'unchanged', 'own' (nothing written for
-- that reason) or 'none' (no such customer company or site centrally).
create or replace function korvo_as_site_copy(p_ccode text, p_scode text) returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_partner text;
    v_row jsonb;
    v_cols text[] := korvo_site_copy_columns();
    v_sets text;
    v_list text;
    v_count integer;
    v_existed boolean;
    v_server text;
begin
    if v_mid is null then
        raise exception 'korvo_as_site_copy: no member signed in';
    end if;
    if coalesce(trim(p_scode), '') = '' then
        return 'none';
    end if;
    v_partner := korvo_cust_member(p_ccode);
    if v_partner = '' then
        return 'none';
    end if;
    v_server := korvo_member_server(v_partner);
    if v_partner = v_mid or (v_server <> '' and v_server = korvo_member_server(v_mid)) then
        return 'own';
    end if;
    select t.r into v_row
      from json_to_recordset(korvo_link_json(
               korvo_central_address(), 'central',
               format('select korvo_peer_site_row(%L, %L) as r', v_partner, p_scode))) as t(r jsonb);
    if v_row is null then
        return 'none';
    end if;
    v_existed := exists (select 1 from site where member_mid = v_partner and scode = p_scode);
    select string_agg(format('%I', c), ', ') into v_list from unnest(v_cols) c;
    select string_agg(format('%1$I = excluded.%1$I', c), ', ') into v_sets
      from unnest(v_cols[3:]) c;
    -- An update only when the central row differs, so a second call writes nothing.
    execute format('insert into site (%1$s) select %1$s from jsonb_populate_record(null::site, $1) '
                   'on conflict (member_mid, scode) do update set %2$s '
                   'where (%3$s) is distinct from (%4$s)',
                   v_list, v_sets,
                   (select string_agg(format('site.%I', c), ', ') from unnest(v_cols[3:]) c),
                   (select string_agg(format('excluded.%I', c), ', ') from unnest(v_cols[3:]) c))
      using v_row;
    get diagnostics v_count = row_count;
    if not v_existed then
        return 'inserted';
    end if;
    return case when v_count = 0 then 'unchanged' else 'updated' end;
end $$;

-- Deletes a case of the session's member with its memos, in one statement series. False when
-- the case is not there.
create or replace function korvo_as_delete(p_month text, p_day integer, p_seq integer)
returns boolean
language plpgsql volatile as $$
declare
    v_mid text := korvo_mid();
begin
    if v_mid is null then
        raise exception 'korvo_as_delete: no member signed in';
    end if;
    delete from asmgntmemo
     where member_mid = v_mid and asmsyyyy = p_month and asmsday = p_day and asmseq = p_seq;
    delete from asmgnt
     where member_mid = v_mid and assyyyy = p_month and assday = p_day and asseq = p_seq;
    return found;
end $$;
