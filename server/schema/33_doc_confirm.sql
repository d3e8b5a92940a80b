-- Acting on a received document changes its state on both sides: the member's received row and
-- the sender's own row, which lives at the sender's server unless both share one database.
-- korvo_doc_confirm does both in the caller's transaction; the far change is prepared there and
-- committed with the caller's transaction (26_crossserver.sql), so both land or neither.
-- Loaded into every server; idempotent.
set check_function_bodies = false;

-- The actions: the table and state column they change, the key of the document as its sender
-- names it (the sender's member id first), the column naming the member it is addressed to, a
-- further condition, the states it acts on and the state it sets ("5" sent without prices may
-- go to a state of its own).
create or replace function korvo_confirm_rule(p_kind text, p_action text,
                                              out tbl text, out keys text[], out state_col text,
                                              out addressee text, out cond text,
                                              out from_states text[], out target text,
                                              out target_of_5 text)
language sql immutable as $$
    select r.tbl, r.keys, r.state_col, r.addressee, r.cond, r.from_states, r.target, r.target5
      from (values
        ('order', 'confirm', 'ordmast', '{site_member_mid,site_scode,omdate,omno}'::text[],
         'omchk', 'ommid', 'true', '{1,5}'::text[], '0', '6'),
        ('order', 'confirm_empty', 'ordmast', '{site_member_mid,site_scode,omdate,omno}',
         'omchk', 'ommid', 'true', '{1,5}', '0', '0'),
        ('statement', 'receive', 'supmast', '{site_member_mid,site_scode,smdate,smno}',
         'smchk', 'smmid', 'true', '{1,5}', '0', '0'),
        ('taxinvoice', 'receive', 'taxmast', '{member_mid,tmscode,tmdate,tmno}',
         'tmcchk', 'tmcmid', 't.tmkind = ''1''', '{1}', '0', '0'),
        ('quotation', 'answer', 'assest', '{aefmid,aescode,aedate,aeno}',
         'aechk', 'aetmid', 'true', '{1}', '0', '0'),
        ('quotation', 'decline', 'assest', '{aefmid,aescode,aedate,aeno}',
         'aechk', 'aetmid', 'true', '{1}', '2', '2'))
        as r(kind, action, tbl, keys, state_col, addressee, cond, from_states, target, target5)
     where r.kind = p_kind and r.action = p_action
$$;
comment on function korvo_confirm_rule(text, text) is 'server only: the confirmation actions';

-- Condition over alias t: the document p_key ($1) addressed to member $2.
create or replace function korvo_confirm_where(p_tbl text, p_keys text[], p_addressee text,
                                               p_cond text) returns text
language sql stable as $$
    select string_agg(format('t.%I = ($1)[%s]::%s', k.col, k.n, c.typ), ' and ' order by k.n)
           || format(' and t.%I = $2 and %s', p_addressee, p_cond)
      from unnest(p_keys) with ordinality as k(col, n)
      join korvo_copy_columns(p_tbl) c on c.col = k.col
$$;
comment on function korvo_confirm_where(text, text[], text, text) is
    'server only: where clause of a confirmation';

-- The state of the document p_key addressed to p_mid; NULL when there is none.
create or replace function korvo_confirm_state(p_mid text, p_kind text, p_key text[],
                                               p_action text) returns text
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    r record;
    v_state text;
begin
    select * into r from korvo_confirm_rule(p_kind, p_action);
    if r.tbl is null or cardinality(p_key) is distinct from cardinality(r.keys) then
        return null;
    end if;
    execute format('select t.%I::text from %I t where %s limit 1', r.state_col, r.tbl,
                   korvo_confirm_where(r.tbl, r.keys, r.addressee, r.cond))
       into v_state using p_key, p_mid;
    return v_state;
end $$;
comment on function korvo_confirm_state(text, text, text[], text) is
    'server only: state of a document addressed to a member';

-- Applies one action to the document p_key addressed to p_mid in this database. changed is
-- false when the document is already in the state the action sets (nothing written); raises
-- with the reason when the action is refused. state is the document's state afterwards.
create or replace function korvo_confirm_apply(p_mid text, p_kind text, p_key text[],
                                               p_action text, out changed boolean,
                                               out state text)
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    r record;
    v_where text;
    v_state text;
    v_lines integer;
begin
    select * into r from korvo_confirm_rule(p_kind, p_action);
    if r.tbl is null then
        raise exception 'unknown document kind "%" or action "%"', p_kind, p_action;
    end if;
    if cardinality(p_key) is distinct from cardinality(r.keys)
       or array_position(p_key, null) is not null then
        raise exception 'the key of a % has % values', p_kind, cardinality(r.keys);
    end if;
    v_where := korvo_confirm_where(r.tbl, r.keys, r.addressee, r.cond);
    execute format('select t.%I::text from %I t where %s limit 1 for update of t', r.state_col,
                   r.tbl, v_where)
       into v_state using p_key, p_mid;
    if not found then
        raise exception 'there is no such % addressed to member "%"', p_kind, p_mid;
    end if;
    state := coalesce(v_state, '');
    if state in (r.target, r.target_of_5) and not state = any(r.from_states) then
        changed := false;
        return;
    end if;
    if not state = any(r.from_states) then
        raise exception 'the % is in state "%"; % takes one in state %', p_kind, state, p_action,
            array_to_string(r.from_states, ' or ');
    end if;
    if p_action = 'confirm_empty' then
        select count(*) into v_lines from orddetail d
         where d.ordmast_site_member_mid = p_key[1] and d.ordmast_site_scode = p_key[2]
           and d.ordmast_omdate = p_key[3]::bpchar and d.ordmast_omno = p_key[4];
        if v_lines > 0 then
            raise exception 'the order has % line(s); it is confirmed with its lines', v_lines;
        end if;
    end if;
    state := case when state = '5' then r.target_of_5 else r.target end;
    execute format('update %I t set %I = $3 where %s', r.tbl, r.state_col, v_where)
      using p_key, p_mid, state;
    changed := true;
end $$;
comment on function korvo_confirm_apply(text, text, text[], text) is
    'server only: one confirmation action in this database';

-- Far end: the sender's own row, checked again (addressed to p_mid, in a state the action takes);
-- the sender p_key[1] must be a member this database serves as p_host. Answers 'done' or
-- 'already'; raises when refused.
create or replace function korvo_peer_doc_confirm(p_mid text, p_kind text, p_key text[],
                                                  p_action text, p_host text) returns text
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    a record;
begin
    if not exists (select 1 from member m where m.mid = p_key[1] and m.mserver = p_host) then
        raise exception 'member "%" is not served by this database', p_key[1];
    end if;
    select * into a from korvo_confirm_apply(p_mid, p_kind, p_key, p_action);
    return case when a.changed then 'done' else 'already' end;
end $$;
revoke all on function korvo_peer_doc_confirm(text, text, text[], text, text) from public;

-- The client's call: the session's member acts on a document it received (see
-- korvo_confirm_rule for kinds, keys and actions). Run inside the caller's work unit; the
-- client settles the far part after the unit (korvo_xfer_settle).
--   done     the member's row changed here and, when the sender lives on another server, the
--            sender's row there (prepared, committed with the caller's transaction)
--   already  the row was in the action's state already: nothing written
--   state    the row's state afterwards ('' when there is none)
--   reason   why not done; nothing of the call is left then
-- The central database or the sender's server that cannot be reached ends the call with code
-- KV008 (korvo_link_failed) instead, a busy network with KV009, nothing of it left either.
-- A sender without a server on record: decline changes the member's row only; every other
-- action is refused. Deadlocks and serialization failures are raised, for the caller to retry.
create or replace function korvo_doc_confirm(p_kind text, p_key jsonb, p_action text,
                                             out done boolean, out already boolean,
                                             out state text, out reason text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_key text[];
    a record;
    m record;
begin
    done := false;
    already := false;
    state := '';
    reason := '';
    if v_mid is null then
        reason := 'no member signed in';
        return;
    end if;
    if jsonb_typeof(p_key) is distinct from 'array' then
        reason := 'the key is no list';
        return;
    end if;
    v_key := array(select jsonb_array_elements_text(p_key));
    -- Far parts of earlier actions whose transactions ended are settled first.
    perform korvo_xfer_settle('{}', false);
    begin
        select * into a from korvo_confirm_apply(v_mid, p_kind, v_key, p_action);
        state := a.state;
        if not a.changed then
            already := true;
            return;
        end if;
        select * into m
          from json_to_recordset(korvo_link_json(
                   korvo_central_address(), 'central',
                   format('select korvo_peer_member_server(%L) as host, '
                          || 'korvo_peer_member_server(%L) as own, '
                          || 'korvo_peer_server_address(korvo_peer_member_server(%L)) as address',
                          v_key[1], v_mid, v_key[1])))
               as r(host text, own text, address text);
        if coalesce(m.host, '') = '' then
            if p_action = 'decline' then
                done := true;
                return;
            end if;
            raise exception '보낸 회사의 서버가 등록되어 있지 않습니다';
        end if;
        if m.host = m.own then
            done := true;   -- one database: the sender's row is the one changed here
            return;
        end if;
        if coalesce(m.address, '') = '' then
            raise exception 'server "%" has no address on record', m.host;
        end if;
        perform korvo_xfer_call(m.address,
                                format('korvo_peer_doc_confirm(%L, %L, %L::text[], %L, %L)',
                                       v_mid, p_kind, v_key, p_action, m.host));
        done := true;
    exception when deadlock_detected or serialization_failure then
        raise;
    when sqlstate 'KV008' or sqlstate 'KV009' then
        raise;   -- a server that cannot be reached, or a busy network: the client says which
    when others then
        done := false;
        already := false;
        reason := sqlerrm;
        state := coalesce(korvo_confirm_state(v_mid, p_kind, v_key, p_action), '');
    end;
end $$;
