-- Writes at another server that land exactly once: two-phase commit with a resolver.
--
-- A server function that writes at another server (a document sent to a partner, a received
-- document confirmed at its sender) does it through korvo_xfer_call: over the kept link it
-- begins a transaction at the far server, runs the korvo_peer_* call there and prepares that
-- transaction under a global id (gid) that names this cluster and the local transaction; the gid
-- is recorded in korvo_xfer in the caller's own transaction. So the far part is decided by the
-- local commit:
--   local transaction committed (its korvo_xfer row exists)  -> COMMIT PREPARED at the far server
--   local transaction aborted (or the row was rolled back)     -> ROLLBACK PREPARED
--   local transaction still running                            -> left alone
-- korvo_xfer_settle does this. The client calls it after every work unit that wrote across
-- servers; every send and confirmation runs it first for the servers it knows of; netctl runs it
-- at start and on "netctl resolve". A prepared part is invisible at the far server, so after a
-- kill at any moment either nothing shows there or the whole part shows once it is settled.
-- The servers need max_prepared_transactions above zero (netctl sets it).
-- Loaded into every server; idempotent.
set check_function_bodies = false;

create table if not exists korvo_xfer (
    gid      text primary key,
    address  text not null,
    txid     bigint not null,
    made     timestamptz not null default now()
);
comment on table korvo_xfer is
    'far parts (prepared transactions at other servers) of local transactions that committed';
revoke all on korvo_xfer from public;

-- This cluster's part of every gid it makes: 'korvo:<system identifier>:'.
create or replace function korvo_xfer_origin() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select 'korvo:' || system_identifier::text || ':' from pg_control_system()
$$;
comment on function korvo_xfer_origin() is 'server only: prefix of the gids of this cluster';

-- Test hook: a session that set korvo.test_hold to a step name stops at that step (until it is
-- ended), so that trials can cut the work exactly there. Steps: before_remote (nothing written
-- anywhere yet), prepared (far part prepared, local transaction open), settle (local transaction
-- committed, far part not yet committed).
create or replace function korvo_xfer_hook(p_step text) returns void
language plpgsql as $$
begin
    if current_setting('korvo.test_hold', true) = p_step then
        -- Named where every login sees it, so that the trial finds the session to end.
        perform set_config('application_name', 'korvo_hold:' || p_step, false);
        perform pg_sleep(120);
    end if;
end $$;
comment on function korvo_xfer_hook(text) is 'server only: trial stop of the exactly-once steps';

-- Far end: the gids of one origin that are prepared here and wait for their decision.
create or replace function korvo_peer_xfer_pending(p_origin text) returns setof text
language sql stable security definer set search_path = public, pg_temp as $$
    select gid from pg_prepared_xacts
     where database = current_database() and owner = 'korvo_peer'
       and gid like replace(replace(p_origin, '\', '\\'), '%', '\%') || '%'
$$;

-- Runs p_call (a korvo_peer_* call with its quoted arguments) at the database at p_address
-- and prepares it there; records the far part in the caller's transaction. Answers the call's
-- value as text. Raises when the far server cannot be reached or refuses: nothing is then left
-- prepared there.
create or replace function korvo_xfer_call(p_address text, p_call text) returns text
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_link text;
    v_gid text;
    v_answer text;
    v_txid bigint := txid_current();
begin
    perform korvo_xfer_hook('before_remote');
    v_link := korvo_link(p_address);
    v_gid := korvo_xfer_origin() || v_txid || ':'
             || (select count(*) + 1 from korvo_xfer where txid = v_txid)
             || ':' || substr(md5(random()::text), 1, 8);
    -- A row held by a part still in doubt there is not waited for without end.
    perform dblink_exec(v_link, 'begin; set local lock_timeout = ''10s''');
    begin
        select t.a into v_answer from dblink(v_link, 'select (' || p_call || ')::text') as t(a text);
        perform dblink_exec(v_link, format('prepare transaction %L', v_gid));
    exception when others then
        begin
            perform dblink_exec(v_link, 'rollback');
        exception when others then
            null;
        end;
        raise;
    end;
    insert into korvo_xfer(gid, address, txid) values (v_gid, host(p_address::inet), v_txid);
    perform korvo_xfer_hook('prepared');
    return v_answer;
end $$;
comment on function korvo_xfer_call(text, text) is
    'server only: one write at another server, prepared there, decided by the local commit';

-- Settles the far parts of this cluster at the servers of p_addresses, at those of the recorded
-- parts and (p_session) at every server this session holds a link to. Answers how many parts
-- it committed or rolled back. A server that cannot be reached is left for the next time.
create or replace function korvo_xfer_settle(p_addresses text[] default '{}',
                                             p_session boolean default true) returns integer
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_origin text := korvo_xfer_origin();
    v_address text;
    v_link text;
    v_gid text;
    v_txid bigint;
    v_status text;
    v_commit boolean;
    v_pending text[];
    v_decided text[];
    v_done integer := 0;
begin
    if p_session then
        perform korvo_xfer_hook('settle');
    end if;
    for v_address in
        select distinct a from (
            select host(trim(x)::inet) as a from unnest(coalesce(p_addresses, '{}')) x
             where coalesce(trim(x), '') <> ''
            union
            select address from korvo_xfer
            union
            select replace(substr(c, 7), '_', '.') from unnest(coalesce(dblink_get_connections(), '{}')) c
             where p_session and c like 'korvo\_%') s
         order by 1
    loop
        begin
            v_link := korvo_link(v_address);
            v_pending := array(select t.gid from dblink(v_link, format(
                                   'select korvo_peer_xfer_pending(%L)', v_origin)) as t(gid text));
            v_decided := '{}';
            foreach v_gid in array v_pending loop
                v_txid := split_part(substr(v_gid, length(v_origin) + 1), ':', 1)::bigint;
                v_status := txid_status(v_txid);
                continue when v_status = 'in progress';
                -- Read after the status: a transaction seen committed is visible here.
                v_commit := exists (select 1 from korvo_xfer where gid = v_gid);
                begin
                    perform dblink_exec(v_link, format('%s prepared %L',
                                        case when v_commit then 'commit' else 'rollback' end, v_gid));
                    v_decided := v_decided || v_gid;
                exception when others then
                    null;   -- being settled by another session; the next settle sees it gone
                end;
            end loop;
            -- Recorded parts that are no longer prepared there are settled.
            delete from korvo_xfer x
             where x.address = v_address
               and (x.gid = any(v_decided) or not x.gid = any(v_pending));
            v_done := v_done + cardinality(v_decided);
        exception when others then
            null;   -- the server cannot be reached now
        end;
    end loop;
    return v_done;
end $$;

-- The sign-up (before a member is known) settles the central part of its registration.
create or replace function korvo_gate_xfer_settle() returns integer
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_xfer_settle()
$$;
