-- Writes at another server that land exactly once: two-phase commit with a resolver.
--
-- A server function that writes at another server (a document sent to a partner, a received
-- document confirmed at its sender) does it through korvo_xfer_call: over a link of its own it
-- begins a transaction at the far server, runs the korvo_peer_* call there and prepares that
-- transaction under a global id (gid) that names this cluster and the local transaction; the gid
-- is recorded in korvo_xfer in the caller's own transaction. So the far part is decided by the
-- local commit:
--   local transaction committed (its korvo_xfer row exists)  -> COMMIT PREPARED at the far server
--   local transaction aborted (or the row was rolled back)     -> ROLLBACK PREPARED
--   local transaction still running                            -> left alone
-- korvo_xfer_settle does this. The client calls it after every work unit that wrote across
-- servers; every korvo_xfer_call settles first at its server, over its own link; netctl runs
-- it at start and on "netctl resolve". A prepared part is invisible at the far server, so after a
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
-- This cluster's name as the origin of its far parts (server/guard): its system identifier and
-- the mark of its data folder, "<system identifier>.<mark>". A copy of the data folder (a
-- standby, a backup restored, a folder copied) keeps the system identifier but not the mark: it
-- is another origin, answers for none of the parts of the cluster it was copied from, and its
-- settles list none of theirs.
create or replace function korvo_xfer_origin_id() returns text
language c stable as 'korvo_guard', 'korvo_xfer_origin_id';
revoke all on function korvo_xfer_origin_id() from public;
comment on function korvo_xfer_origin_id() is 'server only: this cluster''s name as an origin';

create or replace function korvo_xfer_origin() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select 'korvo:' || korvo_xfer_origin_id() || ':'
$$;
comment on function korvo_xfer_origin() is 'server only: prefix of the gids of this cluster';

-- Servers this one has prepared parts at, kept for good (written outside the caller's
-- transaction, see korvo_xfer_call): every settle checks all of them, so a part whose
-- transaction rolled back does not stay prepared there until some later send names that server.
create table if not exists korvo_xfer_peer (
    address  text primary key
);
comment on table korvo_xfer_peer is 'servers that far parts of this cluster were prepared at';
revoke all on korvo_xfer_peer from public;

-- Parts one member may have in flight at one server at once (prepared, not yet decided): the
-- server's slots (max_prepared_transactions) are shared by every member.
create or replace function korvo_xfer_member_cap() returns integer
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select value::integer from korvo_secret where name = 'xfer_member_cap'), 30)
$$;
comment on function korvo_xfer_member_cap() is 'server only: parts in flight per member and server';

-- The connection string of the server's own session: through this server's pool, as the
-- login korvo_self (no superuser, its own connection limit), for work that must not be undone
-- with the caller's transaction (a number drawn, a sign-in counted, a peer recorded). Like a
-- link (korvo_link) it lasts one statement. Raises when no pool is configured.
create or replace function korvo_xfer_self() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select korvo_pool_conninfo('korvo_self', 'korvo_self')
$$;
comment on function korvo_xfer_self() is 'server only: own session for work outside the transaction';

-- Test hook: a session that set korvo.test_hold to a step name stops at that step, so that
-- trials can cut the work exactly there. It answers only on a server whose test switch is on
-- (korvo_secret "test_hooks", set by netctl reset; no member writes that table), never in a
-- network started for use. Steps: before_remote (nothing written anywhere yet), prepared (far
-- part prepared, local transaction open), settle (local transaction committed, far part not yet
-- committed): the session sleeps there until it is ended. settle_listed:<address> (a settle read
-- the far list of that server and has not yet removed its records): the session waits while
-- another session holds the advisory lock korvo_xfer_hold_key('settle_listed'), then goes on
-- (as long as the trial holds it: the client logins' lock timeout does not end that wait).
create or replace function korvo_xfer_hold_key(p_step text) returns bigint
language sql stable as $$
    select korvo_lock_key('hold', p_step)
$$;
comment on function korvo_xfer_hold_key(text) is 'server only: lock key of a trial stop';

create or replace function korvo_xfer_hook(p_step text) returns void
language plpgsql security definer set search_path = public, pg_temp set lock_timeout = 0 as $$
begin
    if current_setting('korvo.test_hold', true) is distinct from p_step
       or not exists (select 1 from korvo_secret where name = 'test_hooks' and value = 'on') then
        return;
    end if;
    -- Named where every login sees it, so that the trial finds the session.
    perform set_config('application_name', 'korvo_hold:' || p_step, false);
    if p_step like 'settle\_listed:%' then
        perform pg_advisory_lock(korvo_xfer_hold_key('settle_listed'));
        perform pg_advisory_unlock(korvo_xfer_hold_key('settle_listed'));
        perform set_config('application_name', '', false);
    else
        perform pg_sleep(120);
    end if;
end $$;
comment on function korvo_xfer_hook(text) is 'server only: trial stop of the exactly-once steps';

-- Test hook at the far end of a part: on a server whose test switch is on, the part waits at
-- step p_step (such as "copy:<sender>", korvo_peer_copy_receive) while a trial holds the
-- advisory lock korvo_xfer_hold_key(p_step) there, holding its link meanwhile; then goes on.
-- Without the switch, or with the lock free, it does nothing.
create or replace function korvo_xfer_far_hook(p_step text) returns void
language plpgsql security definer set search_path = public, pg_temp set lock_timeout = 0 as $$
begin
    if exists (select 1 from korvo_secret where name = 'test_hooks' and value = 'on') then
        perform pg_advisory_lock(korvo_xfer_hold_key(p_step));
        perform pg_advisory_unlock(korvo_xfer_hold_key(p_step));
    end if;
end $$;
revoke all on function korvo_xfer_far_hook(text) from public;
comment on function korvo_xfer_far_hook(text) is 'server only: trial stop of a far part';

-- The tag of the session's member in the gids it makes ('-' before a member is known), so that
-- the far server counts a member's parts in flight.
create or replace function korvo_xfer_tag() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce(substr(md5(korvo_mid()), 1, 8), '-')
$$;
comment on function korvo_xfer_tag() is 'server only: member tag of a gid';

-- Far end: the gids of one origin that are prepared here and wait for their decision.
create or replace function korvo_peer_xfer_pending(p_origin text) returns setof text
language sql stable security definer set search_path = public, pg_temp as $$
    select gid from pg_prepared_xacts
     where database = current_database() and owner = 'korvo_peer'
       and starts_with(gid, p_origin)
$$;

-- Far end: how many parts of one origin and member tag are prepared here.
create or replace function korvo_peer_xfer_count(p_origin text, p_tag text) returns integer
language sql stable security definer set search_path = public, pg_temp as $$
    select count(*)::integer from pg_prepared_xacts
     where database = current_database() and owner = 'korvo_peer'
       and starts_with(gid, p_origin) and split_part(gid, ':', 6) = p_tag
$$;

-- How long a far part's statements wait for a lock at the far server before they fail: a row
-- held by another part still in doubt there is not waited for with a link of the pool held
-- meanwhile. The copy's claims (an earlier copy of the document, the rows it replaces) wait for
-- none (korvo_peer_copy_receive); other locks 50 ms, unless the operator names another bound
-- (korvo_secret "xfer_lock_wait"). A refusal ends the call as a busy network (KV009,
-- korvo_xfer_call), and the client says so and lets the user try again.
create or replace function korvo_xfer_lock_wait() returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select value from korvo_secret where name = 'xfer_lock_wait'), '50ms')
$$;
comment on function korvo_xfer_lock_wait() is 'server only: lock timeout of far parts';

-- Refuses a copy of the document p_doc to the server at p_address while an earlier copy of it
-- is undecided: another unit that copies it is still open (it holds the document's lock until
-- it ends), or a committed unit's part there is not yet settled (its korvo_xfer record stays
-- until it is). Code KV010, message "korvo_undecided"; nothing is linked or written. Otherwise
-- the document's lock is the caller's until its transaction ends. Decided here, before any link
-- is taken, so that no link of the pool waits at the partner behind the earlier part.
create or replace function korvo_xfer_doc_claim(p_address text, p_doc text) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_address text := host(trim(p_address)::inet);
begin
    -- Undecided is a copy whose unit is still open: it holds the document's lock until it ends.
    -- A copy whose unit committed is decided (its record says so); this call settles it over
    -- its own link before it writes (korvo_xfer_settle_on), so a repeat after a cut lands.
    if korvo_lock_try('xfer_doc', v_address || '/' || p_doc) then
        return;
    end if;
    raise exception 'korvo_undecided' using errcode = 'KV010',
        detail = format('an earlier copy of %s to %s is not yet decided', p_doc, v_address);
end $$;
revoke all on function korvo_xfer_doc_claim(text, text) from public;
comment on function korvo_xfer_doc_claim(text, text) is
    'server only: a second copy of an undecided document refused';

-- Runs p_call (a korvo_peer_* call with its quoted arguments) at the database at p_address
-- and prepares it there; records the far part in the caller's transaction. Answers the call's
-- value as text. Raises when the far server cannot be reached or refuses, or when the member
-- already has korvo_xfer_member_cap() parts in flight there (after settling what it can):
-- nothing is then left prepared there. With p_doc (the document the call writes there), an
-- earlier copy of that document still undecided refuses the call before anything is linked
-- (korvo_xfer_doc_claim). The far statements wait korvo_xfer_lock_wait() at most for a lock;
-- a lock refused there (55P03) ends the call as a busy network (KV009, "korvo_busy", the far
-- server's words in the detail), so no link waits there for another part to be decided.
-- gid: 'korvo:<system identifier>:<txid>:<n>:<random>:<member tag>'.
create or replace function korvo_xfer_call(p_address text, p_call text, p_doc text) returns text
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_begin text := format('begin; set local lock_timeout = %L', korvo_xfer_lock_wait());
    v_detail text;
    v_link text;
    v_gid text;
    v_answer text;
    v_inflight integer;
    v_origin text := korvo_xfer_origin();
    v_tag text := korvo_xfer_tag();
    v_address text;
    v_txid bigint := txid_current();
    v_conn text;
    v_held boolean := false;
begin
    if p_doc is not null then
        perform korvo_xfer_doc_claim(p_address, p_doc);
    end if;
    begin
        perform korvo_xfer_hook('before_remote');
        -- The far transaction spans several statements: one link by name for this call,
        -- ended before it returns, on every path (the pool then ends an open far transaction).
        v_link := 'korvo_xfer';
        perform korvo_link_drop(v_link);
        -- Its first statement reaches the server (a link through the pool reaches it only
        -- then): a server that cannot be reached, or a busy network, ends the call here. That
        -- statement lists the parts of earlier calls left in doubt there, settled first (a
        -- part of an ended transaction may hold rows or slots this call needs).
        begin
            -- The member's place for this server is the call's, given back when its link ends.
            v_conn := korvo_link_call(p_address);
            v_held := true;
            perform dblink_connect(v_link, v_conn);
            perform korvo_xfer_settle_on(v_link, p_address);
            perform dblink_exec(v_link, v_begin);
        exception when connection_exception then
            get stacked diagnostics v_detail = pg_exception_detail;
            perform korvo_link_drop(v_link);
            -- The place goes back once, in the handler below.
            perform korvo_link_failed(p_address, null, sqlerrm, v_detail);
        end;
        v_address := host(p_address::inet);
        -- The server is recorded for good before anything is prepared there.
        if not exists (select 1 from korvo_xfer_peer where address = v_address) then
            begin
                perform dblink_exec(korvo_xfer_self(), format(
                    'insert into korvo_xfer_peer(address) values (%L) on conflict do nothing', v_address));
            exception when others then
                insert into korvo_xfer_peer(address) values (v_address) on conflict do nothing;
            end;
        end if;
        for v_try in 1..2 loop
            v_gid := v_origin || v_txid || ':'
                     || (select count(*) + 1 from korvo_xfer where txid = v_txid)
                     || ':' || substr(md5(random()::text), 1, 8) || ':' || v_tag;
            -- A row held by a part still in doubt there is not waited for without end (the
            -- first try's far transaction began with the link).
            if v_try > 1 then
                perform dblink_exec(v_link, v_begin);
            end if;
            begin
                -- Always one row: a call that answers no row answers NULL, and the count stays.
                select t.a, t.n into v_answer, v_inflight
                  from dblink(v_link, format('select c.a, korvo_peer_xfer_count(%L, %L) from (select) o '
                                             || 'left join lateral (select (%s)::text as a limit 1) c '
                                             || 'on true',
                                             v_origin, v_tag, p_call)) as t(a text, n integer);
                if v_inflight < korvo_xfer_member_cap() then
                    perform dblink_exec(v_link, format('prepare transaction %L', v_gid));
                else
                    perform dblink_exec(v_link, 'rollback');
                end if;
            exception when lock_not_available then
                perform korvo_link_drop(v_link);
                -- The hint tells a row held at the far server from the links being at work.
                raise exception 'korvo_busy' using errcode = 'KV009', hint = 'far_lock',
                    detail = format('a lock at %s is held by other work: %s', v_address, sqlerrm);
            when others or query_canceled then
                -- The far part ends with its link: after a cancel the far session may still
                -- run or hold the work open, so a rollback sent over it is not to be trusted.
                perform korvo_link_drop(v_link);
                raise;
            end;
            exit when v_inflight < korvo_xfer_member_cap();
            if v_try = 2 then
                raise exception '보내는 중인 문서가 너무 많습니다. 잠시 후 다시 보내십시오.'
                    using errcode = '53400';
            end if;
            -- Parts left by ended transactions are decided first, over this call's link (its far
            -- transaction was rolled back); then one more try.
            perform korvo_xfer_settle_on(v_link, v_address);
        end loop;
        perform dblink_disconnect(v_link);
        v_held := false;
        perform korvo_link_give(p_address);
        insert into korvo_xfer(gid, address, txid) values (v_gid, v_address, v_txid);
        perform korvo_xfer_unit_note(v_txid, v_address);
        perform korvo_xfer_hook('prepared');
    exception when others or query_canceled then
        perform korvo_link_drop('korvo_xfer');
        -- Given back once, and only when taken: another give would free the place of a call
        -- this one runs inside.
        if v_held then
            perform korvo_link_give(p_address);
        end if;
        raise;
    end;
    return v_answer;
end $$;
comment on function korvo_xfer_call(text, text, text) is
    'server only: one write at another server, prepared there, decided by the local commit';

-- The same for a write that is no copy of a document.
create or replace function korvo_xfer_call(p_address text, p_call text) returns text
language sql security definer set search_path = public, pg_temp as $$
    select korvo_xfer_call(p_address, p_call, null)
$$;
comment on function korvo_xfer_call(text, text) is
    'server only: one write at another server, prepared there, decided by the local commit';

-- Prepared transactions here that no server function made (a member's session login ran
-- PREPARE TRANSACTION itself): rolled back, so that they hold no slot and no lock. Answers how
-- many. Parts prepared by the peer login, and the operators' own, are left alone.
create or replace function korvo_xfer_drop_foreign() returns integer
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_gid text;
    v_owner text;
    v_done integer := 0;
begin
    for v_gid, v_owner in
        select p.gid, p.owner from pg_prepared_xacts p
         where p.database = current_database()
           and (p.owner = 'korvo_gate'
                or (p.owner <> 'korvo_peer' and pg_has_role(p.owner, 'korvo_member', 'member')))
    loop
        -- Only its owner may end it: the own session (a member of every login, inheriting
        -- none of their rights) takes the owner's role for it; its pool ends that session
        -- with the statement's connection, so the role goes with it.
        begin
            perform dblink_connect('korvo_self_drop', korvo_xfer_self());
            perform dblink_exec('korvo_self_drop', format('set role %I', v_owner));
            perform dblink_exec('korvo_self_drop', format('rollback prepared %L', v_gid));
            perform dblink_disconnect('korvo_self_drop');
            v_done := v_done + 1;
        exception when others then
            perform korvo_link_drop('korvo_self_drop');
            raise warning 'korvo_xfer_drop_foreign: %', sqlerrm;
        when query_canceled then
            perform korvo_link_drop('korvo_self_drop');
            raise;
        end;
    end loop;
    return v_done;
end $$;
comment on function korvo_xfer_drop_foreign() is 'server only: members'' own prepared transactions rolled back';

-- The servers the session's last unit prepared parts at: the setting korvo.xfer_unit holds
-- "<txid>/<address>,<address>..." from its first part on. It is the session's and goes with its
-- transaction: a unit that rolls back leaves the setting of the unit before it (which its
-- settle cleared), so a settle after a rollback cannot take it for this unit's servers.
create or replace function korvo_xfer_unit_note(p_txid bigint, p_address text) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_unit text := coalesce(current_setting('korvo.xfer_unit', true), '');
begin
    if split_part(v_unit, '/', 1) is distinct from p_txid::text then
        v_unit := p_txid || '/';
    elsif p_address = any(string_to_array(split_part(v_unit, '/', 2), ',')) then
        return;
    end if;
    perform set_config('korvo.xfer_unit',
                       v_unit || case when v_unit like '%/' then '' else ',' end || p_address, false);
end $$;
comment on function korvo_xfer_unit_note(bigint, text) is 'server only: the servers of the session''s unit';

-- Settles the far parts of this cluster at the servers of p_addresses and at every server parts
-- were ever prepared at (korvo_xfer_peer); first rolls back members' own prepared transactions
-- here. p_session: the call of a client (it answers the test hook "settle"). A client's settle
-- right after its unit committed visits only the servers of p_addresses and those the unit
-- prepared parts at (korvo_xfer_unit_note), so one server that cannot be reached slows only the
-- units that wrote there; after a rollback, or without a committed unit of the session, it visits
-- every server as above. Answers how many parts it committed or rolled back. A server that
-- cannot be reached is left for the next time.
--
-- Why no committed part is ever rolled back, however settles and sends interleave: a part is
-- prepared before its transaction writes its korvo_xfer row and commits. A settle takes the
-- rows it may remove (v_known) before it reads the far list, so each of their parts, if still
-- prepared, is on that list; one absent from it was decided already. It removes only those,
-- and the parts it decided itself. A row that commits after v_known was taken is never removed
-- by that settle, so a committed transaction keeps its row until its part is decided, and a
-- settle that finds a part of a committed transaction without a row (rollback) can only meet a
-- transaction whose write was undone (its row rolled back with a sub-transaction).
-- Nor can the caller's snapshot mislead it: a part is decided only on what one snapshot shows
-- whole, the transaction's end and its record together. Rolled back when the transaction
-- aborted, or when its commit is visible in that snapshot and its record is not; committed when
-- its record is visible; left otherwise. A repeatable read or serializable caller whose
-- snapshot predates a commit, and a read committed one whose snapshot was taken while the
-- commit was being made, see the transaction still running and leave its part for a later
-- settle; so does every caller for its own running transaction. Whoever calls it, member,
-- gate or operator, at any isolation level, a settle rolls back only parts of transactions
-- that did not commit their record.
create or replace function korvo_xfer_settle(p_addresses text[] default '{}',
                                             p_session boolean default true) returns integer
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_address text;
    v_done integer := 0;
    v_unit text := coalesce(current_setting('korvo.xfer_unit', true), '');
    v_own text[];
begin
    if p_session then
        perform korvo_xfer_hook('settle');
    end if;
    -- The session's last unit, when it committed: its servers alone.
    if p_session and split_part(v_unit, '/', 1) ~ '^[0-9]+$'
       and txid_status(split_part(v_unit, '/', 1)::bigint) = 'committed' then
        v_own := string_to_array(split_part(v_unit, '/', 2), ',');
    end if;
    v_done := korvo_xfer_drop_foreign();
    for v_address in
        select distinct a from (
            select host(trim(x)::inet) as a from unnest(coalesce(p_addresses, '{}')) x
             where coalesce(trim(x), '') <> ''
            union
            select unnest(v_own)
            union
            select address from korvo_xfer where v_own is null
            union
            select address from korvo_xfer_peer where v_own is null) s
         order by 1
    loop
        v_done := v_done + korvo_xfer_settle_at(v_address);
    end loop;
    if v_own is not null then
        perform set_config('korvo.xfer_unit', '', false);
    end if;
    return v_done;
end $$;

-- The decision on the far part p_gid of this cluster: true to commit it (its transaction
-- committed its record), false to roll it back (the transaction aborted, or committed without
-- the record), NULL to leave it (still running, or its end not visible yet; or not a gid of
-- this cluster). Status, visibility and record in one statement, so under one snapshot: a
-- transaction that ended without its end being visible in that snapshot (an old snapshot of a
-- repeatable read or serializable caller, or one taken while the commit was being made) is left
-- for a later settle, never rolled back.
create or replace function korvo_xfer_decision(p_gid text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_origin text := korvo_xfer_origin();
    v_txid bigint;
    v_commit boolean;
begin
    if not starts_with(p_gid, v_origin)
       or split_part(substr(p_gid, length(v_origin) + 1), ':', 1) !~ '^[0-9]{1,18}$' then
        return null;
    end if;
    v_txid := split_part(substr(p_gid, length(v_origin) + 1), ':', 1)::bigint;
    -- An id this cluster has not given out (again) since it restarted: its transaction ended in
    -- a crash before anything of it was logged, so it never committed. (The server's counter,
    -- never a snapshot's: an old snapshot does not know a transaction that began after it.)
    begin
        perform txid_status(v_txid);
    exception when invalid_parameter_value then
        return false;
    end;
    select case when s.status = 'in progress' then null
                when s.status = 'aborted' then false
                when not txid_visible_in_snapshot(v_txid, txid_current_snapshot())
                    then null
                else exists (select 1 from korvo_xfer where gid = p_gid) end
      into v_commit
      from (select txid_status(v_txid) as status) s;
    return v_commit;
end $$;
comment on function korvo_xfer_decision(text) is 'server only: the decision on one far part';

-- Settles the far parts of this cluster at the one server at p_address over the open link
-- p_link, outside a transaction there: commits the parts of transactions that committed their
-- record, rolls back those of transactions that did not. Answers how many it decided. A part
-- that another session decides meanwhile is left to it; a lost link raises.
drop function if exists korvo_xfer_settle_on(text, text);
create or replace function korvo_xfer_settle_on(p_link text, p_address text,
                                                p_until timestamptz default null) returns integer
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_origin text := korvo_xfer_origin();
    v_address text := host(trim(p_address)::inet);
    v_gid text;
    v_commit boolean;
    v_known text[];
    v_pending text[];
    v_decided text[] := '{}';
begin
    -- The records this settle may remove: committed before the far list is read.
    v_known := array(select gid from korvo_xfer where address = v_address);
    v_pending := array(select korvo_link_run(p_link, format(
                           'select korvo_peer_xfer_pending(%L)', v_origin), p_until));
    perform korvo_xfer_hook('settle_listed:' || v_address);
    foreach v_gid in array v_pending loop
        v_commit := korvo_xfer_decision(v_gid);
        continue when v_commit is null;
        begin
            perform korvo_link_run(p_link, format('%s prepared %L',
                                   case when v_commit then 'commit' else 'rollback' end, v_gid),
                                   p_until);
            v_decided := v_decided || v_gid;
        exception when others then
            -- A server that did not answer in time: the settle ends here.
            if sqlerrm = 'korvo_link: no answer in time' then
                raise;
            end if;
            -- Else being settled by another session; the next settle sees it gone.
        end;
    end loop;
    -- Rows locked by another settle are left to it (no waiting, no deadlock).
    delete from korvo_xfer x
     where x.gid in (select k.gid from korvo_xfer k
                      where k.address = v_address
                        and (k.gid = any(v_decided)
                             or (k.gid = any(v_known) and not k.gid = any(v_pending)))
                        for update skip locked);
    return cardinality(v_decided);
end $$;
revoke all on function korvo_xfer_settle_on(text, text, timestamptz) from public;
comment on function korvo_xfer_settle_on(text, text, timestamptz) is
    'server only: settle at one server over a link';

-- Settles the far parts of this cluster at the one server at p_address, as korvo_xfer_settle
-- does at each, over a link of its own: done, how many parts it committed or rolled back;
-- failure, why that server could not be reached now (NULL when it was).
drop function if exists korvo_xfer_settle_reach(text);
create or replace function korvo_xfer_settle_reach(p_address text, p_wait interval,
                                                   out done integer, out failure text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_detail text;
    v_until timestamptz := clock_timestamp() + p_wait;
begin
    done := 0;
    -- One link by name for the list and the decisions, ended before this returns.
    perform korvo_link_drop('korvo_settle');
    perform dblink_connect('korvo_settle', korvo_link_call(p_address)
                                           || korvo_link_connect_wait(p_wait));
    done := korvo_xfer_settle_on('korvo_settle', p_address, v_until);
    perform dblink_disconnect('korvo_settle');
    perform korvo_link_give(p_address);
exception when others then
    -- dblink names the socket or host of a failed link in the detail.
    get stacked diagnostics v_detail = pg_exception_detail;
    done := 0;   -- what it wrote here was undone with the error
    failure := concat_ws(': ', sqlerrm, nullif(v_detail, ''));
    perform korvo_link_drop('korvo_settle');
    perform korvo_link_give(p_address);
when query_canceled then
    perform korvo_link_drop('korvo_settle');
    perform korvo_link_give(p_address);
    raise;
end $$;
comment on function korvo_xfer_settle_reach(text, interval) is
    'server only: settle at one server, or why not, each answer awaited p_wait at most';

-- Settles the far parts of this cluster at the one server at p_address (korvo_xfer_settle_reach).
-- Answers how many parts it committed or rolled back; a server that cannot be reached is left
-- for the next time.
create or replace function korvo_xfer_settle_at(p_address text) returns integer
language sql volatile security definer set search_path = public, pg_temp as $$
    select done from korvo_xfer_settle_reach(p_address, null)
$$;
comment on function korvo_xfer_settle_at(text) is 'server only: settle at one server';

-- The servers' own settling (the guard module's settle worker, server/guard/korvo_settle.c).
-- Every second each server settles by itself what is in doubt for longer than a moment: its own
-- records of committed parts (korvo_xfer_settle_reach at their servers), and the parts other
-- servers prepared here, by asking their origin for each one's decision
-- (korvo_peer_xfer_decide) and committing or rolling it back here. The worker's session is the
-- server's own (a superuser inside the server, as the parts' owner or a superuser alone may
-- decide them); its links go through the pool as the peer login, as every link does.

-- A record written tells the server's settle worker to look at its next round (at rest it
-- starts no round).
create or replace function korvo_xfer_noted() returns trigger
language c as 'korvo_guard', 'korvo_xfer_noted';
drop trigger if exists korvo_xfer_noted on korvo_xfer;
create trigger korvo_xfer_noted after insert on korvo_xfer
    for each statement execute function korvo_xfer_noted();

-- One host address as text, or NULL when p_address is none.
create or replace function korvo_xfer_host(p_address text) returns text
language plpgsql immutable set search_path = public, pg_temp as $$
declare
    v_addr inet;
begin
    v_addr := trim(p_address)::inet;
    if masklen(v_addr) <> (case family(v_addr) when 4 then 32 else 128 end) then
        return null;
    end if;
    return host(v_addr);
exception when others then
    return null;
end $$;
comment on function korvo_xfer_host(text) is 'server only: a host address or NULL';

-- What is in doubt here for longer than p_age: one row per server this cluster holds records
-- of committed parts at (address), and one per origin (system identifier) of parts prepared
-- here (origin, with their gids).
create or replace function korvo_xfer_settle_due(p_age interval)
returns table(address text, origin text, gids text[])
language sql stable security definer set search_path = public, pg_temp as $$
    select k.address, null::text, null::text[] from korvo_xfer k
     where k.made < now() - p_age
     group by k.address
    union all
    select null, split_part(p.gid, ':', 2), array_agg(p.gid order by p.gid) from pg_prepared_xacts p
     where p.database = current_database() and p.owner = 'korvo_peer'
       and starts_with(p.gid, 'korvo:') and p.prepared < now() - p_age
     group by split_part(p.gid, ':', 2)
$$;
comment on function korvo_xfer_settle_due(interval) is 'server only: what the settle worker settles';

-- Far end: this cluster's name as an origin (korvo_xfer_origin_id) and, when p_origin names this
-- cluster, the decision on each of p_gids that can be decided now (korvo_xfer_decision; gid to
-- true for commit, false for rollback; a part still open is left out). Another server's worker
-- asks this for the parts of this cluster it holds prepared. A server in recovery (a standby,
-- a backup being restored) decides nothing (refused, why): what it has not replayed yet would
-- look never handed out, and its parts are the primary's to decide.
create or replace function korvo_peer_xfer_decide(p_origin text, p_gids text[]) returns jsonb
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_own text := korvo_xfer_origin_id();
    v_decided jsonb := '{}';
    v_gid text;
    v_commit boolean;
begin
    if pg_is_in_recovery() then
        return jsonb_build_object('origin', v_own, 'decided', v_decided,
                                  'refused', 'The server is in recovery (a standby or a backup being restored).');
    end if;
    if p_origin = v_own then
        -- A server holds at most max_prepared_transactions parts.
        foreach v_gid in array coalesce(p_gids[1:1000], '{}') loop
            v_commit := korvo_xfer_decision(v_gid);
            if v_commit is not null then
                v_decided := v_decided || jsonb_build_object(v_gid, v_commit);
            end if;
        end loop;
    end if;
    return jsonb_build_object('origin', v_own, 'decided', v_decided);
end $$;

-- The connection options of a link whose connecting waits p_wait at most (whole seconds, at
-- least one; nothing for NULL).
create or replace function korvo_link_connect_wait(p_wait interval) returns text
language sql immutable set search_path = public, pg_temp as $$
    select case when p_wait is null then ''
                else ' connect_timeout=' || greatest(1, ceil(extract(epoch from p_wait)))::integer
           end
$$;
revoke all on function korvo_link_connect_wait(interval) from public;
comment on function korvo_link_connect_wait(interval) is 'server only: a link''s bound to connect';

-- Runs p_sql over the link named p_link and answers its rows' one column as text (for a
-- command, its status), waiting for the answer until p_until at most (NULL: as long as it
-- takes). When the far server has not answered by then, the link is ended (the pool then ends
-- its far session, which stops the statement), and the call fails ("korvo_link: no answer in
-- time", connection_failure): one server that hangs costs its caller that long, no more. No
-- cancel request is sent: it would wait for the hung server itself.
create or replace function korvo_link_run(p_link text, p_sql text, p_until timestamptz)
returns setof text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if p_until is null then
        return query select t.a from dblink(p_link, p_sql) as t(a text);
        return;
    end if;
    perform dblink_send_query(p_link, p_sql);
    while dblink_is_busy(p_link) = 1 loop
        if clock_timestamp() >= p_until then
            perform korvo_link_drop(p_link);
            raise exception 'korvo_link: no answer in time' using errcode = '08006',
                detail = 'The far server did not answer within the wait of the call.';
        end if;
        perform pg_sleep(0.01);
    end loop;
    return query select t.a from dblink_get_result(p_link) as t(a text);
    -- The empty result that ends the statement, so the link takes the next.
    perform 1 from dblink_get_result(p_link) as t(a text);
end $$;
revoke all on function korvo_link_run(text, text, timestamptz) from public;
comment on function korvo_link_run(text, text, timestamptz) is
    'server only: one statement over a named link, awaited until a deadline';

-- Asks the server at p_address (over a link of one statement, its answer awaited p_wait at
-- most) for the decisions on the parts p_gids of origin p_origin prepared here: one row
-- (origin: the far server's name as an origin; refused: why it decides nothing, when it does
-- not) without a gid, and one per decided part; or one row with failure, why the server could
-- not be reached now.
drop function if exists korvo_xfer_decide_at(text, text, text[]);
create or replace function korvo_xfer_decide_at(p_address text, p_origin text, p_gids text[],
                                                p_wait interval)
returns table(origin text, gid text, decision boolean, failure text, refused text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_answer jsonb;
    v_detail text;
    v_until timestamptz := clock_timestamp() + p_wait;
begin
    begin
        perform korvo_link_drop('korvo_settle_ask');
        perform dblink_connect('korvo_settle_ask', korvo_link_call(p_address)
                                                   || korvo_link_connect_wait(p_wait));
        v_answer := korvo_link_run('korvo_settle_ask',
                                   format('select korvo_peer_xfer_decide(%L, %L::text[])',
                                          p_origin, p_gids),
                                   v_until)::jsonb;
        perform korvo_link_drop('korvo_settle_ask');
        perform korvo_link_give(p_address);
    exception when others then
        get stacked diagnostics v_detail = pg_exception_detail;
        perform korvo_link_drop('korvo_settle_ask');
        perform korvo_link_give(p_address);
        return query select null::text, null::text, null::boolean,
                            concat_ws(': ', sqlerrm, nullif(v_detail, '')), null::text;
        return;
    end;
    return query
        select v_answer->>'origin', null::text, null::boolean, null::text, v_answer->>'refused'
        union all
        select v_answer->>'origin', d.key, d.value::boolean, null::text, null::text
          from jsonb_each_text(coalesce(v_answer->'decided', '{}')) d;
end $$;
comment on function korvo_xfer_decide_at(text, text, text[], interval) is
    'server only: decisions on parts held here, asked of their origin';

-- Far end, on the central server: the database addresses of the network's servers.
create or replace function korvo_peer_xfer_servers() returns setof text
language sql stable security definer set search_path = public, pg_temp as $$
    select distinct dbaddress::text from serverinfo where coalesce(dbaddress, '') <> ''
$$;

-- The servers an origin of parts held here may be, from this server's own data: those this
-- cluster prepared parts at, the central server, the servers the central map here names, and
-- p_extra (the worker's setting korvo_guard.settle_peers); then (p_central) the servers the
-- central server names, or why it could not be reached (a row with failure).
drop function if exists korvo_xfer_settle_places(text[], boolean);
create or replace function korvo_xfer_settle_places(p_extra text[], p_central boolean,
                                                    p_wait interval)
returns table(address text, failure text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_central text := korvo_xfer_host(korvo_central_address());
    v_detail text;
    v_until timestamptz := clock_timestamp() + p_wait;
begin
    if not p_central then
        return query
            select distinct a, null::text from (
                select korvo_xfer_host(x.address) as a from korvo_xfer_peer x
                union select korvo_xfer_host(x.address) from korvo_xfer x
                union select v_central
                union select korvo_xfer_host(i.dbaddress) from serverinfo i
                union select korvo_xfer_host(e) from unnest(coalesce(p_extra, '{}')) e) s
             where a is not null
             order by 1;
        return;
    end if;
    if v_central is null then
        return;
    end if;
    begin
        perform korvo_link_drop('korvo_settle_map');
        perform dblink_connect('korvo_settle_map', korvo_link_call(v_central)
                                                   || korvo_link_connect_wait(p_wait));
        return query
            select distinct korvo_xfer_host(t.a), null::text
              from korvo_link_run('korvo_settle_map', 'select korvo_peer_xfer_servers()',
                                  v_until) t(a)
             where korvo_xfer_host(t.a) is not null;
        perform korvo_link_drop('korvo_settle_map');
        perform korvo_link_give(v_central);
    exception when others then
        perform korvo_link_drop('korvo_settle_map');
        perform korvo_link_give(v_central);
        get stacked diagnostics v_detail = pg_exception_detail;
        return query select v_central, concat_ws(': ', sqlerrm, nullif(v_detail, ''));
    end;
end $$;
comment on function korvo_xfer_settle_places(text[], boolean, interval) is
    'server only: where the origins of parts held here may be';

-- What the settle worker did (server/guard): one row per server it reached for or asked,
-- with its origin once it answered, its tries and failures, the parts it settled with it, and
-- until when it is left alone after failures.
create or replace function korvo_xfer_settle_servers()
returns table(address text, origin text, tries bigint, failures bigint, parts bigint,
              failing integer, next_try timestamptz)
language c volatile as 'korvo_guard', 'korvo_xfer_settle_servers';
comment on function korvo_xfer_settle_servers() is 'server only: the settle worker''s servers';

-- The settle worker's rounds at the database since the server started, and its round now.
create or replace function korvo_xfer_settle_rounds(out rounds bigint, out working boolean)
language c volatile as 'korvo_guard', 'korvo_xfer_settle_rounds';
comment on function korvo_xfer_settle_rounds() is 'server only: the settle worker''s rounds';

-- The sign-up (before a member is known) settles the central part of its registration.
create or replace function korvo_gate_xfer_settle() returns integer
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_xfer_settle()
$$;

-- The amounts of a row for the check's digest of prices: a blank amount and a zero one say the
-- same (no price; a copy sent without prices and confirmed may hold either), so both are left out.
create or replace function korvo_check_amounts(p_row jsonb) returns jsonb
language sql immutable as $$
    select coalesce(jsonb_object_agg(e.key, e.value), '{}')
      from jsonb_each(p_row) e
     where e.value not in ('null'::jsonb, '0'::jsonb)
$$;

-- For the operator's check across the network (netctl check): every document of this database
-- that is addressed to another member, with its state, and every notice. kind, sender, doc (the
-- rest of the key), receiver, state; sent tells whether the state is one the sender holds as
-- sent (anything but new "3" or blank; notices always). Of tax invoices only the sales side
-- ("1") is sent; a purchase invoice naming its seller is the buyer's own. lines is a digest of
-- the document's lines (of a notice: its text, dates, group and link) without their marks
-- ("...chk") and prices; head a digest of its header (of a request for quotation: the request's
-- header) without its state, its marks, its prices and what the sender writes there for itself
-- after the send (the e-invoice number tmtavnetno, an order's request link basecode); prices a
-- digest of the header's and the lines' prices the row holds, '' when every one is blank or
-- zero (korvo_check_amounts); bare tells that the document is in a state sent without prices
-- (the kind's noprice_state, or "6" confirmed after such a send): its copy must carry no
-- prices, whatever the sender's row holds.
-- Also one row of kind "notice-deleted" per notice its sender deleted (korvo_notice_deleted;
-- lines: the deleted notice's digest), whose delivered copy stays at the receiver. p_keys
-- ('kind|sender|doc') limits the rows to those documents.
drop function if exists korvo_xfer_check_rows(text[]);
drop function if exists korvo_xfer_check_rows(text[], text[]);
create function korvo_xfer_check_rows(p_members text[] default null,
                                      p_keys text[] default null)
returns table(kind text, sender text, doc text, receiver text, state text, sent boolean,
              lines text, prices text, head text, bare boolean)
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    r record;
    v_bare text;
    v_price text[];
    v_skip text[];
    v_nonprice text[];
    v_hprice text[];
    v_hskip text[];
    v_hnonprice text[];
    v_digest text;
    v_head text;
    v_doc text;
begin
    for r in
        select * from (values
            ('statement', 'supmast', '{site_member_mid,site_scode,smdate,smno}'::text[], 'smmid',
             'smchk', 'true', 'supdetail',
             '{supmast_site_member_mid,supmast_site_scode,supmast_smdate,supmast_smno}'::text[],
             'supmast', '{site_member_mid,site_scode,smdate,smno}'::text[]),
            ('estimate', 'estmast', '{member_mid,emdate,emno}', 'emfmid', 'emchk', 'true',
             'estdetail', '{estmast_member_mid,estmast_emdate,estmast_emno}',
             'estmast', '{member_mid,emdate,emno}'),
            ('order', 'ordmast', '{site_member_mid,site_scode,omdate,omno}', 'ommid', 'omchk',
             'true', 'orddetail',
             '{ordmast_site_member_mid,ordmast_site_scode,ordmast_omdate,ordmast_omno}',
             'ordmast', '{site_member_mid,site_scode,omdate,omno}'),
            ('quotation', 'assest', '{aefmid,aescode,aedate,aeno}', 'aetmid', 'aechk', 'true',
             'favdetail', '{favmast_member_mid,favmast_fmscode,favmast_fmdate,favmast_fmno}',
             'favmast', '{member_mid,fmscode,fmdate,fmno}'),
            ('taxinvoice', 'taxmast', '{member_mid,tmscode,tmdate,tmno,tmkind}', 'tmcmid', 'tmcchk',
             't.tmkind = ''1''', 'taxdetail',
             '{taxmast_member_mid,taxmast_tmscode,taxmast_tmdate,taxmast_tmno,taxmast_tmkind}',
             'taxmast', '{member_mid,tmscode,tmdate,tmno,tmkind}'),
            ('notice', 'usernotice', '{mid,sid,sdate,no,fid}', 'tmid', null, 'true', null, null,
             null, null))
            as v(kind, tbl, keys, addressee, state_col, cond, line_tbl, line_keys, head_tbl,
                 head_keys)
    loop
        continue when to_regclass(r.tbl) is null
                   or (r.line_tbl is not null and to_regclass(r.line_tbl) is null)
                   or (r.head_tbl is not null and to_regclass(r.head_tbl) is null);
        v_skip := '{}';
        v_nonprice := '{}';
        v_hskip := '{}';
        v_hnonprice := '{}';
        if r.line_tbl is null then
            v_digest := 'korvo_notice_digest(t), ''''::text, ''''::text';
        else
            -- $2: the columns left out of a line's body, $3: those left out of its prices; $5 and
            -- $6: the same of the header.
            select coalesce(max(st.price_cols), '{}') into v_price
              from korvo_copy_step st where st.tbl = r.line_tbl;
            select coalesce(max(st.price_cols), '{}') into v_hprice
              from korvo_copy_step st where st.tbl = r.head_tbl;
            select coalesce(array_agg(a.attname::text)
                              filter (where a.attname like '%chk' or a.attname = any(v_price)), '{}'),
                   coalesce(array_agg(a.attname::text) filter (where not a.attname = any(v_price)),
                            '{}')
              into v_skip, v_nonprice
              from pg_attribute a
             where a.attrelid = r.line_tbl::regclass and a.attnum > 0 and not a.attisdropped;
            select coalesce(array_agg(a.attname::text)
                              filter (where a.attname like '%chk' or a.attname = any(v_hprice)
                                      or a.attname in ('tmtavnetno', 'basecode')), '{}'),
                   coalesce(array_agg(a.attname::text) filter (where not a.attname = any(v_hprice)),
                            '{}')
              into v_hskip, v_hnonprice
              from pg_attribute a
             where a.attrelid = r.head_tbl::regclass and a.attnum > 0 and not a.attisdropped;
            -- The header row: the document's own or (a request for quotation) the request's.
            v_head := case when r.head_tbl = r.tbl then 'to_jsonb(t)'
                           else format('(select to_jsonb(h) from %I h where %s)', r.head_tbl,
                                       (select string_agg(format('h.%I = t.%I', r.head_keys[i],
                                                                 r.keys[i]), ' and ')
                                          from generate_subscripts(r.keys, 1) i)) end;
            v_digest := format(
                '(select md5(coalesce(string_agg(x.body, E''\n'' order by x.body), '''')) from %1$s x), '
                || '(select case when coalesce(bool_and(x.price = ''{}''), true) '
                || 'and hp.price = ''{}'' then '''' '
                || 'else md5(hp.price || E''\n'' || coalesce(string_agg(x.body || x.price, E''\n'' '
                || 'order by x.body, x.price), '''')) end '
                || 'from (select korvo_check_amounts(coalesce(%2$s, ''{}'') - $6)::text as price) hp '
                || 'left join %1$s x on true group by hp.price), '
                || 'md5(coalesce((%2$s - $5)::text, ''''))',
                format('(select (to_jsonb(d) - $2)::text as body, '
                       || 'korvo_check_amounts(to_jsonb(d) - $3)::text as price from %I d where %s)',
                       r.line_tbl,
                       (select string_agg(format('d.%I = t.%I', r.line_keys[i], r.keys[i]), ' and ')
                          from generate_subscripts(r.keys, 1) i)),
                v_head);
        end if;
        v_doc := format('concat_ws(''/'', %s)',
                        (select string_agg(format('t.%I', k), ', ') from unnest(r.keys[2:]) k));
        select format('coalesce(t.%I::text, '''') in (%L, ''6'')', r.state_col, k.noprice_state)
          into v_bare
          from korvo_copy_kind k
         where k.kind = r.kind and k.noprice_state is not null and r.state_col is not null;
        return query execute format(
            'select %L::text, t.%I::text, %s, t.%I::text, %s, %s, %s, %s from %I t '
            || 'where coalesce(t.%I, '''') not in (t.%I, '''') and %s '
            || 'and ($1 is null or t.%I = any($1) or t.%I = any($1)) '
            || 'and ($4 is null or concat_ws(''|'', %L, t.%I, %s) = any($4))',
            r.kind, r.keys[1], v_doc, r.addressee,
            case when r.state_col is null then 'null::text' else format('t.%I::text', r.state_col) end,
            case when r.state_col is null then 'true'
                 else format('coalesce(t.%I, ''3'') not in (''3'', '''')', r.state_col) end,
            v_digest, coalesce(v_bare, 'false'),
            r.tbl, r.addressee, r.keys[1], r.cond, r.keys[1], r.addressee,
            r.kind, r.keys[1], v_doc)
        using p_members, v_skip, v_nonprice, p_keys, v_hskip, v_hnonprice;
    end loop;
    return query
    select 'notice-deleted'::text, n.mid::text, concat_ws('/', n.sid, n.sdate, n.no, n.fid),
           n.tmid::text, ''::text, false, n.digest, ''::text, ''::text, false
      from korvo_notice_deleted n
     where (p_members is null or n.mid = any(p_members) or n.tmid = any(p_members))
       and (p_keys is null
            or concat_ws('|', 'notice', n.mid, concat_ws('/', n.sid, n.sdate, n.no, n.fid))
               = any(p_keys));
end $$;
comment on function korvo_xfer_check_rows(text[], text[]) is
    'server only: documents across members, for the check';
