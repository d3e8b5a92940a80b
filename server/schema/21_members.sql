-- Members and their users: what the users window and the administrator change ask of the
-- server. Password columns are read by no client; these functions answer for them.
-- Loaded on every server; idempotent.
set check_function_bodies = false;

-- The member a function acts for: the session's member when the session is a member's own role
-- (then p_mid must name that member), else (the maintenance login) the member named.
create or replace function korvo_acting_member(p_mid text) returns text
language plpgsql stable set search_path = public, pg_temp as $$
declare
    v_session text;
begin
    if to_regprocedure('korvo_mid()') is not null then
        execute 'select korvo_mid()' into v_session;
        if v_session is not null then
            if p_mid is distinct from v_session then
                raise exception '다른 회원의 자료입니다.' using errcode = '42501';
            end if;
            return v_session;
        end if;
    end if;
    if coalesce(p_mid, '') = '' then
        raise exception '회원이 지정되지 않았습니다.' using errcode = '42501';
    end if;
    return p_mid;
end $$;

-- The address of the central database: the server's own setting where it has one, else p_base
-- (the address the client read at sign-in).
create or replace function korvo_central(p_base text) returns text
language plpgsql stable set search_path = public, pg_temp as $$
declare
    v_address text;
begin
    if to_regprocedure('korvo_central_address()') is not null then
        execute 'select korvo_central_address()' into v_address;
    end if;
    return coalesce(nullif(v_address, ''), p_base);
end $$;

-- Registration numbers of the members as the sign-up took them (central database): the key
-- holds a number for one member even while two sign-ups run at once.
create table if not exists korvo_signup_number (
    eno         varchar(15) primary key,
    member_mid  varchar(10) not null
);

-- The user ids of member p_mid that have a password.
create or replace function korvo_users_with_password(p_mid text)
returns setof text
language sql stable security definer set search_path = public, pg_temp as $$
    select u.puid from puser u
     where u.member_mid = korvo_acting_member(p_mid) and coalesce(u.pupw, '') <> ''
$$;

-- Sets the password of user p_puid of member p_mid (stored hashed by the table's trigger).
-- A member's session needs the administrator's right (korvo_session_is_admin); a user changes
-- its own password with korvo_user_password_change. True when the user exists.
create or replace function korvo_user_password_set(p_mid text, p_puid text, p_pw text)
returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
begin
    if korvo_mid() is not null and not korvo_session_is_admin() then
        raise exception '사용자 비밀번호를 바꿀 권한이 없습니다.' using errcode = '42501';
    end if;
    if coalesce(p_pw, '') = '' then
        raise exception '비밀번호를 입력해 주세요' using errcode = '22023';
    end if;
    update puser set pupw = p_pw where member_mid = v_mid and puid = p_puid;
    if not found then
        return false;
    end if;
    -- The user's sessions signed in with the old password end.
    perform korvo_session_end_all(v_mid, p_puid);
    return true;
end $$;

-- The signed-in user changes its own password: the old one must fit (a counted check).
create or replace function korvo_user_password_change(p_old text, p_new text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_puid text;
    v_stored text;
    v_state text;
begin
    select s.puid into v_puid from korvo_session_login s where s.rolname = session_user::text;
    if v_mid is null or v_puid is null or v_puid = '*' or coalesce(p_new, '') = '' then
        return false;
    end if;
    select u.pupw into v_stored from puser u
     where u.member_mid = v_mid and u.puid = v_puid order by u.program_prgcode limit 1;
    select c.state into v_state
      from korvo_signin_check('u:' || v_mid || ':' || v_puid, korvo_signin_fits(p_old, v_stored),
                              inet_client_addr()) c;
    if v_state <> 'ok' then
        return false;
    end if;
    update puser set pupw = p_new where member_mid = v_mid and puid = v_puid;
    if not found then
        return false;
    end if;
    -- The user's other sessions signed in with the old password end.
    perform korvo_session_end_all(v_mid, v_puid);
    return true;
end $$;

-- Whether a text can be a member or master id: 4 to 10 letters and digits.
create or replace function korvo_id_fits(p_id text) returns boolean
language sql immutable as $$
    select coalesce(p_id ~ '^[A-Za-z0-9]{4,10}$', false)
$$;

-- Changes the master id and password of member p_mid. The old id and password must be the
-- stored ones (counted like the sign-in); the new id follows the sign-up's rule (4 to 10 letters and digits, upper case,
-- not the member id, not one of the member's user ids). Answers '' when changed, else what was
-- wrong: 'old' (old id or password), 'newid' (the new id breaks the rule), 'user' (a user has
-- that id), 'pw' (no new password).
create or replace function korvo_master_change(p_mid text, p_old_id text, p_old_pw text,
                                               p_new_id text, p_new_pw text)
returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
    v_member member;
    v_new_id text := upper(btrim(coalesce(p_new_id, '')));
begin
    select * into v_member from member where mid = v_mid for update;
    -- The old id and password are one counted check, refused while the master id is locked.
    if (select c.state from korvo_signin_check(
            'x:' || v_mid,
            korvo_signin_fits(korvo_master_text(p_old_pw), v_member.mmspw)
                and coalesce(v_member.mmsid, '') <> ''
                and upper(btrim(coalesce(p_old_id, ''))) = v_member.mmsid,
            inet_client_addr()) c) is distinct from 'ok' then
        return 'old';
    end if;
    if not korvo_id_fits(v_new_id) or v_new_id = upper(v_mid) then
        return 'newid';
    end if;
    if exists (select 1 from puser where member_mid = v_mid and upper(puid) = v_new_id) then
        return 'user';
    end if;
    if btrim(coalesce(p_new_pw, '')) = '' then
        return 'pw';
    end if;
    update member set mmsid = v_new_id, mmspw = btrim(p_new_pw) where mid = v_mid;
    return '';
end $$;

-- Whether p_pw is the member password of member p_mid (exact text); counted like the sign-in.
drop function if exists korvo_member_password_fits(text, text);
create or replace function korvo_member_password_fits(p_mid text, p_pw text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
begin
    return (select c.state = 'ok'
              from korvo_signin_check('m:' || v_mid,
                                      korvo_signin_fits(p_pw, (select m.mpw from member m
                                                                where m.mid = v_mid)),
                                      inet_client_addr()) c);
end $$;

-- Changes the member password of member p_mid when p_old is the stored one; a member's session
-- changes it here and in the central database (korvo_member_password_change).
-- True when changed.
create or replace function korvo_member_password_save(p_mid text, p_old text, p_new text)
returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
    v_done boolean;
begin
    if coalesce(p_new, '') = '' then
        return false;
    end if;
    if to_regprocedure('korvo_member_password_change(text,text)') is not null
       and to_regprocedure('korvo_mid()') is not null then
        execute 'select korvo_mid() is not null' into v_done;
        if v_done then
            execute 'select korvo_member_password_change($1, $2)' into v_done using p_old, p_new;
            return v_done;
        end if;
    end if;
    if not korvo_member_password_fits(v_mid, p_old) then
        return false;
    end if;
    update member set mpw = p_new where mid = v_mid;
    if not found then
        return false;
    end if;
    perform korvo_session_end_all(v_mid, null);
    return true;
end $$;

-- Whether a member other than p_except holds registration number p_eno in the central database
-- (this server's own rows, on the base server).
create or replace function korvo_peer_number_taken(p_eno text, p_except text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select exists (select 1 from enter e
                    where e.eno = p_eno and e.member_mid is distinct from p_except)
        or exists (select 1 from korvo_signup_number n
                    where n.eno = p_eno and n.member_mid is distinct from p_except)
$$;

-- The same, asked from a member's server of the central database at p_base, for member p_mid
-- (whose own number does not count).
create or replace function korvo_number_taken(p_base text, p_mid text, p_eno text)
returns boolean
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_taken boolean;
begin
    select t.taken into v_taken
      from json_to_recordset(korvo_link_json(
               korvo_central(p_base), 'central',
               format('select korvo_peer_number_taken(%L, %L) as taken', p_eno,
                      korvo_acting_member(p_mid))))
           as t(taken boolean);
    return coalesce(v_taken, false);
end $$;

-- Takes a member's company record into the central database (the receiving end of
-- korvo_company_publish): the row as the member's server holds it, account columns left alone.
create or replace function korvo_peer_company_put(p_mid text, p_row jsonb) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_cols text;
    v_set text;
begin
    if not exists (select 1 from member where mid = p_mid) then
        raise exception 'korvo_peer_company_put: no member %', p_mid;
    end if;
    select string_agg(quote_ident(attname), ', ' order by attnum),
           string_agg(format('%1$I = excluded.%1$I', attname), ', ' order by attnum)
             filter (where attname not in ('member_mid', 'ecode'))
      into v_cols, v_set
      from pg_attribute
     where attrelid = 'enter'::regclass and attnum > 0 and not attisdropped
       and attname not in ('ehostid', 'ehostpw', 'elogo');
    execute format('insert into enter (%1$s) select %1$s from jsonb_populate_record(null::enter, $1) '
                   'on conflict (member_mid, ecode) do update set %2$s', v_cols, v_set)
      using p_row || jsonb_build_object('member_mid', p_mid, 'ecode', '00');
end $$;

-- Sends member p_mid's company record to the central database at p_base, so that partners find
-- the member by its registration number.
create or replace function korvo_company_publish(p_base text, p_mid text) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
    v_row jsonb;
begin
    select to_jsonb(e) - 'ehostid' - 'ehostpw' - 'elogo' into v_row
      from enter e where e.member_mid = v_mid and e.ecode = '00';
    if v_row is null then
        return;
    end if;
    perform korvo_xfer_call(korvo_central(p_base),
                            format('korvo_peer_company_put(%L, %L::jsonb)', v_mid, v_row));
end $$;

-- Code tables of the company record, read by the sign-up and the member details: company class,
-- sales area, field and tax office. The operator keeps their rows; a few are given to start.
create table if not exists cgroup (
    cgcode  varchar(2) primary key,
    cgname  varchar(40)
);
create table if not exists area (
    acode  varchar(2) primary key,
    aname  varchar(40)
);
create table if not exists ifield (
    ifcode  varchar(2) primary key,
    ifname  varchar(40)
);
create table if not exists taxno (
    tno1   varchar(10) primary key,
    tname  varchar(40)
);
insert into cgroup values ('01', '자재판매'), ('02', '건설'), ('03', '제조'), ('04', '기타')
    on conflict do nothing;
insert into area values ('01', '서울'), ('02', '경기'), ('03', '인천'), ('04', '강원'),
    ('05', '충청'), ('06', '전라'), ('07', '경상'), ('08', '제주')
    on conflict do nothing;
insert into ifield values ('01', '건축'), ('02', '토목'), ('03', '전기'), ('04', '설비'),
    ('05', '조경'), ('06', '기타')
    on conflict do nothing;
insert into taxno values ('101', '종로세무서'), ('104', '남대문세무서'), ('106', '용산세무서'),
    ('120', '강남세무서'), ('124', '수원세무서'), ('131', '인천세무서'), ('305', '대전세무서'),
    ('409', '광주세무서'), ('503', '대구세무서'), ('605', '부산세무서')
    on conflict do nothing;

-- Sign-up. The client, before any member is signed in, asks whether an id or a registration
-- number is free and then signs the company up in one call on the server that takes new members.
-- Values travel only as parameters; passwords are stored hashed by the tables' triggers.

-- One member per id, whatever its case, and one per registration number (korvo_signup_number's
-- key): sign-ups at once are kept apart by these keys alone, not by a lock of every sign-up,
-- so that a sign-up left undecided (its part at the central server prepared, not yet settled)
-- stops only a sign-up of the same id or number, not those of other servers.
create unique index if not exists member_mid_upper on member (upper(mid));

-- Which answer of the sign-up a unique key the insert broke means: 'number' for the
-- registration numbers' key, 'id' for the members'.
create or replace function korvo_signup_refusal(p_constraint text) returns text
language sql immutable as $$
    select case when p_constraint like 'korvo\_signup\_number%' then 'number' else 'id' end
$$;
comment on function korvo_signup_refusal(text) is 'server only: part of the sign-up';

-- Central ends (base server): is an id free; register a new member.
create or replace function korvo_peer_id_free(p_mid text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select not exists (select 1 from member where upper(mid) = upper(p_mid))
$$;

-- Registers member p_member (with its company record p_enter) in the central database, for the
-- member server whose database is at p_address. Answers 'ok:' + that server's host, or 'id' /
-- 'number' when another member holds the id or the registration number.
create or replace function korvo_peer_member_register(p_address text, p_member jsonb,
                                                      p_enter jsonb)
returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := p_member ->> 'mid';
    v_eno text := p_enter ->> 'eno';
    v_host text;
    v_key text;
begin
    if not korvo_peer_id_free(v_mid) then
        return 'id';
    end if;
    if korvo_peer_number_taken(v_eno, null) then
        return 'number';
    end if;
    select appdomain into v_host from serverinfo where dbaddress = p_address order by appdomain
     limit 1;
    if v_host is null then
        raise exception 'korvo_peer_member_register: no server at %', p_address;
    end if;
    -- A sign-up of the same id or number under way elsewhere is waited for (up to the far
    -- transaction's lock timeout) by its keys, and then refuses this one.
    begin
        insert into member select * from jsonb_populate_record(null::member,
            p_member || jsonb_build_object('mserver', v_host));
        insert into enter select * from jsonb_populate_record(null::enter, p_enter);
        insert into korvo_signup_number (eno, member_mid) values (v_eno, v_mid);
    exception when unique_violation then
        get stacked diagnostics v_key = constraint_name;
        return korvo_signup_refusal(v_key);
    end;
    return 'ok:' || v_host;
end $$;

-- Gate: is a member id free on this server and in the central database at p_base. An id found
-- taken counts against the caller's address like a failed sign-in (korvo_signin_lookup), and
-- while the address is locked every id answers taken, so taken ids cannot be listed in bulk.
create or replace function korvo_gate_id_free(p_base text, p_mid text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_free boolean;
begin
    if exists (select 1 from member where upper(mid) = upper(p_mid)) then
        v_free := false;
    else
        select t.free into v_free
          from json_to_recordset(korvo_link_json(
                   korvo_central(p_base), 'central',
                   format('select korvo_peer_id_free(%L) as free', p_mid))) as t(free boolean);
    end if;
    return korvo_signin_lookup(coalesce(v_free, false));
end $$;

-- Gate: is a registration number free in the central database at p_base; counted like
-- korvo_gate_id_free.
create or replace function korvo_gate_number_free(p_base text, p_eno text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_taken boolean;
begin
    select t.taken into v_taken
      from json_to_recordset(korvo_link_json(
               korvo_central(p_base), 'central',
               format('select korvo_peer_number_taken(%L, null) as taken', p_eno)))
           as t(taken boolean);
    return korvo_signin_lookup(not coalesce(v_taken, true));
end $$;

-- Gate: signs a company up on this server. p_member holds the member row's columns (mid,
-- mpw, mmsid, mmspw, mgubn, mintrest, mopport, mcomm, mmail), p_enter the company record. In one
-- transaction: the member, company, head-office warehouse and first cost item rows, the
-- central registration (checked again
-- there, under its keys). Answers '' when signed up; 'id' or 'number' when another
-- member holds them; 'rule' when an id or password breaks the sign-up's rules. Nothing is left
-- behind when any step fails.
create or replace function korvo_gate_member_signup(p_base text, p_member jsonb, p_enter jsonb)
returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $body$
declare
    v_mid text := upper(btrim(coalesce(p_member ->> 'mid', '')));
    v_master text := upper(btrim(coalesce(p_member ->> 'mmsid', '')));
    v_pw text := p_member ->> 'mpw';
    v_date text := to_char(korvo_server_date(), 'YYYYMMDD');
    v_central text := korvo_central(p_base);
    v_own text := host(inet_server_addr());
    v_member jsonb;
    v_enter jsonb;
    v_answer text;
    v_host text;
    v_key text;
begin
    if not korvo_id_fits(v_mid) or not korvo_id_fits(v_master) or v_mid = v_master
       or length(btrim(coalesce(v_pw, ''))) < 4
       or length(btrim(coalesce(p_member ->> 'mmspw', ''))) < 4
       or coalesce(btrim(p_enter ->> 'eno'), '') = '' then
        return 'rule';
    end if;
    if exists (select 1 from member where upper(mid) = v_mid) then
        perform korvo_signin_lookup(false);
        return 'id';
    end if;
    v_member := p_member || jsonb_build_object('mid', v_mid, 'mmsid', v_master, 'mchk', '0',
        'mwebpage', '0', 'mopen', '0', 'medate', v_date, 'mauthkey', null, 'mserver', null);
    v_enter := (p_enter - 'ehostid' - 'ehostpw' - 'elogo')
        || jsonb_build_object('member_mid', v_mid, 'ecode', '00', 'esname', null,
                              'erank', 0, 'efund', 0, 'esale', 0, 'eremark', null);
    begin
        insert into member select * from jsonb_populate_record(null::member, v_member);
        insert into enter select * from jsonb_populate_record(null::enter, v_enter);
        insert into site (member_mid, scode, sname, sbasis, ssect, shire, stdpay, stotal, sbuse,
                          scuse, sause, spuse, snuse, shuse, smuse, seuse, srdate)
        values (v_mid, '$$$$', '본사창고', '0', '0', '1', '1', '1', '0', '0', '0', '0', '0', '0',
                '0', '0', v_date);
        insert into item (member_mid, icode, iname) values (v_mid, '000', '원자재');
        -- The central database learns the member last: a refusal there undoes everything here.
        -- Stored passwords go as their hashes.
        select to_jsonb(m) into v_member from member m where m.mid = v_mid;
        if v_central is null or v_central = v_own then
            select appdomain into v_host from serverinfo where dbaddress = v_own
             order by appdomain limit 1;
            insert into korvo_signup_number (eno, member_mid) values (v_enter ->> 'eno', v_mid);
            v_answer := 'ok:' || coalesce(v_host, '');
        else
            -- Prepared at the central server and decided by this transaction's commit, so a
            -- sign-up cut at any moment is registered on both servers or on neither. A part
            -- left in doubt by an earlier sign-up of this server is settled first
            -- (korvo_xfer_call does); one of another server stops only the same id or number.
            v_answer := korvo_xfer_call(v_central,
                format('korvo_peer_member_register(%L, %L::jsonb, %L::jsonb)',
                       v_own, v_member, v_enter));
        end if;
        if v_answer is null or v_answer not like 'ok:%' then
            raise exception using errcode = 'KV001', message = coalesce(v_answer, 'id');
        end if;
        update member set mserver = substr(v_answer, 4) where mid = v_mid;
    exception
        when sqlstate 'KV001' then
            -- A refusal names a taken id or number: counted like korvo_gate_id_free.
            perform korvo_signin_lookup(false);
            return sqlerrm;
        when unique_violation then
            -- The same id or number signed up here at once by another client.
            get stacked diagnostics v_key = constraint_name;
            perform korvo_signin_lookup(false);
            return korvo_signup_refusal(v_key);
    end;
    return '';
end $body$;

-- Users and their rights are the administrator's: a member's session that lacks the right
-- (korvo_session_is_admin) adds, changes and deletes no user or right row, except the sign-in's
-- own bookkeeping of a user row (its login key and signed-in state). Server functions (which
-- check for themselves, as the schema's owner) pass.
create or replace function korvo_user_admin_trigger() returns trigger
language plpgsql set search_path = public, pg_temp as $$
begin
    if korvo_mid() is null
       or (current_user::text <> 'korvo_member' and current_user::text not like 'kss\_%')
       or korvo_session_is_admin() then
        return coalesce(new, old);
    end if;
    if tg_table_name = 'puser' and tg_op = 'UPDATE'
       and (to_jsonb(new) - 'puauthkey' - 'pustate') = (to_jsonb(old) - 'puauthkey' - 'pustate') then
        return new;
    end if;
    raise exception '사용자 정보와 권한은 관리자만 바꿀 수 있습니다.' using errcode = '42501';
end $$;
do $$ begin
    if to_regclass('public.puser') is not null then
        drop trigger if exists korvo_user_admin on puser;
        create trigger korvo_user_admin before insert or update or delete on puser
            for each row execute function korvo_user_admin_trigger();
    end if;
    if to_regclass('public.menulimit') is not null then
        drop trigger if exists korvo_user_admin on menulimit;
        create trigger korvo_user_admin before insert or update or delete on menulimit
            for each row execute function korvo_user_admin_trigger();
    end if;
end $$;
