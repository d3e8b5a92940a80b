-- What the network itself needs: extensions, the central server map and server-to-server links.
-- Loaded by the superuser into every server's template database; every statement is idempotent.

create extension if not exists dblink;
create extension if not exists pgcrypto;

-- Central map of application servers to the addresses of their databases (base server).
create table if not exists serverinfo (
    appdomain varchar(60) primary key,
    dbaddress varchar(60)
);

-- The roles every server knows (cluster-wide; the loading superuser makes them when missing):
--   korvo_member  group of the session logins: every member right is given to it
--   korvo_gate    the client's login before a member is known: calls korvo_gate_* only
--   korvo_peer    the login servers reach each other with: calls korvo_peer_* only
-- No login takes a member password. The gate checks it (counting failures) and issues a session
-- login: a short-lived role in korvo_member with a random name and password, which the client
-- keeps in memory only (20_signin.sql).
do $$ begin
    if not exists (select 1 from pg_roles where rolname = 'korvo_member') then
        create role korvo_member nologin;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'korvo_gate') then
        create role korvo_gate login;
    end if;
    if not exists (select 1 from pg_roles where rolname = 'korvo_peer') then
        create role korvo_peer login;
    end if;
end $$;

-- The session logins of this server: which member each acts for, until when, and who of the
-- member signed in on it (puid: a user id, '*' the master; NULL before that step). Read only
-- by korvo_mid() and the sign-in functions.
create table if not exists korvo_session_login (
    rolname     text primary key,
    member_id   text not null,
    expires_at  timestamptz not null,
    puid        text,
    admin_ok    boolean not null default false
);
revoke all on korvo_session_login from public;

-- The member company of the session: the member its session login was issued for; NULL for
-- every other login. Policies call it as "(select korvo_mid())", so it runs once per statement.
create or replace function korvo_mid() returns text
language sql stable security definer as $$
    select s.member_id from public.korvo_session_login s
     where s.rolname = session_user::text
$$;

-- Server-side secrets: the password of the peer login, the network that peers must lie in and
-- the address of the central database. Only the functions below read it.
create table if not exists korvo_secret (
    name  text primary key,
    value text not null
);
revoke all on korvo_secret from public;

-- Marks of the links (dblink connections) this server session holds, by name: the local
-- transaction a link was opened in (korvo_link_tx), or 'kept' once korvo_link_end kept it at
-- the clean end of a call. Held in a session setting, so a (sub)transaction that rolls back
-- takes back the marks it set.
create or replace function korvo_link_tx() returns text
language sql stable as $$
    select extract(epoch from transaction_timestamp())::text
$$;

create or replace function korvo_link_mark(p_name text, p_mark text) returns void
language sql volatile set search_path = public, pg_temp as $$
    select set_config('korvo.link_marks',
                      (coalesce(nullif(current_setting('korvo.link_marks', true), ''), '{}')::jsonb
                       || jsonb_build_object(p_name, p_mark))::text, false)
$$;
revoke all on function korvo_link_mark(text, text) from public;

-- Ends the link p_name when it is open; never raises.
create or replace function korvo_link_drop(p_name text) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if p_name = any(coalesce(dblink_get_connections(), '{}')) then
        perform dblink_disconnect(p_name);
    end if;
exception when others then
    null;
end $$;
revoke all on function korvo_link_drop(text) from public;

-- Whether the open link p_name may serve the call that asks: it was opened inside the current
-- transaction (an enclosing call holds it) or kept at the clean end of an earlier call, and its
-- far session answers from outside any transaction (a statement that is the first of its
-- transaction starts when that transaction does). Any other open link is stale, left by a call
-- that was cancelled or failed with work open at the far end: it is ended here, never reused,
-- so no far transaction outlives the call that began it. False when p_name is not open.
create or replace function korvo_link_reuse(p_name text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mark text;
    v_idle boolean;
begin
    if not p_name = any(coalesce(dblink_get_connections(), '{}')) then
        return false;
    end if;
    begin
        v_mark := coalesce(nullif(current_setting('korvo.link_marks', true), ''), '{}')::jsonb
                  ->> p_name;
    exception when others then
        v_mark := null;   -- marks the session spoilt: the link is not trusted
    end;
    if v_mark in (korvo_link_tx(), 'kept') then
        begin
            select t.idle into v_idle
              from dblink(p_name, 'select transaction_timestamp() = statement_timestamp()')
                   as t(idle boolean);
        exception when others then
            v_idle := false;
        end;
    end if;
    if v_idle then
        return true;
    end if;
    perform korvo_link_drop(p_name);
    return false;
end $$;
revoke all on function korvo_link_reuse(text) from public;

-- Opens (or reuses) a named dblink connection to the database at p_address, as the peer login,
-- and returns its name. At the peer the link's session is named "korvo_link:" + the pid of the
-- server session that holds it. The address must be one host address (no network, no other
-- words) inside the configured peer network. Only server functions call it, and end the links
-- they opened when they return (korvo_link_end), but one per session login and peer that the
-- login keeps for its next calls. The
-- peer login's connection limit bounds the links a server takes from all others at once; a
-- link refused for that limit waits for a place, up to 10 seconds.
create or replace function korvo_link(p_address text) returns text
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_addr inet;
    v_name text;
    v_secret text;
    v_net text;
    v_ca text;
    v_deadline timestamptz;
    v_detail text;
begin
    if p_address is null then
        raise exception 'korvo_link: no database address given';
    end if;
    begin
        v_addr := trim(p_address)::inet;
    exception when others then
        raise exception 'korvo_link: "%" is not a database address', p_address;
    end;
    if masklen(v_addr) <> (case family(v_addr) when 4 then 32 else 128 end) then
        raise exception 'korvo_link: "%" is not a single host address', p_address;
    end if;
    select value into v_net from korvo_secret where name = 'peer_net';
    if v_net is null or not (v_addr <<= v_net::inet) then
        raise exception 'korvo_link: address % is outside the server network', host(v_addr);
    end if;
    v_name := 'korvo_' || replace(host(v_addr), '.', '_');
    -- One link per peer per server session: one that may serve this call is used again; a
    -- stale or broken one (peer restarted, session ended) is replaced once.
    if korvo_link_reuse(v_name) then
        return v_name;
    end if;
    select value into v_secret from korvo_secret where name = 'peer_password';
    select value into v_ca from korvo_secret where name = 'peer_ca';
    -- Sessions between servers are encrypted, and checked against the network's authority
    -- when one is configured.
    v_deadline := clock_timestamp() + interval '10 seconds';
    loop
        begin
            perform dblink_connect(v_name,
                format('host=%s port=5432 dbname=ubo user=korvo_peer password=%s connect_timeout=5 '
                       || 'application_name=korvo_link:%s %s',
                       host(v_addr), v_secret, pg_backend_pid(),
                       case when coalesce(v_ca, '') = '' then 'sslmode=require'
                            else format('sslmode=verify-full sslrootcert=%s', v_ca) end));
            perform korvo_link_mark(v_name, korvo_link_tx());
            return v_name;
        exception when sqlclient_unable_to_establish_sqlconnection then
            get stacked diagnostics v_detail = pg_exception_detail;
            if coalesce(v_detail, '') || sqlerrm not like '%too many connections for role "korvo_peer"%'
               or clock_timestamp() > v_deadline then
                raise;
            end if;
        end;
        perform pg_sleep(0.05);
    end loop;
end $$;
revoke all on function korvo_link(text) from public;

-- The dblink connections this server session holds now.
create or replace function korvo_links() returns text[]
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce(dblink_get_connections(), '{}')
$$;
revoke all on function korvo_links() from public;

-- Key of the one link to a peer (p_name, a korvo_link name) that a session login may keep
-- beyond its calls: held as a session lock by the connection that keeps it, so that it is
-- given back when that connection ends.
create or replace function korvo_link_keep_key(p_name text) returns bigint
language sql stable set search_path = public, pg_temp as $$
    select ('x' || substr(md5('korvo_keep:' || session_user || ':' || p_name), 1, 15))::bit(60)::bigint
$$;

-- Ends the connections a call opened (p_before: korvo_links() when it began): every server
-- function that opens a link (korvo_link) or the server's own session (korvo_xfer_self) calls
-- it on its way out, so that a call leaves no session of its own behind. On the clean way out
-- (p_keep) one of each kind per session login stays: its first connection to ask keeps its
-- link to each other server and its own session, so that its calls after the first reuse them
-- (a new session costs more than most calls). So a member keeps at most one link per session
-- login at each other server and one own session per login here (30 of each at most); the
-- gate, the peer login and the operators keep none, and nobody keeps a link to this server
-- itself. Kept sessions left idle end after a minute (korvo_xfer_self, the peer login's
-- setting) and are opened again when needed. A call that fails or is cancelled (its handler
-- names query_canceled, which "others" does not catch) passes p_keep false: every link it
-- opened ends, whatever stands open at its far end.
drop function if exists korvo_link_end(text[]);
create or replace function korvo_link_end(p_before text[], p_keep boolean default true)
returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_name text;
    v_member boolean := korvo_mid() is not null;
begin
    for v_name in
        select c from unnest(korvo_links()) c where not c = any(coalesce(p_before, '{}'))
    loop
        if p_keep and v_member and v_name like 'korvo\_%'
           and v_name is distinct from 'korvo_' || replace(korvo_own_address(), '.', '_')
           and pg_try_advisory_lock(korvo_link_keep_key(v_name)) then
            perform korvo_link_mark(v_name, 'kept');
            continue;
        end if;
        perform korvo_link_drop(v_name);
    end loop;
end $$;
revoke all on function korvo_link_end(text[], boolean) from public;

-- The central database's address (the base server's own), as netctl or the operator set it.
create or replace function korvo_central_address() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select value from korvo_secret where name = 'central_address'), '')
$$;
revoke all on function korvo_central_address() from public;
