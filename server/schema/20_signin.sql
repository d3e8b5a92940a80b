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

-- Whether a typed text fits a stored hash. An empty or missing stored password accepts only an
-- empty typed text; a stored value that is not a hash accepts nothing.
create or replace function korvo_password_fits(p_typed text, p_stored text) returns boolean
language sql stable set search_path = public, pg_temp as $$
    select case
        when coalesce(p_stored, '') = '' then coalesce(p_typed, '') = ''
        when not korvo_is_password_hash(p_stored) then false
        else crypt(coalesce(p_typed, ''), p_stored) = p_stored
    end
$$;

-- Wrong passwords per member ("" user: the member password; "*": the master password; else a
-- user id). From the 6th failure in a row every check waits one second; the 10th locks the
-- id for 15 minutes, during which every check fails. A right password clears the count.
create table if not exists korvo_signin_try (
    mid           text not null,
    puid          text not null,
    failures      integer not null default 0,
    locked_until  timestamptz,
    primary key (mid, puid)
);
revoke all on korvo_signin_try from public;

create or replace function korvo_signin_counted(p_mid text, p_puid text, p_ok boolean)
returns boolean
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_try korvo_signin_try;
begin
    select * into v_try from korvo_signin_try where mid = p_mid and puid = p_puid for update;
    if found and v_try.locked_until is not null and v_try.locked_until > clock_timestamp() then
        return false;
    end if;
    if p_ok then
        delete from korvo_signin_try where mid = p_mid and puid = p_puid;
        return true;
    end if;
    insert into korvo_signin_try as t (mid, puid, failures)
    values (p_mid, p_puid, 1)
    on conflict (mid, puid) do update
        set failures = case when t.locked_until is not null then 1 else t.failures + 1 end,
            locked_until = null
    returning * into v_try;
    if v_try.failures >= 10 then
        update korvo_signin_try set locked_until = clock_timestamp() + interval '15 minutes'
         where mid = p_mid and puid = p_puid;
    end if;
    if v_try.failures >= 6 then
        perform pg_sleep(1);
    end if;
    return false;
end $$;
revoke all on function korvo_signin_counted(text, text, boolean) from public;

-- Makes (or brings up to date) the role of a member company on this server: a login in
-- korvo_member whose password is the member password (stored by the server as SCRAM). Called by
-- the demo load, the sign-up and operators; never by a member or the gate.
create or replace function korvo_admin_member_role(p_mid text, p_password text) returns text
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_role text := korvo_member_role_name(p_mid);
begin
    if coalesce(p_mid, '') = '' or p_mid !~ '^[A-Za-z0-9_.-]{1,10}$' then
        raise exception 'korvo_admin_member_role: "%" is not a member id', p_mid;
    end if;
    if coalesce(p_password, '') = '' then
        raise exception 'korvo_admin_member_role: the member % has no password', p_mid;
    end if;
    if not exists (select 1 from pg_roles where rolname = v_role) then
        execute format('create role %I login nosuperuser nocreatedb nocreaterole noinherit', v_role);
    end if;
    execute format('alter role %I login password %L', v_role, p_password);
    execute format('grant korvo_member to %I', v_role);
    execute format('alter role %I inherit', v_role);
    return v_role;
end $$;
revoke all on function korvo_admin_member_role(text, text) from public;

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

-- The member password check on the member's own server: whether the member exists here and
-- whether the password fits (exact text), and the member's role to sign in as.
create or replace function korvo_gate_member_check(p_mid text, p_pw text,
                                                   out known boolean, out pwok boolean,
                                                   out login text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_stored text;
begin
    select m.mpw into v_stored from member m where m.mid = p_mid;
    known := found;
    if not known then
        pwok := false;
        return;
    end if;
    pwok := korvo_signin_counted(p_mid, '', korvo_password_fits(p_pw, v_stored));
    login := case when pwok then korvo_member_role_name(p_mid) end;
end $$;

-- Checks of the signed-in member's user and master passwords (member from the session).
create or replace function korvo_user_password_ok(p_puid text, p_pw text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_ok boolean;
begin
    select korvo_password_fits(p_pw, u.pupw) into v_ok from puser u
     where u.member_mid = v_mid and u.puid = p_puid
     order by u.program_prgcode limit 1;
    if v_ok is null then
        return false;
    end if;
    return korvo_signin_counted(v_mid, p_puid, v_ok);
end $$;

-- Master password: without regard to case, after trimming.
create or replace function korvo_master_password_ok(p_pw text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_ok boolean;
begin
    select case when coalesce(m.mmspw, '') = '' then korvo_master_text(p_pw) = ''
                else korvo_password_fits(korvo_master_text(p_pw), m.mmspw) end
      into v_ok
      from member m where m.mid = v_mid;
    if v_ok is null then
        return false;
    end if;
    return korvo_signin_counted(v_mid, '*', v_ok);
end $$;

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

-- Changes the member password: the stored hash and the member's role together, here and on the
-- central server (which takes the role's SCRAM verifier, never the password). The old password
-- must fit.
create or replace function korvo_member_password_change(p_old text, p_new text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_stored text;
    v_verifier text;
    v_central text := korvo_central_address();
begin
    if v_mid is null or coalesce(p_new, '') = '' then
        return false;
    end if;
    select mpw into v_stored from member where mid = v_mid for update;
    if not found or not korvo_signin_counted(v_mid, '', korvo_password_fits(p_old, v_stored)) then
        return false;
    end if;
    update member set mpw = p_new where mid = v_mid;
    execute format('alter role %I password %L', korvo_member_role_name(v_mid), p_new);
    select rolpassword into v_verifier from pg_authid where rolname = korvo_member_role_name(v_mid);
    if v_central <> '' and v_central is distinct from host(inet_server_addr()) then
        perform * from dblink(korvo_link(v_central),
                              format('select korvo_peer_member_verifier(%L, %L)', v_mid, v_verifier))
                 as t(done boolean);
    end if;
    return true;
end $$;

-- The receiving end of a password change on the central server: sets the role's verifier.
create or replace function korvo_peer_member_verifier(p_mid text, p_verifier text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if p_verifier !~ '^SCRAM-SHA-256\$' then
        raise exception 'korvo_peer_member_verifier: not a SCRAM verifier';
    end if;
    if not exists (select 1 from pg_roles where rolname = korvo_member_role_name(p_mid)) then
        return false;
    end if;
    execute format('alter role %I password %L', korvo_member_role_name(p_mid), p_verifier);
    return true;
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

-- Older checks that took the member as an argument.
drop function if exists korvo_member_password_ok(text, text);
drop function if exists korvo_user_password_ok(text, text, text);
drop function if exists korvo_master_password_ok(text, text);
