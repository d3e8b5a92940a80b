-- Lookups across member databases and the notices between members.
-- Every remote statement goes through korvo_link (no password in any text), and every value
-- placed into a remote statement is quoted here with format('%L').
-- Loaded into every server; all statements are idempotent.

-- Receivers of a user's notice to customers: the customers chosen in the picker, with the member
-- id of the company behind each, kept per member and user until the picker runs again.
create table if not exists tm_cust (
    tm_mid  varchar(10) not null,
    tm_uid  varchar(10) not null,
    ccode   varchar(4) not null,
    cname   varchar(40),
    cno     varchar(15),
    tmid    varchar(10),
    primary key (tm_mid, tm_uid, ccode)
);

-- The lookups and copies below act for the member of the session (korvo_mid()), never for a
-- member named by an argument. They reach the central database and other servers through
-- korvo_link as the peer login, which may only call the korvo_peer_* functions at the far end.

-- Ends a call whose link to the server at p_address failed with the error p_message and its
-- detail p_detail (a connection exception: dblink's message is only "could not establish
-- connection", and the socket or host it tried is in the detail, so both are judged), the server
-- playing p_role for the call: 'central' (the central database), 'partner' (the server of the
-- member a document comes from or goes to) or 'own' (the member's own server); without a role,
-- the one its address has. A wait in the pool's queue that ended while its links were all at
-- work (korvo_pool_busy) raises code KV009 with the message "korvo_busy": the network is busy.
-- A link that did not get into this server's own pool (its socket cannot be opened, or the pool
-- takes no more clients) is this server's fault: code KV008 for the role 'own', whatever server
-- the link was for. Otherwise that server cannot be reached: code KV008 with the message
-- "korvo_unreachable:<role>". The connection's own words go in the detail; the client turns
-- either into its text.
drop function if exists korvo_link_failed(text, text, text);
create or replace function korvo_link_failed(p_address text, p_role text, p_message text,
                                             p_detail text default '')
returns void
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_error text := concat_ws(': ', nullif(p_message, ''), nullif(p_detail, ''));
begin
    if korvo_pool_busy(p_address, v_error) then
        raise exception 'korvo_busy' using errcode = 'KV009', detail = v_error;
    end if;
    raise exception 'korvo_unreachable:%',
        case when korvo_own_pool_failed(v_error) then 'own'
             else coalesce(p_role, case trim(p_address)
                                       when korvo_central_address() then 'central'
                                       when korvo_own_address() then 'own'
                                       else 'partner' end) end
        using errcode = 'KV008', detail = v_error;
end $$;
revoke all on function korvo_link_failed(text, text, text, text) from public;
comment on function korvo_link_failed(text, text, text, text) is
    'server only: a failed link told by its code';

-- Whether p_error (a connection's failure, message and detail) says that this server's own pool
-- was not reached or took no more clients: the fault is this server's, not the far one's. Every
-- failed connect names the socket it tried ('connection to server on socket "<path>" failed:
-- ...'), also when the pool answered it with the far server's failure ("... failed: ERROR:
-- pgbouncer cannot connect to server"): only a socket that did not answer is the own pool's.
create or replace function korvo_own_pool_failed(p_error text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce(p_error, '') like '%max_client_conn%'
        or coalesce(p_error, '') like '%no more connections allowed%'
        or exists (select 1 from korvo_secret s
                    cross join lateral (select strpos(coalesce(p_error, ''),
                                                      s.value || '/.s.PGSQL.') as at) f
                    where s.name = 'pool_socket' and s.value <> '' and f.at > 0
                      and substr(p_error, f.at) !~ '^[^"]*" failed: (FATAL|ERROR):')
$$;
revoke all on function korvo_own_pool_failed(text) from public;
comment on function korvo_own_pool_failed(text) is 'server only: a failure at the own pool';

-- Work in the server's own session (korvo_xfer_self: a number drawn, a try counted, a note
-- kept) that failed with p_message for want of that session: the own pool full or not there.
-- Raised as this server's fault (KV008, role 'own'), the pool's words in the detail.
create or replace function korvo_self_failed(p_message text) returns void
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    raise exception 'korvo_unreachable:own' using errcode = 'KV008', detail = p_message;
end $$;
comment on function korvo_self_failed(text) is 'server only: a failed own session told by its code';

-- The rows of p_query (a select of korvo_peer_* calls with quoted arguments, its columns
-- named) at the server at p_address, which plays p_role for the call (see korvo_link_failed),
-- as one JSON array of objects by column name (json_to_recordset makes them rows again). One
-- link: the query is its first statement, so a server that cannot be reached, or a busy
-- network, ends the call as korvo_link_failed says, and nothing of the call stays.
create or replace function korvo_link_json(p_address text, p_role text, p_query text)
returns json
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_rows json;
    v_detail text;
begin
    -- The member's place for that server is held for this call only (korvo_link_call).
    select t.j into v_rows
      from dblink(korvo_link_call(p_address),
                  'select coalesce(json_agg(q), ''[]'') from (' || p_query || ') q') as t(j json);
    perform korvo_link_give(p_address);
    return v_rows;
exception when connection_exception then
    get stacked diagnostics v_detail = pg_exception_detail;
    perform korvo_link_give(p_address);
    perform korvo_link_failed(p_address, p_role, sqlerrm, v_detail);
when others or query_canceled then
    perform korvo_link_give(p_address);
    raise;
end $$;
revoke all on function korvo_link_json(text, text, text) from public;
comment on function korvo_link_json(text, text, text) is 'server only: a lookup at another server';
drop function if exists korvo_reach(text, text);

-- Receiving ends on the central server.
create or replace function korvo_peer_member_server(p_mid text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select mserver from member where mid = p_mid), '')
$$;

create or replace function korvo_peer_server_address(p_host text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select dbaddress from serverinfo where appdomain = p_host), '')
$$;

-- Member id of the company whose central company record carries business number p_eno.
create or replace function korvo_peer_member_by_eno(p_eno text) returns text
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select member_mid from enter where eno = p_eno limit 1), '')
$$;

-- Active construction companies with a server on record.
create or replace function korvo_peer_builder_members() returns setof text
language sql stable security definer set search_path = public, pg_temp as $$
    select mid::text from member
     where mchk = '1' and coalesce(mserver, '') <> '' and coalesce(modate, '') = ''
$$;

-- One value of a central lookup (p_call: a korvo_peer_* call with its quoted arguments).
create or replace function korvo_central_text(p_call text) returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_value text;
    v_detail text;
    v_central text := korvo_central_address();
begin
    if v_central = '' then
        raise exception 'the central database address is not configured';
    end if;
    -- The lookup is the link's first statement: a failure to reach the server is told as
    -- korvo_link_failed tells it, without a probe before it.
    begin
        select t.v into v_value
          from dblink(korvo_link_call(v_central), 'select ' || p_call) as t(v text);
        perform korvo_link_give(v_central);
    exception when connection_exception then
        get stacked diagnostics v_detail = pg_exception_detail;
        perform korvo_link_give(v_central);
        perform korvo_link_failed(v_central, 'central', sqlerrm, v_detail);
    when others or query_canceled then
        perform korvo_link_give(v_central);
        raise;
    end;
    return coalesce(v_value, '');
end $$;
revoke all on function korvo_central_text(text) from public;

-- Application-server host (member.mserver) of a member in the central database; '' when the
-- member is unknown or has no host on record.
create or replace function korvo_member_server(p_mid text) returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if coalesce(trim(p_mid), '') = '' then
        return '';
    end if;
    return korvo_central_text(format('korvo_peer_member_server(%L)', p_mid));
end $$;

-- Database address (serverinfo.dbaddress) of an application-server host; '' when unknown.
create or replace function korvo_server_address(p_host text) returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if coalesce(trim(p_host), '') = '' then
        return '';
    end if;
    return korvo_central_text(format('korvo_peer_server_address(%L)', p_host));
end $$;

-- Member id of the company behind the session member's customer p_ccode: the member whose
-- central company record carries the customer's business registration number; '' when none.
create or replace function korvo_cust_member(p_ccode text) returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_cno text;
begin
    if coalesce(trim(p_ccode), '') = '' then
        return '';
    end if;
    select c.cno into v_cno from customer c where c.member_mid = korvo_mid() and c.ccode = p_ccode;
    if coalesce(v_cno, '') = '' then
        return '';
    end if;
    return korvo_central_text(format('korvo_peer_member_by_eno(%L)', v_cno));
end $$;

-- Construction companies of the network (for the customer-notice picker).
create or replace function korvo_builder_members() returns table(mid varchar(10))
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_central text := korvo_central_address();
begin
    if korvo_mid() is null or v_central = '' then
        return;
    end if;
    return query
    select t.mid
      from json_to_recordset(korvo_link_json(v_central, 'central',
                                             'select m as mid from korvo_peer_builder_members() m'))
           as t(mid varchar(10));
end $$;

-- The highest notice number drawn per sender, user and day. It outlives the notices: a notice
-- the sender deleted keeps its number in the copy at the receiver, so that number is never
-- drawn again (a notice sent after it would meet the old copy there).
create table if not exists korvo_notice_number (
    mid      varchar(10) not null,
    sid      varchar(10) not null,
    sdate    char(8) not null,
    last_no  numeric not null,
    primary key (mid, sid, sdate)
);
-- Numbers drawn before this table kept them.
insert into korvo_notice_number(mid, sid, sdate, last_no)
select u.mid, u.sid, u.sdate, max(u.no::numeric)
  from usernotice u
 where u.no ~ '^[0-9]+$'
 group by u.mid, u.sid, u.sdate
on conflict (mid, sid, sdate) do update
    set last_no = greatest(korvo_notice_number.last_no, excluded.last_no);

-- Numbers a receiver refused because its copy of another notice holds them (a copy of a
-- notice the sender no longer has, from before korvo_notice_number kept every number): noted
-- outside the refused unit, which rolls its draw back, so that the next draw goes past them.
create table if not exists korvo_notice_refused (
    mid      varchar(10) not null,
    sid      varchar(10) not null,
    sdate    char(8) not null,
    no       numeric not null,
    primary key (mid, sid, sdate, no)
);

-- Draws the next notice number of the session member's user p_sid on day p_sdate: one more
-- than the highest ever drawn, held here, held by a delivered copy of a notice the sender
-- deleted (korvo_notice_deleted) or refused at a receiver, so that no copy still held anywhere
-- stands in the new notice's way. The row of the key is locked
-- before the highest are read and stays locked until the caller's transaction ends, so two
-- clients drawing at once never get the same number, and a number drawn by a transaction that
-- rolled back (nothing of it kept anywhere) is drawn again, unless a receiver refused it.
create or replace function korvo_notice_draw(p_sid text, p_sdate text) returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_last numeric;
    v_no numeric;
begin
    if v_mid is null then
        raise exception 'korvo_notice_draw: no member signed in';
    end if;
    insert into korvo_notice_number(mid, sid, sdate, last_no)
    values (v_mid, p_sid, p_sdate, 0)
    on conflict (mid, sid, sdate) do nothing;
    select n.last_no into v_last from korvo_notice_number n
     where n.mid = v_mid and n.sid = p_sid and n.sdate = p_sdate::bpchar
       for update;
    -- Read after the lock: a refusal noted while this draw waited is seen.
    select greatest(v_last, max(u.no::numeric),
                    (select max(r.no) from korvo_notice_refused r
                      where r.mid = v_mid and r.sid = p_sid and r.sdate = p_sdate::bpchar),
                    (select max(d.no::numeric) from korvo_notice_deleted d
                      where d.mid = v_mid and d.sid = p_sid and d.sdate = p_sdate::bpchar
                        and d.no ~ '^[0-9]+$')) + 1
      into v_no
      from usernotice u
     where u.mid = v_mid and u.sid = p_sid and u.sdate = p_sdate::bpchar and u.no ~ '^[0-9]+$';
    update korvo_notice_number set last_no = v_no
     where mid = v_mid and sid = p_sid and sdate = p_sdate::bpchar;
    return v_no::text;
end $$;

-- Adds one notice of the session member's user p_sid on day p_sdate to member p_tmid: one row
-- per receiving user id in p_fids ('*' for all users), all under one new number
-- (korvo_notice_draw). Runs with the caller's rights: the rows are the caller's own.
create or replace function korvo_notice_add(p_sid text, p_sdate text, p_tmid text,
                                            p_fids text[], p_desc text, p_fgroup text,
                                            p_pgubn text, p_edate text) returns text
language plpgsql as $$
declare
    v_mid text := korvo_mid();
    v_no text;
begin
    if v_mid is null then
        raise exception 'korvo_notice_add: no member signed in';
    end if;
    v_no := korvo_notice_draw(p_sid, p_sdate);
    insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, pgubn, edate)
    select v_mid, p_sid, p_sdate, v_no, f, p_tmid, p_desc, '0', p_fgroup,
           nullif(p_pgubn, ''), nullif(p_edate, '')
      from unnest(p_fids) as f;
    return v_no;
end $$;

-- Receiving end of a notice copy: takes the rows (a JSON array of usernotice rows) all in one
-- statement. A row already here as the same notice (same text, dates, group and link: a copy
-- sent again) is taken as it is, its read mark kept. A row whose key holds another notice
-- here is refused, and so is the whole copy: nothing of it is written. Returns the number of
-- rows taken, which is the number sent.
create or replace function korvo_peer_notice_receive(p_rows json) returns integer
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_count integer;
    v_sent integer := json_array_length(p_rows);
begin
    insert into usernotice as u(mid, sid, tmid, fid, sdate, edate, no, userdesc, viewchk, fgroup,
                                pgubn, remark)
    select v.mid, v.sid, v.tmid, v.fid, v.sdate, v.edate, v.no, v.userdesc, v.viewchk, v.fgroup,
           v.pgubn, v.remark
      from json_populate_recordset(null::usernotice, p_rows) v
    on conflict (mid, sid, sdate, no, fid, tmid) do update
        set userdesc = excluded.userdesc
        where (u.userdesc, u.edate, u.fgroup, u.pgubn, u.remark)
              is not distinct from (excluded.userdesc, excluded.edate, excluded.fgroup,
                                    excluded.pgubn, excluded.remark);
    get diagnostics v_count = row_count;
    if v_count < v_sent then
        raise exception '받는 곳에 같은 번호의 다른 공지가 있어 공지를 보내지 못했습니다.'
            using errcode = '23505';
    end if;
    return v_count;
end $$;

-- Notes a number the receiver refused (korvo_notice_copy), in the server's own session.
create or replace function korvo_notice_refused_note(p_mid text, p_sid text, p_sdate text,
                                                     p_no numeric) returns boolean
language sql volatile security definer set search_path = public, pg_temp as $$
    insert into korvo_notice_refused(mid, sid, sdate, no) values (p_mid, p_sid, p_sdate, p_no)
    on conflict do nothing;
    select true
$$;
revoke all on function korvo_notice_refused_note(text, text, text, numeric) from public;
comment on function korvo_notice_refused_note(text, text, text, numeric) is
    'server only: a refused notice number noted';

-- Copies the session member's rows of one notice (user, day, number, receiving member) into
-- the database at p_address. One remote call, so the copy lands whole or not at all. Returns
-- the number of rows taken there; a copy that took fewer rows than it carried raises, so the
-- caller's unit (the notice with its copy) fails instead of keeping a notice that never arrived.
-- A copy of the notice while an earlier copy of it there is undecided is refused here, before
-- anything is linked (code KV010, korvo_xfer_doc_claim).
create or replace function korvo_notice_copy(p_address text, p_sid text, p_sdate text,
                                             p_no text, p_tmid text) returns integer
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_rows json;
    v_count integer;
begin
    select json_agg(u) into v_rows
      from usernotice u
     where u.mid = korvo_mid() and u.sid = p_sid and u.sdate = p_sdate::bpchar and u.no = p_no
       and u.tmid = p_tmid;
    if v_rows is null then
        return 0;
    end if;
    -- Prepared there and decided by this transaction's commit (korvo_xfer_call).
    begin
        v_count := korvo_xfer_call(p_address,
                                   format('korvo_peer_notice_receive(%L::json)', v_rows::text),
                                   'notice:' || jsonb_build_array(korvo_mid(), p_sid, p_sdate,
                                                                  p_no, p_tmid)::text)::integer;
    exception when unique_violation then
        -- The receiver holds another notice under this number: noted in the server's own
        -- session, since this unit rolls back with its draw, so the next draw goes past it.
        if p_no ~ '^[0-9]+$' then
            begin
                perform * from dblink(korvo_xfer_self(), format(
                    'select korvo_notice_refused_note(%L, %L, %L, %s)',
                    korvo_mid(), p_sid, p_sdate, p_no::numeric)) as t(noted boolean);
            exception when connection_exception then
                perform korvo_self_failed(sqlerrm);
            end;
        end if;
        raise;
    end;
    if v_count is distinct from json_array_length(v_rows) then
        raise exception '받는 곳에 공지가 전달되지 않았습니다 (보낸 행 %, 받은 행 %).',
            json_array_length(v_rows), coalesce(v_count, 0);
    end if;
    return v_count;
end $$;

-- Receiving end: ids of the users of member p_tmid here who receive notices (no sub-code, not
-- barred from signing in). Only the ids leave this database.
create or replace function korvo_peer_partner_users(p_tmid text) returns setof varchar(10)
language sql stable security definer set search_path = public, pg_temp as $$
    select puid from puser
     where member_mid = p_tmid and coalesce(puscode, '') = '' and pcuse <> '1'
     order by puid
$$;

-- Users of member p_tmid who receive notices, in the database at p_address ('' for this one).
create or replace function korvo_partner_users(p_address text, p_tmid text)
returns table(puid varchar(10))
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
begin
    if korvo_mid() is null then
        return;
    end if;
    if coalesce(p_address, '') = '' then
        return query select * from korvo_peer_partner_users(p_tmid);
        return;
    end if;
    return query
    select p.puid
      from json_to_recordset(korvo_link_json(
               p_address, 'partner',
               format('select u as puid from korvo_peer_partner_users(%L) u', p_tmid)))
           as p(puid varchar(10));
end $$;

-- Receiving end of a read mark: the sender's copy of a notice.
create or replace function korvo_peer_notice_mark_read(p_mid text, p_sid text, p_sdate text,
                                                       p_fid text, p_tmid text, p_no text)
returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    update usernotice set viewchk = '1'
     where mid = p_mid and sid = p_sid and sdate = p_sdate::bpchar and fid = p_fid and tmid = p_tmid
       and no = p_no;
    return found;
end $$;

-- Marks one notice read: in this database, and in the sender's database when the sender lives
-- on another application server than p_own_server. Only a notice that the session member sent
-- or received is marked. Returns false when the sender's copy could not be reached or marked
-- (the local mark stays); true otherwise.
create or replace function korvo_notice_mark_read(p_own_server text, p_mid text, p_sid text,
                                                  p_sdate text, p_fid text, p_tmid text,
                                                  p_no text) returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_me text := korvo_mid();
    v_server text;
    v_address text;
begin
    if v_me is null or (p_mid is distinct from v_me and p_tmid is distinct from v_me) then
        raise exception 'korvo_notice_mark_read: the notice is not the member''s';
    end if;
    update usernotice set viewchk = '1'
     where mid = p_mid and sid = p_sid and sdate = p_sdate::bpchar and fid = p_fid and tmid = p_tmid
       and no = p_no;
    if p_mid = p_tmid then
        return true;
    end if;
    begin
        v_server := korvo_member_server(p_mid);
        if v_server = '' or v_server = p_own_server then
            return true;
        end if;
        v_address := korvo_server_address(v_server);
        perform korvo_xfer_call(v_address,
            format('korvo_peer_notice_mark_read(%L, %L, %L, %L, %L, %L)',
                   p_mid, p_sid, p_sdate, p_fid, p_tmid, p_no));
        return true;
    exception when others then
        raise warning 'korvo_notice_mark_read: %', sqlerrm;
        return false;
    end;
end $$;

-- Older forms that took the member or the central address from the caller.
drop function if exists korvo_member_server(text, text);
drop function if exists korvo_server_address(text, text);
drop function if exists korvo_cust_member(text, text, text);
drop function if exists korvo_notice_add(text, text, text, text, text[], text, text, text, text);
drop function if exists korvo_notice_copy(text, text, text, text, text, text);
drop function if exists korvo_notice_mark_read(text, text, text, text, text, text, text, text);

-- Notices: the sender's rows and the rows addressed to the member. Only the sender adds,
-- changes and deletes them; the receiver reads them, sets the read mark (viewchk) and takes a
-- notice off its own list (thide "1": the row stays, the sender's record).
alter table usernotice add column if not exists thide char(1);
alter table usernotice enable row level security;
drop policy if exists korvo_read on usernotice;
drop policy if exists korvo_add on usernotice;
drop policy if exists korvo_mark on usernotice;
drop policy if exists korvo_drop on usernotice;
create policy korvo_read on usernotice for select to korvo_member
    using (mid = korvo_session_member_id()
           or (tmid = korvo_session_member_id()
               and thide is distinct from '1'));
create policy korvo_add on usernotice for insert to korvo_member
    with check (mid = korvo_session_member_id());
create policy korvo_mark on usernotice for update to korvo_member
    using (mid = korvo_session_member_id()
           or tmid = korvo_session_member_id())
    with check (mid = korvo_session_member_id()
                or tmid = korvo_session_member_id());
create policy korvo_drop on usernotice for delete to korvo_member
    using (mid = korvo_session_member_id()
           or tmid = korvo_session_member_id());

-- The receiver's update: the read mark and its own list's mark, nothing else. The sender's:
-- its text and state, never who sent it or who gets it (nor the number that keys it).
create or replace function korvo_usernotice_mark_trigger() returns trigger
language plpgsql set search_path = public, pg_temp as $$
declare
    v_me text := korvo_mid();
begin
    if v_me is null then
        return new;
    end if;
    if old.mid is distinct from v_me then
        if (to_jsonb(new) - 'viewchk' - 'thide') is distinct from (to_jsonb(old) - 'viewchk' - 'thide') then
            raise exception '받은 알림은 읽음 표시만 바꿀 수 있습니다.' using errcode = '42501';
        end if;
    elsif (new.mid, new.sid, new.sdate, new.no, new.fid, new.tmid)
          is distinct from (old.mid, old.sid, old.sdate, old.no, old.fid, old.tmid) then
        raise exception '보낸 알림의 보낸 곳과 받는 곳은 바꿀 수 없습니다.' using errcode = '42501';
    end if;
    return new;
end $$;
drop trigger if exists korvo_usernotice_mark on usernotice;
create trigger korvo_usernotice_mark before update on usernotice
    for each row execute function korvo_usernotice_mark_trigger();

-- The receiver's delete takes the notice off its list only; the sender's row stays. (As the
-- owner: the marked row is one the receiver no longer reads.)
create or replace function korvo_usernotice_drop_trigger() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    if korvo_mid() is not null and old.mid is distinct from korvo_mid() then
        update usernotice set thide = '1'
         where mid = old.mid and sid = old.sid and sdate = old.sdate and no = old.no
           and fid = old.fid and tmid = old.tmid;
        return null;
    end if;
    return old;
end $$;
drop trigger if exists korvo_usernotice_drop on usernotice;
create trigger korvo_usernotice_drop before delete on usernotice
    for each row execute function korvo_usernotice_drop_trigger();

-- A notice its sender deleted, one row per delivered copy: the copy stays at the receiver, and
-- the operator's check (netctl check) excuses that copy only while it still is the notice
-- deleted here (digest: korvo_notice_digest of the deleted row).
create table if not exists korvo_notice_deleted (
    mid      varchar(10) not null,
    sid      varchar(10) not null,
    sdate    char(8) not null,
    no       varchar(10) not null,
    fid      varchar(10) not null,
    tmid     varchar(10) not null,
    digest   text not null,
    deleted  timestamptz not null default now(),
    primary key (mid, sid, sdate, no, fid, tmid)
);
revoke all on korvo_notice_deleted from public;

-- What a notice's copy must carry as its sender's: its text, dates, group and link.
create or replace function korvo_notice_digest(n usernotice) returns text
language sql immutable as $$
    select md5(concat_ws('|', n.userdesc, n.edate, n.fgroup, n.pgubn, n.remark))
$$;

create or replace function korvo_usernotice_deleted_trigger() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
begin
    if old.tmid is not null and old.tmid is distinct from old.mid then
        insert into korvo_notice_deleted(mid, sid, sdate, no, fid, tmid, digest)
        values (old.mid, old.sid, old.sdate, old.no, old.fid, old.tmid, korvo_notice_digest(old))
        on conflict (mid, sid, sdate, no, fid, tmid) do update
            set digest = excluded.digest, deleted = excluded.deleted;
    end if;
    return null;
end $$;
drop trigger if exists korvo_usernotice_deleted on usernotice;
create trigger korvo_usernotice_deleted after delete on usernotice
    for each row execute function korvo_usernotice_deleted_trigger();

alter table usernoticelog enable row level security;
drop policy if exists korvo_read on usernoticelog;
create policy korvo_read on usernoticelog for select to korvo_member
    using (mid = korvo_session_member_id()
           or tmid = korvo_session_member_id());
