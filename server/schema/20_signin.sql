-- Sign-in on the server side: passwords are kept as salted hashes (pgcrypto crypt, blowfish) and
-- checked here, so that no client ever reads a stored password back.
--   member.mpw    member password, letter case significant
--   member.mmspw  master password, compared without case and after trimming: the hash is taken of
--                 the upper-cased, trimmed text, and so is the typed text when it is checked
--   puser.pupw    user password, letter case significant
-- Triggers hash whatever a window writes into these columns, so sign-up, the users window and the
-- administrator change keep writing plain values and still store hashes.
-- Loaded on every server; every statement is idempotent. The tables may come later in a fresh
-- database, so function bodies are checked when they run.
set check_function_bodies = false;

-- A stored value that already is a blowfish hash (passwords themselves are at most 10 characters).
create or replace function korvo_is_password_hash(p text) returns boolean
language sql immutable as $$
    select coalesce(p ~ '^\$2[abxy]\$[0-9]{2}\$[./A-Za-z0-9]{53}$', false)
$$;

-- Text of the master password as it is compared: upper case, without blanks and control
-- characters at either end.
create or replace function korvo_master_text(p text) returns text
language sql immutable as $$
    select upper(btrim(coalesce(p, ''), E' \t\r\n\f\v'))
$$;

-- Hash of a password; NULL stays NULL, a hash stays as it is.
create or replace function korvo_hash_password(p text) returns text
language sql volatile security definer set search_path = public, pg_temp as $$
    select case
        when p is null then null
        when korvo_is_password_hash(p) then p
        else crypt(p, gen_salt('bf', 10))
    end
$$;

create or replace function korvo_hash_master_password(p text) returns text
language sql volatile security definer set search_path = public, pg_temp as $$
    select case
        when p is null then null
        when korvo_is_password_hash(p) then p
        else crypt(korvo_master_text(p), gen_salt('bf', 10))
    end
$$;

-- Whether a typed text fits a stored hash. An empty or missing stored password fits nothing, nor
-- does a stored value that is not a hash.
create or replace function korvo_password_fits(p_typed text, p_stored text) returns boolean
language sql stable set search_path = public, pg_temp as $$
    select case
        when not korvo_is_password_hash(p_stored) then false
        else crypt(coalesce(p_typed, ''), p_stored) = p_stored
    end
$$;

-- Failed password checks, per client address (scope 'addr', subject the address) and per id
-- (scope 'id', subject 'm:' member, 'x:' master of a member, 'u:' member ':' user). An address is
-- slowed from its 5th failure in a row (one second a check) and locked for 15 minutes at the
-- 12th; an id is locked for 15 minutes only at its 50th failure in a row, from whatever
-- addresses, so that a stranger cannot lock a member out from one computer. A right password
-- clears the count of its id and its address. Unknown ids are counted like known ones.
do $$ begin
    if exists (select 1 from information_schema.columns
                where table_schema = 'public' and table_name = 'korvo_signin_try'
                  and column_name = 'puid') then
        drop table korvo_signin_try;
    end if;
end $$;
create table if not exists korvo_signin_try (
    scope         text not null,
    subject       text not null,
    failures      integer not null default 0,
    locked_until  timestamptz,
    primary key (scope, subject)
);
revoke all on korvo_signin_try from public;

-- When a lock opens, as the client shows it (server clock, Asia/Seoul).
create or replace function korvo_signin_time(p_at timestamptz) returns text
language sql stable as $$
    select to_char(p_at at time zone 'Asia/Seoul', 'YYYY-MM-DD HH24:MI')
$$;

-- The one counted password check. p_fits says whether the typed password fits (worked out by
-- the caller with the same cost for a known and an unknown id). Answers state 'ok', 'wrong',
-- 'addr_locked' or 'id_locked' (with opens: when the lock ends).
create or replace function korvo_signin_check(p_subject text, p_fits boolean, p_addr inet,
                                              out state text, out opens text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_addr text := coalesce(host(p_addr), 'local');
    v_try korvo_signin_try;
    v_now timestamptz := clock_timestamp();
begin
    insert into korvo_signin_try (scope, subject) values ('addr', v_addr) on conflict do nothing;
    select * into v_try from korvo_signin_try where scope = 'addr' and subject = v_addr for update;
    if v_try.locked_until > v_now then
        state := 'addr_locked';
        opens := korvo_signin_time(v_try.locked_until);
        return;
    end if;
    select * into v_try from korvo_signin_try where scope = 'id' and subject = p_subject;
    if found and v_try.locked_until > v_now then
        state := 'id_locked';
        opens := korvo_signin_time(v_try.locked_until);
        return;
    end if;
    if p_fits then
        delete from korvo_signin_try
         where (scope = 'addr' and subject = v_addr) or (scope = 'id' and subject = p_subject);
        state := 'ok';
        return;
    end if;
    update korvo_signin_try as t
       set failures = case when t.locked_until is not null then 1 else t.failures + 1 end,
           locked_until = case when t.locked_until is null and t.failures + 1 >= 12
                               then v_now + interval '15 minutes' end
     where scope = 'addr' and subject = v_addr
    returning * into v_try;
    -- The address waits before the id is counted, holding only its own row.
    if v_try.failures >= 5 then
        perform pg_sleep(1);
    end if;
    insert into korvo_signin_try as t (scope, subject, failures) values ('id', p_subject, 1)
    on conflict (scope, subject) do update
        set failures = case when t.locked_until is not null then 1 else t.failures + 1 end,
            locked_until = case when t.locked_until is null and t.failures + 1 >= 50
                                then v_now + interval '15 minutes' end;
    state := 'wrong';
end $$;
comment on function korvo_signin_check(text, boolean, inet) is 'server only: the counted check';

-- Whether p_typed fits p_stored, at the cost of one hash for a missing or empty stored value
-- too, so that the answer's time tells nothing about the id.
create or replace function korvo_signin_fits(p_typed text, p_stored text) returns boolean
language plpgsql volatile set search_path = public, pg_temp as $$
begin
    if korvo_is_password_hash(p_stored) then
        return crypt(coalesce(p_typed, ''), p_stored) = p_stored;
    end if;
    perform crypt(coalesce(p_typed, ''), gen_salt('bf', 10));
    return false;
end $$;
comment on function korvo_signin_fits(text, text) is 'server only: part of the counted check';

-- Session logins: removes those that expired and have no connection left (here and nowhere
-- else: each server removes its own).
create or replace function korvo_session_cleanup() returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    r record;
begin
    for r in select s.rolname from korvo_session_login s
              where s.expires_at < clock_timestamp()
                and not exists (select 1 from pg_stat_activity a where a.usename = s.rolname)
                for update skip locked
    loop
        begin
            execute format('drop role if exists %I', r.rolname);
            delete from korvo_session_login where rolname = r.rolname;
        exception when others then
            raise warning 'korvo_session_cleanup: %', sqlerrm;
        end;
    end loop;
end $$;
comment on function korvo_session_cleanup() is 'server only: removes expired session logins';

-- Makes the role of a session login (valid until p_until) and notes the member it acts for.
create or replace function korvo_session_make(p_role text, p_mid text, p_secret text,
                                              p_until timestamptz) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if p_role !~ '^kss_[0-9a-f]{24}$' then
        raise exception 'korvo_session_make: "%" is not a session login', p_role;
    end if;
    execute format('create role %I login nosuperuser nocreatedb nocreaterole nobypassrls '
                   'inherit password %L valid until %L in role korvo_member',
                   p_role, p_secret, p_until);
    insert into korvo_session_login (rolname, member_id, expires_at)
    values (p_role, p_mid, p_until);
end $$;
comment on function korvo_session_make(text, text, text, timestamptz) is
    'server only: makes a session login';

-- Issues a session login for member p_mid on this server and on the central one (which gets
-- the password's SCRAM verifier, never the password). The client keeps the answer in memory.
create or replace function korvo_session_issue(p_mid text, out login text, out password text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_until timestamptz := clock_timestamp() + interval '12 hours';
    v_central text := korvo_central_address();
    v_verifier text;
begin
    perform korvo_session_cleanup();
    login := 'kss_' || encode(gen_random_bytes(12), 'hex');
    password := encode(gen_random_bytes(24), 'hex');
    perform korvo_session_make(login, p_mid, password, v_until);
    if v_central <> '' and v_central is distinct from host(inet_server_addr()) then
        select rolpassword into v_verifier from pg_authid where rolname = login;
        perform * from dblink(korvo_link(v_central),
                              format('select korvo_peer_session_open(%L, %L, %L, %L)',
                                     login, p_mid, v_verifier, v_until))
                 as t(done boolean);
    end if;
end $$;
comment on function korvo_session_issue(text) is 'server only: issues a session login';

-- The central end of korvo_session_issue: the same session login, with the verifier.
create or replace function korvo_peer_session_open(p_role text, p_mid text, p_verifier text,
                                                   p_until timestamptz) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if coalesce(p_verifier, '') !~ '^SCRAM-SHA-256\$' then
        raise exception 'korvo_peer_session_open: not a SCRAM verifier';
    end if;
    if p_until > clock_timestamp() + interval '1 day' then
        raise exception 'korvo_peer_session_open: too long a session';
    end if;
    perform korvo_session_cleanup();
    perform korvo_session_make(p_role, p_mid, p_verifier, p_until);
    return true;
end $$;

-- The member password check with its session login. p_addr is the client's address.
create or replace function korvo_member_signin(p_mid text, p_pw text, p_addr inet,
                                               out state text, out login text,
                                               out password text, out opens text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_stored text;
    v_fits boolean;
begin
    select m.mpw into v_stored from member m where m.mid = p_mid;
    v_fits := korvo_signin_fits(p_pw, v_stored);
    select c.state, c.opens into state, opens
      from korvo_signin_check('m:' || coalesce(p_mid, ''), v_fits, p_addr) c;
    if state = 'ok' then
        select i.login, i.password into login, password from korvo_session_issue(p_mid) i;
    end if;
end $$;
comment on function korvo_member_signin(text, text, inet) is
    'server only: the gate''s member check, with the address given';

drop function if exists korvo_gate_member_check(text, text);

-- Sign-in steps before a member is known, for the gate login (they read no table for it).
-- The central database's address of an application-server host (base server).
create or replace function korvo_gate_server_address(p_host text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select dbaddress from serverinfo where appdomain = p_host), '')
$$;

-- The server host of a material seller (mchk "0") in the central database; '' when none.
create or replace function korvo_gate_member_server(p_mid text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select mserver from member where mid = p_mid and mchk = '0'), '')
$$;

-- The member password check on the member's own server, counted per client address and id.
-- state: 'ok' (with login and password: the session login), 'wrong' (an unknown id and a wrong
-- password alike), 'addr_locked' or 'id_locked' (with opens: when the lock ends).
create or replace function korvo_gate_member_check(p_mid text, p_pw text,
                                                   out state text, out login text,
                                                   out password text, out opens text)
language sql volatile security definer set search_path = public, pg_temp as $$
    select * from korvo_member_signin(p_mid, p_pw, inet_client_addr())
$$;

-- The session's member and who of it signed in (the session login's own row).
create or replace function korvo_session_mark(p_puid text, p_admin boolean) returns void
language sql volatile security definer set search_path = public, pg_temp as $$
    update korvo_session_login
       set puid = coalesce(p_puid, puid), admin_ok = admin_ok or p_admin
     where rolname = session_user::text
$$;
comment on function korvo_session_mark(text, boolean) is 'server only: notes the signed-in user';

-- The user sign-in of the session's member: counted; on 'ok' the session is that user's.
create or replace function korvo_user_signin(p_puid text, p_pw text,
                                             out state text, out opens text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_stored text;
begin
    if v_mid is null then
        state := 'wrong';
        return;
    end if;
    select u.pupw into v_stored from puser u
     where u.member_mid = v_mid and u.puid = p_puid order by u.program_prgcode limit 1;
    select c.state, c.opens into state, opens
      from korvo_signin_check('u:' || v_mid || ':' || coalesce(p_puid, ''),
                              korvo_signin_fits(p_pw, v_stored), inet_client_addr()) c;
    if state = 'ok' then
        perform korvo_session_mark(p_puid, false);
    end if;
end $$;

-- The master sign-in of the session's member: master id and password (the password without
-- regard to case, after trimming), counted; on 'ok' the session is the master's.
create or replace function korvo_master_signin(p_id text, p_pw text,
                                               out state text, out opens text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_member member;
    v_fits boolean;
begin
    if v_mid is null then
        state := 'wrong';
        return;
    end if;
    select * into v_member from member m where m.mid = v_mid;
    v_fits := korvo_signin_fits(korvo_master_text(p_pw), v_member.mmspw)
              and coalesce(v_member.mmsid, '') <> ''
              and v_member.mmsid = upper(btrim(coalesce(p_id, '')));
    select c.state, c.opens into state, opens
      from korvo_signin_check('x:' || v_mid, v_fits, inet_client_addr()) c;
    if state = 'ok' then
        perform korvo_session_mark('*', true);
    end if;
end $$;

-- Checks of the signed-in member's user and master passwords (member from the session), as
-- true or false; counted like the sign-in. A fitting master password gives the session the
-- administrator's right over users (korvo_session_is_admin).
create or replace function korvo_user_password_ok(p_puid text, p_pw text) returns boolean
language sql volatile security definer set search_path = public, pg_temp as $$
    select coalesce((select state = 'ok' from korvo_user_signin(p_puid, p_pw)), false)
$$;

create or replace function korvo_master_password_ok(p_pw text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_member member;
    v_state text;
begin
    if v_mid is null then
        return false;
    end if;
    select * into v_member from member m where m.mid = v_mid;
    select c.state into v_state
      from korvo_signin_check('x:' || v_mid, korvo_signin_fits(korvo_master_text(p_pw),
                                                                v_member.mmspw),
                              inet_client_addr()) c;
    if v_state = 'ok' then
        perform korvo_session_mark(null, true);
    end if;
    return v_state = 'ok';
end $$;

-- Whether the session may set other users' passwords and rights: the master signed in, or a
-- user whose right on the users window is full who gave the master password in this session.
create or replace function korvo_session_is_admin() returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((
        select s.puid = '*'
            or (s.admin_ok and s.puid is not null
                and coalesce((select m.mnlimit from menulimit m
                               where m.puser_member_mid = s.member_id
                                 and m.puser_puid = s.puid and m.mncode = 'PUser'
                               order by m.puser_program_prgcode limit 1), '0') = '0')
          from korvo_session_login s where s.rolname = session_user::text), false)
$$;

-- The master's sign-in key (member.mauthkey, which no member role reads): 'free' when none is
-- held, 'same' when it equals p_key, else 'other'.
create or replace function korvo_master_key_state(p_key text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select case when coalesce(m.mauthkey, '') = '' then 'free'
                when m.mauthkey = coalesce(p_key, '') then 'same'
                else 'other' end
      from member m where m.mid = korvo_mid()
$$;

-- Gives the master's key up when it is still p_key (a key written since by another computer
-- stays). Returns whether it was given up.
create or replace function korvo_master_key_release(p_key text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    update member set mauthkey = null
     where mid = korvo_mid() and coalesce(mauthkey, '') = coalesce(p_key, '');
    return found;
end $$;

-- Changes the member password here and in the central database's copy (which takes the hash,
-- never the password). The old password must fit (a counted check).
create or replace function korvo_member_password_change(p_old text, p_new text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_stored text;
    v_hash text;
    v_central text := korvo_central_address();
    v_state text;
begin
    if v_mid is null or coalesce(p_new, '') = '' then
        return false;
    end if;
    select mpw into v_stored from member where mid = v_mid for update;
    select c.state into v_state
      from korvo_signin_check('m:' || v_mid, korvo_signin_fits(p_old, v_stored),
                              inet_client_addr()) c;
    if v_state <> 'ok' then
        return false;
    end if;
    update member set mpw = p_new where mid = v_mid returning mpw into v_hash;
    if v_central <> '' and v_central is distinct from host(inet_server_addr()) then
        -- Prepared there and decided by this transaction's commit (korvo_xfer_call).
        perform korvo_xfer_call(v_central, format('korvo_peer_member_hash(%L, %L)', v_mid, v_hash));
    end if;
    return true;
end $$;

-- The receiving end of a password change on the central server: the new hash of the member.
create or replace function korvo_peer_member_hash(p_mid text, p_hash text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if not korvo_is_password_hash(p_hash) then
        raise exception 'korvo_peer_member_hash: not a password hash';
    end if;
    update member set mpw = p_hash where mid = p_mid;
    return found;
end $$;

create or replace function korvo_member_hash_trigger() returns trigger
language plpgsql set search_path = public, pg_temp as $$
begin
    if tg_op = 'INSERT' or new.mpw is distinct from old.mpw then
        new.mpw := korvo_hash_password(new.mpw);
    end if;
    if tg_op = 'INSERT' or new.mmspw is distinct from old.mmspw then
        new.mmspw := korvo_hash_master_password(new.mmspw);
    end if;
    return new;
end $$;

create or replace function korvo_puser_hash_trigger() returns trigger
language plpgsql set search_path = public, pg_temp as $$
begin
    if tg_op = 'INSERT' or new.pupw is distinct from old.pupw then
        new.pupw := korvo_hash_password(new.pupw);
    end if;
    return new;
end $$;

-- The password columns must hold a hash (60 characters); widen them where the table keeps the
-- width of a typed password, and hash any value that was stored in the clear before.
do $$
declare
    c record;
begin
    for c in select * from (values ('member', 'mpw'), ('member', 'mmspw'), ('puser', 'pupw'))
                               as t(tab, col)
    loop
        if exists (select 1 from information_schema.columns
                    where table_schema = 'public' and table_name = c.tab and column_name = c.col
                      and character_maximum_length is not null
                      and character_maximum_length < 60) then
            execute format('alter table %I alter column %I type varchar(60)', c.tab, c.col);
        end if;
    end loop;

    if to_regclass('public.member') is not null then
        drop trigger if exists korvo_member_hash on member;
        create trigger korvo_member_hash before insert or update on member
            for each row execute function korvo_member_hash_trigger();
        update member set mpw = korvo_hash_password(mpw)
         where mpw is not null and not korvo_is_password_hash(mpw);
        update member set mmspw = korvo_hash_master_password(mmspw)
         where mmspw is not null and not korvo_is_password_hash(mmspw);
    end if;
    if to_regclass('public.puser') is not null then
        drop trigger if exists korvo_puser_hash on puser;
        create trigger korvo_puser_hash before insert or update on puser
            for each row execute function korvo_puser_hash_trigger();
        update puser set pupw = korvo_hash_password(pupw)
         where pupw is not null and not korvo_is_password_hash(pupw);
    end if;
end $$;

-- Older checks that took the member as an argument, and the member roles that took the member
-- password directly (replaced by session logins).
drop function if exists korvo_admin_member_role(text, text);
drop function if exists korvo_peer_member_verifier(text, text);
drop function if exists korvo_signin_counted(text, text, boolean);
drop function if exists korvo_member_role_name(text);
do $$
declare
    r record;
begin
    for r in select a.rolname from pg_roles a
              where a.rolname like 'km\_%' and pg_has_role(a.oid, 'korvo_member', 'member')
    loop
        begin
            execute format('drop role %I', r.rolname);
        exception when others then
            raise warning 'old member role % stays: %', r.rolname, sqlerrm;
        end;
    end loop;
end $$;
drop function if exists korvo_member_password_ok(text, text);
drop function if exists korvo_user_password_ok(text, text, text);
drop function if exists korvo_master_password_ok(text, text);
