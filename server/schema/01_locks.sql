-- The server's advisory locks. No client login may call pg_advisory_* or pg_try_advisory_*
-- (99_security.sql closes them to PUBLIC), so nobody outside the server's functions can take,
-- try or wait on one of their keys. The functions lock through the helpers below, which run as
-- their owner. A key is one text, "space:name", hashed to one bigint.
-- Loaded by the superuser into every server's template database; idempotent.

-- The key of lock p_name in space p_space (inlined where it is called).
create or replace function korvo_lock_key(p_space text, p_name text) returns bigint
language sql immutable as $$
    select hashtextextended(p_space || ':' || p_name, 0)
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
    v_keys bigint[];
    k bigint;
begin
    if cardinality(p_names) = 1 then
        v_keys := array[public.korvo_lock_key(p_space, p_names[1])];   -- most callers: no query
    else
        v_keys := array(select distinct public.korvo_lock_key(p_space, n)
                          from unnest(p_names) n order by 1);
    end if;
    foreach k in array v_keys loop
        continue when k is null;
        if p_shared then
            perform pg_advisory_xact_lock_shared(k);
        else
            perform pg_advisory_xact_lock(k);
        end if;
    end loop;
end $$;
comment on function korvo_lock(text, text[], boolean) is 'server only: advisory locks';

-- A transaction-long exclusive lock of member p_mid: name p_mid, or p_mid/p_name. For
-- functions that run as the calling member: a member's session locks only its own member's
-- names, so what it holds stops no other member. Sessions that act for no member (the
-- maintenance login, the server's own functions) lock any member's.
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
    perform pg_advisory_xact_lock(public.korvo_lock_key(p_space, concat_ws('/', p_mid, p_name)));
end $$;

-- How long a client login (the gate, session logins) waits for a lock before its statement
-- fails: no lock that another client holds keeps it for long. Set on each such login (role
-- settings are not inherited from the group).
create or replace function korvo_client_lock_timeout() returns text
language sql immutable as $$ select '10s'::text $$;
comment on function korvo_client_lock_timeout() is 'server only: lock timeout of client logins';
