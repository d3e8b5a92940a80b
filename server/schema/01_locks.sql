-- The server's advisory locks. No client login may call pg_advisory_* or pg_try_advisory_*
-- (99_security.sql closes them to PUBLIC), so nobody outside the server's functions can take,
-- try or wait on one of their keys. The functions lock through the helpers below, which run as
-- their owner. A key is a keyed hash (HMAC) of the lock's space and name with a secret of this
-- server that no login but the schema's owner reads (korvo_secret "lock_key"): anyone sees the
-- keys held (pg_locks), but no text a member chooses (a warehouse code, a document key) can be
-- made to land on another member's key, as it could with a plain hash run backwards.
-- Loaded by the superuser into every server's template database; idempotent.

-- The secret, made once per server when its schema is first loaded.
insert into korvo_secret (name, value) values ('lock_key', encode(gen_random_bytes(32), 'hex'))
    on conflict (name) do nothing;

-- The keys of the names p_names (nulls skipped) in space p_space, each once, in their order:
-- the first 64 bits of the HMAC of space and name as one JSON array (so no two pairs of texts
-- make the same message).
create or replace function korvo_lock_keys(p_space text, p_names text[]) returns bigint[]
language plpgsql stable security definer set search_path = pg_catalog, pg_temp as $$
declare
    v_secret text;
begin
    select s.value into v_secret from public.korvo_secret s where s.name = 'lock_key';
    if v_secret is null then
        raise exception 'korvo_lock_keys: this server has no lock secret';
    end if;
    if cardinality(p_names) = 1 then   -- most callers: no query
        if p_names[1] is null then
            return '{}';
        end if;
        return array[('x' || left(encode(public.hmac(jsonb_build_array(p_space, p_names[1])::text,
                                                     v_secret, 'sha256'), 'hex'), 16))
                     ::bit(64)::bigint];
    end if;
    -- Each name hashed once: a unit's many rows often name few groups.
    return array(select distinct ('x' || left(encode(public.hmac(jsonb_build_array(p_space, n)::text,
                                                                 v_secret, 'sha256'), 'hex'), 16))
                                 ::bit(64)::bigint
                   from (select distinct u.n from unnest(p_names) u(n) where u.n is not null) d(n)
                  order by 1);
end $$;
comment on function korvo_lock_keys(text, text[]) is 'server only: keys of advisory locks';

-- The key of lock p_name in space p_space.
create or replace function korvo_lock_key(p_space text, p_name text) returns bigint
language sql stable as $$
    select (public.korvo_lock_keys(p_space, array[p_name]))[1]
$$;
comment on function korvo_lock_key(text, text) is 'server only: key of an advisory lock';

-- Transaction-long locks on the names p_names of space p_space (nulls skipped), exclusive or
-- p_shared, taken in the order of their keys, so that callers taking several never wait on each
-- other in a circle. For the server's functions only: the names may be any member's.
drop function if exists korvo_lock(text, text[]);
drop function if exists korvo_lock_shared(text, text[]);
create or replace function korvo_lock(p_space text, p_names text[], p_shared boolean default false)
returns void
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $$
declare
    k bigint;
begin
    foreach k in array public.korvo_lock_keys(p_space, p_names) loop
        continue when k is null;
        if p_shared then
            perform pg_advisory_xact_lock_shared(k);
        else
            perform pg_advisory_xact_lock(k);
        end if;
    end loop;
end $$;
comment on function korvo_lock(text, text[], boolean) is 'server only: advisory locks';

-- A transaction-long exclusive lock of member p_mid's work p_name (or of the member's whole
-- space) in space p_space. For the server's functions: a member's session locks only its own
-- member's names, sessions that act for no member (the maintenance login, the server's own
-- functions) any member's. Client logins lock through the helpers of the spaces (korvo_meitem_lock
-- and the like), which name the space and take the member from the session.
create or replace function korvo_lock_member(p_space text, p_mid text, p_name text default null)
returns void
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $$
declare
    v_own text := public.korvo_mid();
begin
    if coalesce(p_mid, '') = '' or v_own is distinct from p_mid and v_own is not null then
        raise exception 'permission denied to lock another member''s work'
            using errcode = '42501';
    end if;
    perform pg_advisory_xact_lock(public.korvo_lock_key(p_space,
                                                        jsonb_build_array(p_mid, p_name)::text));
end $$;
comment on function korvo_lock_member(text, text, text) is 'server only: a member''s advisory lock';

-- How long a client login (the gate, session logins) waits for a lock before its statement
-- fails: no lock that another client holds keeps it for long. Set on each such login (role
-- settings are not inherited from the group).
create or replace function korvo_client_lock_timeout() returns text
language sql immutable as $$ select '10s'::text $$;
comment on function korvo_client_lock_timeout() is 'server only: lock timeout of client logins';

-- How long a session login's transaction may stay idle before the server ends the session: no
-- client holds what its transaction took (rows, locks) while it does nothing. The servers'
-- guard module (korvo_guard.client_idle_in_transaction_timeout) refuses a statement that turns
-- it off or makes it longer. Set on each session login, as the gate's is set on the gate.
create or replace function korvo_client_idle_timeout() returns text
language sql immutable as $$ select '30s'::text $$;
comment on function korvo_client_idle_timeout() is
    'server only: idle-in-transaction bound of session logins';
