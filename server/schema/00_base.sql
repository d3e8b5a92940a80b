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
--   korvo_self    the server's own session (korvo_xfer_self): the few server-only steps that
--                 commit apart from the caller's transaction; no superuser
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
    if not exists (select 1 from pg_roles where rolname = 'korvo_self') then
        create role korvo_self login;
    end if;
end $$;

-- The session logins of this server: which member each acts for, until when, and who of the
-- member signed in on it (puid: a user id, '*' the master; NULL before that step). Read only
-- by korvo_session_member_id() and the sign-in functions.
create table if not exists korvo_session_login (
    rolname     text primary key,
    member_id   text not null,
    expires_at  timestamptz not null,
    puid        text,
    admin_ok    boolean not null default false
);
revoke all on korvo_session_login from public;

-- The member company of the session: the member its session login was issued for, while the
-- login has not expired; NULL for every other login. The servers' guard module answers it
-- (server/guard/korvo_guard.c): it reads the row of the session's login (session_user, which
-- no statement of a client changes: SET ROLE changes current_user only) once, and keeps it until
-- a change to this table or to the roles commits. Only the server writes the logins' members,
-- so no client can make itself another member. The row rules compare their member column with
-- it directly: a call costs about what a constant does, the planner uses it as an index's key
-- (evaluated once per scan), and a rule needs no subquery of its own to plan at every statement
-- (nor a function of SQL with its owner's rights, which is planned again at every call).
create or replace function korvo_session_member_id() returns text
language c stable parallel safe as 'korvo_guard', 'korvo_session_member_id';

-- Whatever changes in the logins' table (an expiry renewed, a login ended or removed) reaches
-- the member every session keeps before that session's next statement.
create or replace function korvo_session_login_changed() returns trigger
language c as 'korvo_guard', 'korvo_session_login_changed';
drop trigger if exists korvo_session_login_changed on korvo_session_login;
create trigger korvo_session_login_changed
    after insert or update or delete or truncate on korvo_session_login
    for each statement execute function korvo_session_login_changed();

-- The same for server functions, inlined into the statement that calls it.
create or replace function korvo_mid() returns text
language sql stable parallel safe as $$ select public.korvo_session_member_id() $$;

-- Server-side secrets: the password of the peer login, the network that peers must lie in and
-- the address of the central database. Only the functions below read it.
create table if not exists korvo_secret (
    name  text primary key,
    value text not null
);
revoke all on korvo_secret from public;

-- One value of a libpq connection string, quoted.
create or replace function korvo_conninfo_value(p_value text) returns text
language sql immutable set search_path = public, pg_temp as $$
    select '''' || replace(replace(p_value, '\', '\\'), '''', '\''') || ''''
$$;
revoke all on function korvo_conninfo_value(text) from public;
comment on function korvo_conninfo_value(text) is 'server only: a quoted connection string value';

-- The connection string of entry p_entry of this server's connection pool (PgBouncer beside
-- the server, on a socket only the server's own operating-system user can open). The pool
-- takes that user alone, by the socket's word (peer), so the string holds no password; the
-- entry decides which login the session is at its server. The session is named p_name + ":"
-- + this session's pid.
drop function if exists korvo_pool_conninfo(text, text, text, text);
drop function if exists korvo_link_wait(integer, integer);
-- The same from the pool's settings (korvo_secret's pool_socket, pool_port, pool_user) as read.
create or replace function korvo_pool_conninfo_of(p_pool text, p_port text, p_user text,
                                                  p_entry text, p_name text) returns text
language plpgsql stable set search_path = public, pg_temp as $$
begin
    if coalesce(p_pool, '') = '' or coalesce(p_user, '') = '' then
        raise exception 'no connection pool is configured for this server'
            using errcode = '08001';
    end if;
    return format('host=%s port=%s dbname=%s user=%s application_name=%s connect_timeout=10',
                  korvo_conninfo_value(p_pool), korvo_conninfo_value(coalesce(p_port, '6432')),
                  korvo_conninfo_value(p_entry), korvo_conninfo_value(p_user),
                  korvo_conninfo_value(p_name || ':' || pg_backend_pid()));
end $$;
revoke all on function korvo_pool_conninfo_of(text, text, text, text, text) from public;
comment on function korvo_pool_conninfo_of(text, text, text, text, text) is
    'server only: connection string of the pool';

create or replace function korvo_pool_conninfo(p_entry text, p_name text) returns text
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_pool text;
    v_port text;
    v_user text;
begin
    select value into v_pool from korvo_secret where name = 'pool_socket';
    select value into v_port from korvo_secret where name = 'pool_port';
    select value into v_user from korvo_secret where name = 'pool_user';
    return korvo_pool_conninfo_of(v_pool, v_port, v_user, p_entry, p_name);
end $$;
revoke all on function korvo_pool_conninfo(text, text) from public;
comment on function korvo_pool_conninfo(text, text) is 'server only: connection string of the pool';

-- The connection string of a link to the database at p_address, through this server's pool,
-- whose entry for that peer reaches it as the peer login over TLS checked against the
-- network's authority. Used as dblink's connection string, a link lasts one statement and ends
-- with it, on every path; a call that needs one transaction over several statements connects
-- it by name and ends it before it returns. Nothing is kept beyond a call. The pool bounds
-- what this server opens to each peer, and a caller past that bound waits in the pool's queue.
-- At the peer the link's session is named "korvo_link:" + the pid of the server session that
-- uses it. The address must be one host address (no network, no other words) inside the
-- configured peer network. Only server functions call it, and each gives the place the link
-- took (korvo_link_take) back with korvo_link_give when its link ends, on every path.
create or replace function korvo_link(p_address text) returns text
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_addr inet;
    v_host text;
    v_wait bytea;
    s record;
begin
    if p_address is null then
        raise exception 'korvo_link: no database address given';
    end if;
    v_addr := korvo_link_address(trim(p_address));
    if v_addr is null then
        raise exception 'korvo_link: "%" is not a database address', p_address;
    end if;
    if masklen(v_addr) <> (case family(v_addr) when 4 then 32 else 128 end) then
        raise exception 'korvo_link: "%" is not a single host address', p_address;
    end if;
    -- What a link needs of the server's settings, in one read.
    select max(value) filter (where name = 'peer_net') as net,
           max(value) filter (where name = 'link_share_key') as share_key,
           max(value) filter (where name = 'link_share') as share,
           max(value) filter (where name = 'link_pool') as pool_size,
           max(value) filter (where name = 'link_reserve') as reserve,
           max(value) filter (where name = 'pool_socket') as pool,
           max(value) filter (where name = 'pool_port') as port,
           max(value) filter (where name = 'pool_user') as pool_user
      into s
      from korvo_secret
     where name in ('peer_net', 'link_share_key', 'link_share', 'link_pool', 'link_reserve',
                    'pool_socket', 'pool_port', 'pool_user');
    if s.net is null or not (v_addr <<= s.net::inet) then
        raise exception 'korvo_link: address % is outside the server network', host(v_addr);
    end if;
    v_host := host(v_addr);
    -- The session member's place for that server, for this call (korvo_link_try, and when
    -- all its places are at work korvo_link_take): given back by the call when its link ends
    -- (korvo_link_give), or by the transaction's end. A member's places past its first also
    -- take one of the server's common places (korvo_link_pool() less korvo_link_reserve()).
    v_wait := korvo_link_try(v_host, s.share_key, coalesce(s.share::integer, 6),
                             greatest(coalesce(s.pool_size::integer, 20)
                                      - coalesce(s.reserve::integer, 8), 0));
    if v_wait is not null then
        perform korvo_link_take(v_host, v_wait, coalesce(s.share::integer, 6));
    end if;
    return korvo_pool_conninfo_of(s.pool, s.port, s.pool_user, korvo_pool_entry(v_host),
                                  'korvo_link');
end $$;
revoke all on function korvo_link(text) from public;

-- The links one member may hold at once to one server (its share of the pool's links to that
-- server, PEER_POOL_SIZE in server/netctl.d/pools.sh): one member's many connections leave the
-- others' links free. The gate's sign-ups share one such share.
create or replace function korvo_link_share() returns integer
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select value::integer from korvo_secret where name = 'link_share'), 6)
$$;
comment on function korvo_link_share() is 'server only: links per member and server';

-- A pool's links to one server (PEER_POOL_SIZE in server/netctl.d/pools.sh; a `link_pool` row of
-- korvo_secret names another figure).
create or replace function korvo_link_pool() returns integer
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select value::integer from korvo_secret where name = 'link_pool'), 20)
$$;
revoke all on function korvo_link_pool() from public;
comment on function korvo_link_pool() is 'server only: links of a pool to one server';

-- The reserve of a pool's links to one server that no number of members at their full share
-- can take: a member's first place is its own, and each further place also takes one of the
-- server's common places, of which there are korvo_link_pool() less this reserve. Eight of
-- twenty: six members at their full share hold 6 + 12 links and leave room for the first links
-- of two more (a reserve of six would leave a seventh member none). A `link_reserve` row of
-- korvo_secret names another figure.
create or replace function korvo_link_reserve() returns integer
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select value::integer from korvo_secret where name = 'link_reserve'), 8)
$$;
revoke all on function korvo_link_reserve() from public;
comment on function korvo_link_reserve() is 'server only: links of a pool kept from members'' further places';

-- The key of the share's locks: a secret of this server's own, readable by no login but the
-- server's functions, so that nobody can work out the lock of another member's share.
insert into korvo_secret(name, value) values ('link_share_key', encode(gen_random_bytes(32), 'hex'))
on conflict (name) do nothing;

drop function if exists korvo_link_take(text, boolean);
drop function if exists korvo_link_take(text);
drop function if exists korvo_link_take(text, text, integer);
drop function if exists korvo_link_again(text);
drop function if exists korvo_link_wait(integer, integer, boolean);
drop function if exists korvo_link_places(text);
drop function if exists korvo_link_held(integer, integer);

-- The account of the places the session holds is the guard module's, in the backend (what no
-- client can set). korvo_link_try takes the session member's place for a call's link to a
-- server (or counts the call on the place an outer call holds); korvo_link_hold takes a given
-- place (its lock: the key's first eight bytes); korvo_link_give ends a call's hold and gives the
-- place back with the last one. The transaction's end gives back what is still held.
--
-- korvo_link_try(host, secret, share): one of the session member's `share` places
-- (korvo_link_share(); secret: the key of the share's locks) for a call's link to the server at
-- host (an address), before the link is opened; korvo_link reads both with its other settings.
-- A call inside another that holds a place for that server keeps that place and takes none. The
-- places are tried in turn, each key made when it is tried (the first is nearly always free).
-- A place is a lock of the two-number kind, keyed by the secret: none of the server's other
-- locks (one-number keys) and no text a member chooses can meet it. Sessions that act for no
-- member and are not the gate (the operators', the server's own) take none. NULL when the call
-- holds a place or needs none; else the key of the place to wait for (korvo_link_take).
-- p_common: the server's common places (korvo_link_pool() less korvo_link_reserve()): each of
-- the member's places past its first also takes one of them, none waited for; with none free no
-- further place is taken, and the place to wait for is the member's first.
drop function if exists korvo_link_try(text, text, integer);
create or replace function korvo_link_try(p_host text, p_secret text, p_share integer,
                                          p_common integer)
returns bytea
language c volatile as 'korvo_guard', 'korvo_link_try';
revoke all on function korvo_link_try(text, text, integer, integer) from public;
comment on function korvo_link_try(text, text, integer, integer) is
    'server only: a place of the member''s share of links, when one is free';

create or replace function korvo_link_address(p_text text) returns inet
language c immutable strict as 'korvo_guard', 'korvo_link_address';
revoke all on function korvo_link_address(text) from public;
comment on function korvo_link_address(text) is 'server only: an address read without a failure';

create or replace function korvo_link_hold(p_host text, p_key bytea, p_wait boolean)
returns boolean
language c volatile strict as 'korvo_guard', 'korvo_link_hold';
revoke all on function korvo_link_hold(text, bytea, boolean) from public;
comment on function korvo_link_hold(text, bytea, boolean) is 'server only: a place of a share taken';

-- Gives back the place a call took (korvo_link, korvo_link_call) for the server at p_address
-- when its link ends; a call inside another to the same server leaves the outer call's place
-- held. Nothing when the session holds none. Never raises.
create or replace function korvo_link_give(p_address text) returns void
language c volatile strict as 'korvo_guard', 'korvo_link_give';
revoke all on function korvo_link_give(text) from public;
comment on function korvo_link_give(text) is 'server only: a place of a share given back';

-- Waits for the share's place p_key at most as long as a caller waits in the pool's queue.
create or replace function korvo_link_wait(p_host text, p_key bytea) returns void
language plpgsql volatile set lock_timeout = '5s' set search_path = public, pg_temp as $$
begin
    perform korvo_link_hold(p_host, p_key, true);
end $$;
revoke all on function korvo_link_wait(text, bytea) from public;
comment on function korvo_link_wait(text, bytea) is 'server only: a wait for a place of a share';

-- With every place of the member held by its other sessions (korvo_link_try found none free),
-- the caller waits for the place p_key, holding no link meanwhile (so it keeps no other member
-- waiting), at most as long as the pool's queue would keep it; then it is refused as a busy
-- network (KV009). The call gives the place back when its link ends (korvo_link_give); the
-- transaction's end gives it back on every other path (error, cancel, the session's end too).
create or replace function korvo_link_take(p_host text, p_key bytea, p_share integer)
returns void
language plpgsql volatile as $$
begin
    begin
        perform korvo_link_wait(p_host, p_key);
        return;
    exception when lock_not_available then
        null;
    end;
    raise exception 'korvo_busy' using errcode = 'KV009',
        detail = format('the %s links of this member to %s are all at work', p_share, p_host);
end $$;
revoke all on function korvo_link_take(text, bytea, integer) from public;
comment on function korvo_link_take(text, bytea, integer) is
    'server only: a wait for a place of the member''s share of links';

-- The connection string of a link (korvo_link) for a call that spans several statements over
-- it; the call gives its place back when the link ends (korvo_link_give). Inlined into the
-- calling statement.
create or replace function korvo_link_call(p_address text) returns text
language sql volatile as $$
    select public.korvo_link(p_address)
$$;
revoke all on function korvo_link_call(text) from public;
comment on function korvo_link_call(text) is 'server only: a link whose place its call gives back';

-- The name of the pool's entry for the server at p_host (an address): "korvo_" and the address
-- with its dots and colons as underscores (netctl writes the pool's entries by the same rule).
create or replace function korvo_pool_entry(p_host text) returns text
language sql immutable set search_path = public, pg_temp as $$
    select 'korvo_' || translate(p_host, '.:', '__')
$$;
revoke all on function korvo_pool_entry(text) from public;
comment on function korvo_pool_entry(text) is 'server only: the pool entry of a server';

-- Whether a link to p_address failed (p_message) because the network is busy: it waited in
-- the pool's queue until its wait ended (query_wait_timeout) while the pool's connections to
-- that server were at work. A pool that waited for a server it cannot reach holds none at
-- work: that server cannot be reached, which the caller says as before. The pool's list of its
-- server connections (its console's SHOW SERVERS) is read by its first columns, which every
-- release of the pool keeps in place (type, user, database, state); releases add columns after
-- them, so the list's width is found by trying. A pool whose list cannot be read at all is
-- taken at the word of its message (busy).
create or replace function korvo_pool_busy(p_address text, p_message text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_entry text;
    v_active integer;
    v_width integer;
begin
    if coalesce(p_message, '') not like '%query_wait_timeout%' then
        return false;
    end if;
    v_entry := korvo_pool_entry(host(trim(p_address)::inet));
    perform korvo_link_drop('korvo_pool');
    perform dblink_connect('korvo_pool', korvo_pool_conninfo('pgbouncer', 'korvo_pool'));
    foreach v_width in array array[17, 18, 19, 20, 16, 15, 14, 13, 12]
                              || array(select generate_series(21, 48)) loop
        begin
            execute format('select count(*) from dblink(''korvo_pool'', ''show servers'') as s(%s) '
                           || 'where s.c3 = $1 and s.c4 like ''active%%''',
                           (select string_agg(format('c%s text', i), ', ')
                              from generate_series(1, v_width) i))
               into v_active using v_entry;
            exit;
        exception when datatype_mismatch then
            null;   -- another width
        end;
    end loop;
    perform korvo_link_drop('korvo_pool');
    return coalesce(v_active, 1) > 0;
exception when others then
    perform korvo_link_drop('korvo_pool');
    return true;   -- the pool's account cannot be read: its own word (a wait ended) stands
end $$;
revoke all on function korvo_pool_busy(text, text) from public;
comment on function korvo_pool_busy(text, text) is
    'server only: whether a link failed for the network being busy';

-- Ends the named link p_name (a dblink connection a call holds over several statements) when it
-- is open; never raises. After a cancel its far session may still run or hold work open, so
-- the link is ended rather than sent a rollback.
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

-- The central database's address (the base server's own), as netctl or the operator set it.
create or replace function korvo_central_address() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select value from korvo_secret where name = 'central_address'), '')
$$;
revoke all on function korvo_central_address() from public;
