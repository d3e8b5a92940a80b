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

-- A salt for a new blowfish hash at the server's cost (korvo_guard.password_cost, set only in the
-- server's settings: 10, lower on a test network alone, see server/netctl.d/servers.sh). A check for an unknown
-- id hashes at the same cost as the stored hashes, so that its time tells nothing.
create or replace function korvo_password_salt() returns text
language sql volatile set search_path = public, pg_temp as $$
    select gen_salt('bf', coalesce(current_setting('korvo_guard.password_cost', true)::integer, 10))
$$;

-- Hash of a password; NULL stays NULL, a hash stays as it is.
create or replace function korvo_hash_password(p text) returns text
language sql volatile security definer set search_path = public, pg_temp as $$
    select case
        when p is null then null
        when korvo_is_password_hash(p) then p
        else crypt(p, korvo_password_salt())
    end
$$;

create or replace function korvo_hash_master_password(p text) returns text
language sql volatile security definer set search_path = public, pg_temp as $$
    select case
        when p is null then null
        when korvo_is_password_hash(p) then p
        else crypt(korvo_master_text(p), korvo_password_salt())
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

-- Failed password checks. Counted per client address (scope 'addr', subject the address), per id
-- and address pair (scope 'pair', subject id '@' address) and per id (scope 'id'; ids are 'm:'
-- member, 'x:' master of a member, 'u:' member ':' user). The rule (README, "Logins and member
-- roles on the servers"):
--   pair  10 failures in a row lock that id from that address for 15 minutes; slowed (one
--         second a check) from the 3rd; a right password from there clears it
--   addr  100 failures within an hour, whatever the ids, lock the address for 15 minutes against
--         every id it has not signed in before (korvo_signin_known, 90 days); slowed from the
--         20th; lookups that tell ids apart count here too
--   id    50 failures within an hour, from whatever addresses, lock the id for an hour against
--         every address that has not signed it in before; an address that did passes with the
--         right password, so a stranger cannot lock a member out
-- Every wrong password that is answered is counted and slowed, also from an address that passes
-- a lock. A check that a lock stops answers without regard to the password and counts nothing.
-- A right password clears only its own pair. The count is written by a session of its own (the
-- server's own session, korvo_xfer_self) and committed before the answer is given, so a caller
-- that rolls its transaction back (or a sub-transaction of it) keeps the count all the same.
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
alter table korvo_signin_try add column if not exists first_at timestamptz;
revoke all on korvo_signin_try from public;

-- Addresses an id was signed in from with the right password, and when last. On the central
-- server also the addresses its members' clients renew their session logins from.
create table if not exists korvo_signin_known (
    subject  text not null,
    addr     text not null,
    last_ok  timestamptz not null,
    primary key (subject, addr)
);
revoke all on korvo_signin_known from public;

-- When a lock opens, as the client shows it (server clock, Asia/Seoul).
create or replace function korvo_signin_time(p_at timestamptz) returns text
language sql stable set search_path = public, pg_temp as $$
    select to_char(p_at at time zone 'Asia/Seoul', 'YYYY-MM-DD HH24:MI')
$$;

-- Whether address p_addr signed id p_subject in with the right password since p_since.
create or replace function korvo_signin_is_known(p_subject text, p_addr text,
                                                 p_since timestamptz) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select exists (select 1 from korvo_signin_known k
                    where k.subject = p_subject and k.addr = p_addr and k.last_ok > p_since)
$$;
comment on function korvo_signin_is_known(text, text, timestamptz) is
    'server only: part of the counted check';

-- Notes that address p_addr signed id p_subject in now; a note younger than a day stays as it
-- is, so that sign-ins at once do not queue on one row.
create or replace function korvo_signin_note_known(p_subject text, p_addr text,
                                                   p_now timestamptz) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if not korvo_signin_is_known(p_subject, p_addr, p_now - interval '1 day') then
        insert into korvo_signin_known as k (subject, addr, last_ok)
        values (p_subject, p_addr, p_now)
        on conflict (subject, addr) do update set last_ok = excluded.last_ok;
    end if;
end $$;
comment on function korvo_signin_note_known(text, text, timestamptz) is
    'server only: part of the counted check';

-- The end of the lock that stops a check of id p_subject (NULL: a lookup) from address p_addr:
-- the pair's lock, and the address's unless the address signed the id in before (p_known).
-- NULL when none does.
create or replace function korvo_signin_addr_lock(p_subject text, p_addr text, p_known boolean,
                                                  p_now timestamptz) returns timestamptz
language sql stable security definer set search_path = public, pg_temp as $$
    select max(t.locked_until) from korvo_signin_try t
     where t.locked_until > p_now
       and ((t.scope = 'addr' and t.subject = p_addr and not coalesce(p_known, false))
            or (t.scope = 'pair' and t.subject = p_subject || '@' || p_addr))
$$;
comment on function korvo_signin_addr_lock(text, text, boolean, timestamptz) is
    'server only: part of the counted check';

-- One more failure of a scope's subject: the count restarts when its window has passed or its
-- lock has ended; the p_limit-th failure locks it for p_lock. A failure during a live lock is
-- added to the count and neither ends nor extends the lock. Answers the count: above p_limit
-- when the subject was locked already.
create or replace function korvo_signin_bump(p_scope text, p_subject text, p_limit integer,
                                             p_window interval, p_lock interval,
                                             p_now timestamptz) returns integer
language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_failures integer;
    v_until timestamptz;
begin
    insert into korvo_signin_try as t (scope, subject, failures, first_at)
    values (p_scope, p_subject, 1, p_now)
    on conflict (scope, subject) do update
        set failures = case when t.locked_until > p_now then greatest(t.failures, p_limit) + 1
                            when t.locked_until is not null or t.first_at is null
                                 or t.first_at < p_now - p_window then 1
                            else t.failures + 1 end,
            first_at = case when t.locked_until > p_now then t.first_at
                            when t.locked_until is not null or t.first_at is null
                                 or t.first_at < p_now - p_window then p_now
                            else t.first_at end,
            locked_until = case when t.locked_until > p_now then t.locked_until end
    returning failures, locked_until into v_failures, v_until;
    if v_failures >= p_limit and v_until is null then
        update korvo_signin_try set locked_until = p_now + p_lock
         where scope = p_scope and subject = p_subject;
    end if;
    return v_failures;
end $$;
comment on function korvo_signin_bump(text, text, integer, interval, interval, timestamptz) is
    'server only: part of the counted check';

-- The count itself, run in a transaction of its own (korvo_signin_count calls it in the
-- server's own session). p_subject NULL is a lookup: only the address counts, p_fits says
-- whether the lookup found something. Answers state 'ok', 'wrong', 'addr_locked' or
-- 'id_locked' (with opens: when the lock ends) and slow (the caller waits before answering).
create or replace function korvo_peer_signin_count(p_subject text, p_fits boolean, p_addr text,
                                                   out state text, out opens text,
                                                   out slow boolean)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_now timestamptz := clock_timestamp();
    v_addr text := coalesce(nullif(p_addr, ''), 'local');
    v_pair text := p_subject || '@' || v_addr;
    v_known boolean := p_subject is not null
                       and korvo_signin_is_known(p_subject, v_addr, v_now - interval '90 days');
    v_until timestamptz;
    v_addr_n integer;
    v_pair_n integer := 0;
begin
    slow := false;
    -- A lock that ended is forgotten; now and then rows long idle go too.
    if random() < 0.01 then
        delete from korvo_signin_try
         where coalesce(locked_until, first_at, '-infinity') < v_now - interval '1 day';
        delete from korvo_signin_known where last_ok < v_now - interval '90 days';
    end if;
    v_until := korvo_signin_addr_lock(p_subject, v_addr, v_known, v_now);
    if v_until is null and p_subject is not null and not v_known then
        select t.locked_until into v_until from korvo_signin_try t
         where t.scope = 'id' and t.subject = p_subject and t.locked_until > v_now;
        if v_until is not null then
            -- The password is not looked at: the answer tells nothing, so nothing is counted.
            state := 'id_locked';
            opens := korvo_signin_time(v_until);
            return;
        end if;
    end if;
    if v_until is not null then
        state := 'addr_locked';
        opens := korvo_signin_time(v_until);
        return;
    end if;
    if p_fits then
        if p_subject is not null then
            delete from korvo_signin_try where scope = 'pair' and subject = v_pair;
            perform korvo_signin_note_known(p_subject, v_addr, v_now);
        end if;
        state := 'ok';
        return;
    end if;
    -- A wrong password (or a lookup that found nothing), also from an address that passes the
    -- id's or the address's lock: counted and slowed. A lock that another check set since the
    -- above was read answers as locked.
    v_addr_n := korvo_signin_bump('addr', v_addr, 100, interval '1 hour', interval '15 minutes',
                                  v_now);
    if p_subject is not null then
        v_pair_n := korvo_signin_bump('pair', v_pair, 10, interval '1 day',
                                      interval '15 minutes', v_now);
        perform korvo_signin_bump('id', p_subject, 50, interval '1 hour', interval '1 hour',
                                  v_now);
    end if;
    slow := v_addr_n >= 20 or v_pair_n >= 3;
    if v_pair_n > 10 or (v_addr_n > 100 and not v_known) then
        state := 'addr_locked';
        opens := korvo_signin_time(korvo_signin_addr_lock(p_subject, v_addr, v_known, v_now));
        return;
    end if;
    state := 'wrong';
end $$;

-- This server's own address as the clients reach it; NULL on a local socket.
create or replace function korvo_own_address() returns text
language sql stable set search_path = public, pg_temp as $$
    select host(inet_server_addr())
$$;
comment on function korvo_own_address() is 'server only: the server''s address';

-- Counts a check. A right password that no lock stops and that has nothing to clear or note
-- (its address signed the id in within the day, no failures of the pair) writes nothing and is
-- answered here. Every other check is counted in the server's own session (korvo_xfer_self),
-- committed before the answer whatever the caller's transaction does afterwards; that session
-- ends with the count, so the caller's connection keeps no second backend.
-- A caller's transaction that reads an older snapshot than the statement's always counts
-- there, so that it never reads a lock as open that is closed.
create or replace function korvo_signin_count(p_subject text, p_fits boolean, p_addr inet,
                                              out state text, out opens text, out slow boolean)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_now timestamptz := clock_timestamp();
    v_addr text := coalesce(host(p_addr), 'local');
begin
    slow := false;
    if p_fits and current_setting('transaction_isolation') = 'read committed'
       and (p_subject is null
            or (korvo_signin_is_known(p_subject, v_addr, v_now - interval '1 day')
                and not exists (select 1 from korvo_signin_try t
                                 where t.scope = 'pair' and t.subject = p_subject || '@' || v_addr)))
       and korvo_signin_addr_lock(p_subject, v_addr, p_subject is not null, v_now) is null then
        state := 'ok';
        return;
    end if;
    begin
        select t.state, t.opens, t.slow into state, opens, slow
          from dblink(korvo_xfer_self(),
                      format('select * from korvo_peer_signin_count(%L, %L, %L)',
                             p_subject, p_fits, v_addr))
               as t(state text, opens text, slow boolean);
    exception when connection_exception then
        perform korvo_self_failed(sqlerrm);   -- the own pool full or not there: this server's fault
    end;
end $$;
comment on function korvo_signin_count(text, boolean, inet) is
    'server only: part of the counted check';

-- The one counted password check. p_fits says whether the typed password fits (worked out by
-- the caller with the same cost for a known and an unknown id). Answers state 'ok', 'wrong',
-- 'addr_locked' or 'id_locked' (with opens: when the lock ends). A slowed caller waits after
-- the count, holding no counter row.
create or replace function korvo_signin_check(p_subject text, p_fits boolean, p_addr inet,
                                              out state text, out opens text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_slow boolean;
begin
    select c.state, c.opens, c.slow into state, opens, v_slow
      from korvo_signin_count(p_subject, p_fits, p_addr) c;
    if v_slow then
        perform pg_sleep(1);
    end if;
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
    perform crypt(coalesce(p_typed, ''), korvo_password_salt());
    return false;
end $$;
comment on function korvo_signin_fits(text, text) is 'server only: part of the counted check';

-- How long a session login lives without a renewal, how many live ones a member may hold on a
-- server (a sign-in beyond that ends the oldest idle ones, or is refused; korvo_session_trim)
-- and how many connections each may hold on a server. The client holds one on its member's
-- server and up to three on the central server at once (the sign-in's or a notice's, a
-- lookup's, a window's or a message's); four fit it with one to spare for a connection that is
-- opened again while the server has not yet ended the lost one. A member holds at most the
-- product of the two on a server.
create or replace function korvo_session_life() returns interval
language sql immutable as $$ select interval '12 hours' $$;
create or replace function korvo_session_cap() returns integer
language sql immutable as $$ select 30 $$;
create or replace function korvo_session_connections() returns integer
language sql immutable as $$ select 4 $$;

-- Whether a session login was renewed (its client connected with it) since it was made: one
-- that was not has not connected yet, or never will, and is not ended as idle.
alter table korvo_session_login add column if not exists renewed boolean not null default false;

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

-- Ends session logins of member p_mid on this server at once: they expire, take no new
-- connection, and their connections are ended (but the caller's and the one of p_keep, the
-- backend a session of the server's own works for). The roles go at a later cleanup.
drop function if exists korvo_session_end(text, text[]);
create or replace function korvo_session_end(p_mid text, p_roles text[],
                                             p_keep integer default null) returns integer
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    r record;
    v_done integer := 0;
begin
    for r in select s.rolname from korvo_session_login s
              where s.member_id = p_mid and s.rolname = any(coalesce(p_roles, '{}'))
                and s.rolname ~ '^kss_[0-9a-f]{24}$'
    loop
        update korvo_session_login set expires_at = '-infinity' where rolname = r.rolname;
        execute format('alter role %I nologin valid until %L', r.rolname, '-infinity');
        perform pg_terminate_backend(a.pid, 2000) from pg_stat_activity a
          where a.usename = r.rolname and a.pid <> pg_backend_pid()
            and a.pid is distinct from p_keep;
        v_done := v_done + 1;
    end loop;
    return v_done;
end $$;
comment on function korvo_session_end(text, text[], integer) is 'server only: ends session logins';

-- The far end of korvo_session_end_central: the same logins on this (the central) server.
create or replace function korvo_peer_sessions_end(p_mid text, p_roles text[]) returns integer
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_session_end(p_mid, p_roles)
$$;

-- Ends the same session logins on the central server, at once: ending a login is never undone
-- (a change rolled back after it leaves those logins ended, and their users sign in again).
create or replace function korvo_session_end_central(p_mid text, p_roles text[]) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_central text := korvo_central_address();
    v_detail text;
begin
    if cardinality(p_roles) > 0 and v_central <> ''
       and v_central is distinct from korvo_own_address() then
        begin
            perform * from dblink(korvo_link(v_central),
                                  format('select korvo_peer_sessions_end(%L, %L::text[])',
                                         p_mid, p_roles))
                     as t(ended integer);
            -- The link ended with its statement: so does the place it took.
            perform korvo_link_give(v_central);
        exception when connection_exception then
            perform korvo_link_give(v_central);
            get stacked diagnostics v_detail = pg_exception_detail;
            perform korvo_link_failed(v_central, 'central', sqlerrm, v_detail);
        end;
    end if;
end $$;
comment on function korvo_session_end_central(text, text[]) is
    'server only: ends session logins on the central server';

-- Ends the live session logins of member p_mid (of its user p_puid only, when given) but the
-- caller's own, here and on the central server. A password change calls it: the logins that
-- password opened end with it.
create or replace function korvo_session_end_all(p_mid text, p_puid text) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_roles text[];
begin
    select coalesce(array_agg(s.rolname), '{}') into v_roles from korvo_session_login s
     where s.member_id = p_mid and s.rolname <> session_user::text
       and s.expires_at > clock_timestamp() and (p_puid is null or s.puid = p_puid);
    perform korvo_session_end(p_mid, v_roles);
    perform korvo_session_end_central(p_mid, v_roles);
end $$;
comment on function korvo_session_end_all(text, text) is
    'server only: ends the session logins a password opened';

-- Ends the caller's own session login (only one no user or master has signed in with yet,
-- unless p_any), here and on the central server. Ended by the server's own session, so it is
-- committed whatever the caller's transaction does afterwards; the caller's connection stays
-- to give its answer, as no member.
create or replace function korvo_session_end_own(p_any boolean) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_role text := session_user::text;
    v_mid text;
begin
    select s.member_id into v_mid from korvo_session_login s
     where s.rolname = v_role and (p_any or s.puid is null)
       and s.expires_at > clock_timestamp();
    if v_mid is null then
        return;
    end if;
    begin
        if korvo_own_address() is null then
            raise exception 'on the local socket';
        end if;
        -- A row the caller's own open transaction holds is not waited for without end. The
        -- session ends with the statement, its transaction with it when that failed.
        perform dblink_exec(korvo_xfer_self(), format(
            'begin; set local lock_timeout = ''5s''; select korvo_session_end(%L, array[%L], %s); commit',
            v_mid, v_role, pg_backend_pid()));
    exception when others then
        perform korvo_session_end(v_mid, array[v_role]);
    end;
    perform korvo_session_end_central(v_mid, array[v_role]);
end $$;
comment on function korvo_session_end_own(boolean) is 'server only: ends the caller''s login';

-- Ends the caller's own session login when its sign-in failed: a login no user or master has
-- signed in with yet, whose user or master password was refused. Every attempt starts again
-- at the gate, so the login is of no further use; left alive, it would stay usable until it
-- expires. A login whose user signed in keeps living through a wrong password typed later (a
-- window's check of a password).
create or replace function korvo_session_end_failed() returns void
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_session_end_own(false)
$$;
comment on function korvo_session_end_failed() is 'server only: ends a failed sign-in''s login';

-- The client ends its own session login, here and on the central server: a sign-in attempt
-- that does not end signed in (a refusal, a declined question, a step that failed) calls it
-- before it starts again at the gate.
create or replace function korvo_session_close() returns void
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_session_end_own(true)
$$;

-- Makes the role of a session login (valid until p_until) and notes the member it acts for;
-- a login of that member that exists already only gets the new expiry.
create or replace function korvo_session_make(p_role text, p_mid text, p_secret text,
                                              p_until timestamptz) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_row korvo_session_login;
begin
    if p_role !~ '^kss_[0-9a-f]{24}$' then
        raise exception 'korvo_session_make: "%" is not a session login', p_role;
    end if;
    select * into v_row from korvo_session_login where rolname = p_role for update;
    if found then
        if v_row.member_id is distinct from p_mid or v_row.expires_at <= clock_timestamp() then
            raise exception 'korvo_session_make: session login % has ended', p_role;
        end if;
        -- The limit and the timeouts again, for a login made before they were set.
        execute format('alter role %I connection limit %s valid until %L',
                       p_role, korvo_session_connections(), p_until);
        execute format('alter role %I set lock_timeout = %L', p_role, korvo_client_lock_timeout());
        execute format('alter role %I set idle_in_transaction_session_timeout = %L', p_role,
                       korvo_client_idle_timeout());
        update korvo_session_login set expires_at = p_until, renewed = true
         where rolname = p_role;
        return;
    end if;
    execute format('create role %I login nosuperuser nocreatedb nocreaterole nobypassrls '
                   'inherit connection limit %s password %L valid until %L in role korvo_member '
                   -- The server's own session may end what this login left prepared (it takes
                   -- the login's role for that only: it inherits no right of it).
                   'role korvo_self',
                   p_role, korvo_session_connections(), p_secret, p_until);
    execute format('alter role %I set lock_timeout = %L', p_role, korvo_client_lock_timeout());
    execute format('alter role %I set idle_in_transaction_session_timeout = %L', p_role,
                   korvo_client_idle_timeout());
    insert into korvo_session_login (rolname, member_id, expires_at)
    values (p_role, p_mid, p_until);
end $$;
comment on function korvo_session_make(text, text, text, timestamptz) is
    'server only: makes a session login';

-- How long a login no user signed in on may stay without a connection before the member's
-- next sign-in ends it: a client keeps its connection from the member check to the end of the
-- attempt, so such a login is one whose client was cut (or never connected) in between.
create or replace function korvo_session_unused_life() returns interval
language sql immutable as $$ select interval '10 minutes' $$;
comment on function korvo_session_unused_life() is 'server only: part of the sign-in';

-- Keeps member p_mid below its cap of live session logins on this server before one more is
-- made. Logins no user signed in on, without a connection and not renewed for
-- korvo_session_unused_life(), end; then, while the member is at its cap, the oldest idle ones
-- (renewed once, without a connection now). A login in use, or one just issued whose client
-- has not connected yet, is never ended here: when only such logins are left at the cap, the
-- sign-in is refused (full), so a client is never told its right password is wrong.
-- Sign-ins of one member run side by side: each ends only logins that no other is ending at
-- that moment (it takes the next oldest instead), and none waits for another. Logins that
-- sign-ins at once are making are not seen by each other, so for that moment the member may
-- hold as many more than its cap as sign-ins ran together; the next sign-ins trim or are
-- refused. Answers the ended, and whether the member is still at its cap.
drop function if exists korvo_session_trim(text);
create or replace function korvo_session_trim(p_mid text, out ended text[], out at_cap boolean)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_roles text[] := '{}';
    v_unused text[];
    v_over integer;
    r record;
begin
    select coalesce(array_agg(s.rolname), '{}') into v_unused from korvo_session_login s
     where s.member_id = p_mid and s.puid is null and s.expires_at > clock_timestamp()
       and s.expires_at < clock_timestamp() + korvo_session_life() - korvo_session_unused_life()
       and not exists (select 1 from pg_stat_activity a where a.usename = s.rolname);
    select count(*) - (korvo_session_cap() - 1) into v_over from korvo_session_login s
     where s.member_id = p_mid and s.expires_at > clock_timestamp()
       and s.rolname <> all(v_unused);
    for r in select s.rolname, s.rolname = any(v_unused) as unused from korvo_session_login s
              where s.member_id = p_mid and s.expires_at > clock_timestamp()
                and (s.rolname = any(v_unused)
                     or (s.renewed
                         and not exists (select 1 from pg_stat_activity a
                                          where a.usename = s.rolname)))
              order by s.rolname = any(v_unused) desc, s.expires_at
    loop
        exit when not r.unused and v_over <= 0;
        perform 1 from korvo_session_login s
          where s.rolname = r.rolname and s.expires_at > clock_timestamp()
            for update skip locked;
        if found then
            v_roles := v_roles || r.rolname;
            if not r.unused then
                v_over := v_over - 1;
            end if;
        end if;
    end loop;
    if cardinality(v_roles) > 0 then
        perform korvo_session_end(p_mid, v_roles);
    end if;
    ended := v_roles;
    at_cap := v_over > 0;
end $$;
comment on function korvo_session_trim(text) is 'server only: the cap of session logins';

-- Issues a session login for member p_mid on this server. The client keeps the answer in
-- memory and, signed in with it, makes its copy on the central server (korvo_session_renew),
-- so a sign-in that is rolled back leaves no login anywhere. Answers no login while the member
-- is at its cap with logins in use (korvo_session_trim).
create or replace function korvo_session_issue(p_mid text, out login text, out password text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_trim record;
begin
    perform korvo_session_cleanup();
    select * into v_trim from korvo_session_trim(p_mid);
    perform korvo_session_end_central(p_mid, v_trim.ended);
    if v_trim.at_cap then
        return;
    end if;
    login := 'kss_' || encode(gen_random_bytes(12), 'hex');
    password := encode(gen_random_bytes(24), 'hex');
    perform korvo_session_make(login, p_mid, password,
                               clock_timestamp() + korvo_session_life());
    -- Trial stop (korvo_xfer_hook): the login made, the sign-in's transaction still open.
    perform korvo_xfer_hook('session_made');
end $$;
comment on function korvo_session_issue(text) is 'server only: issues a session login';

-- The central end of korvo_session_renew: the same session login, with the password's SCRAM
-- verifier (never the password), made or given the new expiry; p_addr is the client's address.
drop function if exists korvo_peer_session_open(text, text, text, timestamptz);
create or replace function korvo_peer_session_open(p_role text, p_mid text, p_verifier text,
                                                   p_until timestamptz, p_addr text default null)
returns boolean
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
    -- The client's address signed the member in: the gate's lookup of the member passes this
    -- address's lock here (korvo_signin_lookup).
    if coalesce(p_addr, '') <> '' then
        perform korvo_signin_note_known('m:' || p_mid, p_addr, clock_timestamp());
    end if;
    return true;
end $$;

-- A live session login extends its own expiry (by the session's life from now) here and, from
-- the member's own server, on the central server, where it is made on the first call after
-- the sign-in. The client calls it right after signing in and then before every expiry.
-- Answers the new expiry.
create or replace function korvo_session_renew() returns timestamptz
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_until timestamptz := clock_timestamp() + korvo_session_life();
    v_central text := korvo_central_address();
    v_detail text;
    v_verifier text;
begin
    if v_mid is null then
        raise exception '접속이 끝났습니다. 다시 로그인해 주십시오.' using errcode = '28000';
    end if;
    perform korvo_session_make(session_user::text, v_mid, null, v_until);
    if v_central <> '' and v_central is distinct from korvo_own_address() then
        select rolpassword into v_verifier from pg_authid where rolname = session_user::text;
        begin
            perform * from dblink(korvo_link(v_central),
                                  format('select korvo_peer_session_open(%L, %L, %L, %L, %L)',
                                         session_user::text, v_mid, v_verifier, v_until,
                                         host(inet_client_addr())))
                     as t(done boolean);
            -- The link ended with its statement: so does the place it took.
            perform korvo_link_give(v_central);
        exception when connection_exception then
            perform korvo_link_give(v_central);
            get stacked diagnostics v_detail = pg_exception_detail;
            perform korvo_link_failed(v_central, 'central', sqlerrm, v_detail);
        end;
    end if;
    return v_until;
end $$;

-- Whether a member whose own server is p_server is this server's: on the central server only
-- those whose server maps to its own address (or that name none); every member a member
-- server holds is its own.
create or replace function korvo_member_is_own(p_server text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select korvo_central_address() is distinct from korvo_own_address()
        or coalesce(p_server, '') = ''
        or exists (select 1 from serverinfo i
                    where i.appdomain = p_server and i.dbaddress = korvo_own_address())
$$;
comment on function korvo_member_is_own(text) is 'server only: part of the sign-in';

-- The member password check with its session login. p_addr is the client's address.
create or replace function korvo_member_signin(p_mid text, p_pw text, p_addr inet,
                                               out state text, out login text,
                                               out password text, out opens text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_stored text;
    v_fits boolean;
begin
    -- The central server keeps a copy of every member; it answers only for its own members,
    -- so one server (the member's own) counts and answers each member's sign-in.
    select m.mpw into v_stored from member m where m.mid = p_mid and korvo_member_is_own(m.mserver);
    v_fits := korvo_signin_fits(p_pw, v_stored);
    select c.state, c.opens into state, opens
      from korvo_signin_check('m:' || coalesce(p_mid, ''), v_fits, p_addr) c;
    if state = 'ok' then
        select i.login, i.password into login, password from korvo_session_issue(p_mid) i;
        if login is null then
            -- The right password, refused for the member's cap (opens: the cap).
            state := 'full';
            opens := korvo_session_cap()::text;
        end if;
    end if;
end $$;
comment on function korvo_member_signin(text, text, inet) is
    'server only: the gate''s member check, with the address given';

drop function if exists korvo_gate_member_check(text, text);

-- A counted lookup of the gate from the caller's address p_addr: whether p_found may be
-- answered. A lookup that finds nothing counts against the address; while the address is
-- locked nothing is found, but for member p_mid when this address signed it in before (or
-- renewed a session login of it).
drop function if exists korvo_signin_lookup(boolean);
drop function if exists korvo_signin_lookup(boolean, text);
create or replace function korvo_signin_lookup(p_found boolean, p_mid text default null,
                                               p_addr inet default inet_client_addr())
returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_state text;
    v_slow boolean;
begin
    if p_found and p_mid is not null
       and korvo_signin_is_known('m:' || p_mid, coalesce(host(p_addr), 'local'),
                                 clock_timestamp() - interval '90 days') then
        return true;
    end if;
    select c.state, c.slow into v_state, v_slow from korvo_signin_count(null, p_found, p_addr) c;
    if v_slow then
        perform pg_sleep(1);
    end if;
    return v_state = 'ok';
end $$;
comment on function korvo_signin_lookup(boolean, text, inet) is 'server only: the counted lookup';

-- Sign-in steps before a member is known, for the gate login (they read no table for it).
-- The central database's address of an application-server host (base server).
create or replace function korvo_gate_server_address(p_host text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select dbaddress from serverinfo where appdomain = p_host), '')
$$;

-- The server host of a material seller (mchk "0") in the central database; '' when none. A
-- lookup that finds none counts as a failure of the caller's address (and answers '' while the
-- address is locked, but for a member this address signed in before), so ids cannot be told
-- apart in bulk.
drop function if exists korvo_gate_member_server(text);
create or replace function korvo_gate_member_server(p_mid text) returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_server text := coalesce((select mserver from member where mid = p_mid and mchk = '0'), '');
begin
    if not korvo_signin_lookup(v_server <> '', p_mid) then
        return '';
    end if;
    return v_server;
end $$;

-- The member password check on the member's own server, counted per client address and id.
-- state: 'ok' (with login and password: the session login), 'wrong' (an unknown id and a wrong
-- password alike), 'addr_locked' or 'id_locked' (with opens: when the lock ends), 'full' (the
-- right password, but the member holds its cap of session logins in use; opens: the cap).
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
    else
        perform korvo_session_end_failed();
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
    else
        perform korvo_session_end_failed();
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
    -- The logins the old password opened end with it (this session's own stays).
    perform korvo_session_end_all(v_mid, null);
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
