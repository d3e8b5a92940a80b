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

-- Transaction-long exclusive locks on the names p_names of space p_space (nulls skipped), taken
-- in the order of their keys, so that callers taking several never wait on each other in a
-- circle. For the server's functions only: the names may be any member's.
create or replace function korvo_lock(p_space text, variadic p_names text[]) returns void
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $$
declare
    k bigint;
begin
    -- One name (most callers): no ordering query.
    if cardinality(p_names) = 1 then
        if p_names[1] is not null then
            perform pg_advisory_xact_lock(public.korvo_lock_key(p_space, p_names[1]));
        end if;
        return;
    end if;
    for k in select distinct public.korvo_lock_key(p_space, n)
               from unnest(p_names) n where n is not null order by 1 loop
        perform pg_advisory_xact_lock(k);
    end loop;
end $$;
comment on function korvo_lock(text, text[]) is 'server only: exclusive advisory locks';

-- The same, shared.
create or replace function korvo_lock_shared(p_space text, variadic p_names text[]) returns void
language plpgsql volatile security definer set search_path = pg_catalog, pg_temp as $$
declare
    k bigint;
begin
    -- One name (most callers): no ordering query.
    if cardinality(p_names) = 1 then
        if p_names[1] is not null then
            perform pg_advisory_xact_lock_shared(public.korvo_lock_key(p_space, p_names[1]));
        end if;
        return;
    end if;
    for k in select distinct public.korvo_lock_key(p_space, n)
               from unnest(p_names) n where n is not null order by 1 loop
        perform pg_advisory_xact_lock_shared(k);
    end loop;
end $$;
comment on function korvo_lock_shared(text, text[]) is 'server only: shared advisory locks';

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
