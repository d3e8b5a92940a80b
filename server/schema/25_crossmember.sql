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

-- Application-server host (member.mserver) of a member, read from the central database at
-- p_base; '' when the member is unknown or has no host on record.
create or replace function korvo_member_server(p_base text, p_mid text) returns text
language plpgsql as $$
declare
    v_server text;
begin
    if coalesce(trim(p_mid), '') = '' then
        return '';
    end if;
    select m.mserver into v_server
      from dblink(korvo_link(p_base), format('select mserver from member where mid = %L', p_mid))
           as m(mserver varchar(60))
     limit 1;
    return coalesce(v_server, '');
end $$;

-- Database address (serverinfo.dbaddress) of an application-server host; '' when unknown.
create or replace function korvo_server_address(p_base text, p_host text) returns text
language plpgsql as $$
declare
    v_address text;
begin
    if coalesce(trim(p_host), '') = '' then
        return '';
    end if;
    select s.dbaddress into v_address
      from dblink(korvo_link(p_base),
                  format('select dbaddress from serverinfo where appdomain = %L', p_host))
           as s(dbaddress varchar(60))
     limit 1;
    return coalesce(v_address, '');
end $$;

-- Member id of the company behind customer p_ccode of member p_mid: the member whose company
-- record (central enter) carries the customer's business registration number; '' when none.
create or replace function korvo_cust_member(p_base text, p_mid text, p_ccode text) returns text
language plpgsql as $$
declare
    v_cno text;
    v_member text;
begin
    if coalesce(trim(p_ccode), '') = '' then
        return '';
    end if;
    select c.cno into v_cno from customer c where c.member_mid = p_mid and c.ccode = p_ccode;
    if coalesce(v_cno, '') = '' then
        return '';
    end if;
    select e.member_mid into v_member
      from dblink(korvo_link(p_base), format('select member_mid from enter where eno = %L', v_cno))
           as e(member_mid varchar(10))
     limit 1;
    return coalesce(v_member, '');
end $$;

-- Adds one notice of sender p_mid/p_sid on day p_sdate to member p_tmid: one row per receiving
-- user id in p_fids ('*' for all users), all under one new number. The number is one more than
-- the highest of that sender, user and day; drawing and inserting run under a lock on that key,
-- so two clients posting at the same moment never draw the same number. Returns the number.
create or replace function korvo_notice_add(p_mid text, p_sid text, p_sdate text, p_tmid text,
                                            p_fids text[], p_desc text, p_fgroup text,
                                            p_pgubn text, p_edate text) returns text
language plpgsql as $$
declare
    v_no text;
begin
    perform pg_advisory_xact_lock(hashtext('usernotice'),
                                  hashtext(p_mid || '/' || p_sid || '/' || p_sdate));
    select (coalesce(max(u.no::numeric), 0) + 1)::text into v_no
      from usernotice u
     where u.mid = p_mid and u.sid = p_sid and u.sdate = p_sdate and u.no ~ '^[0-9]+$';
    insert into usernotice(mid, sid, sdate, no, fid, tmid, userdesc, viewchk, fgroup, pgubn, edate)
    select p_mid, p_sid, p_sdate, v_no, f, p_tmid, p_desc, '0', p_fgroup,
           nullif(p_pgubn, ''), nullif(p_edate, '')
      from unnest(p_fids) as f;
    return v_no;
end $$;

-- Copies this database's rows of one notice (sender, user, day, number, receiving member) into
-- the database at p_address, skipping rows that are there already. One remote statement, so
-- the copy lands whole or not at all. Returns the number of rows inserted there.
create or replace function korvo_notice_copy(p_address text, p_mid text, p_sid text,
                                             p_sdate text, p_no text, p_tmid text)
returns integer
language plpgsql as $$
declare
    v_values text;
    v_status text;
begin
    select string_agg(format('(%L, %L, %L, %L, %L, %L, %L, %L, %L, %L, %L)',
                             u.mid, u.sid, u.tmid, u.fid, u.sdate, u.edate, u.no, u.userdesc,
                             u.viewchk, u.fgroup, u.pgubn), ', ')
      into v_values
      from usernotice u
     where u.mid = p_mid and u.sid = p_sid and u.sdate = p_sdate and u.no = p_no
       and u.tmid = p_tmid;
    if v_values is null then
        return 0;
    end if;
    v_status := dblink_exec(korvo_link(p_address),
        'insert into usernotice(mid, sid, tmid, fid, sdate, edate, no, userdesc, viewchk, fgroup, pgubn) '
        || 'select v.* from (values ' || v_values || ') '
        || 'as v(mid, sid, tmid, fid, sdate, edate, no, userdesc, viewchk, fgroup, pgubn) '
        || 'where not exists (select 1 from usernotice u where u.mid = v.mid and u.sid = v.sid '
        || 'and u.sdate = v.sdate and u.no = v.no and u.fid = v.fid and u.tmid = v.tmid)');
    return split_part(v_status, ' ', 3)::integer;
end $$;

-- Ids of the users of member p_tmid in the database at p_address who receive notices (no
-- sub-code, not barred from signing in). Only the id leaves that database.
create or replace function korvo_partner_users(p_address text, p_tmid text)
returns table(puid varchar(10))
language plpgsql as $$
begin
    return query
    select p.puid
      from dblink(korvo_link(p_address),
                  format('select puid from puser where member_mid = %L '
                         || 'and coalesce(puscode, '''') = '''' and pcuse <> ''1'' order by puid',
                         p_tmid))
           as p(puid varchar(10));
end $$;

-- Marks one notice read: in this database, and in the sender's database when the sender lives
-- on another application server than p_own_server. Returns false when the sender's copy could
-- not be reached or marked (the local mark stays); true otherwise.
create or replace function korvo_notice_mark_read(p_base text, p_own_server text, p_mid text,
                                                  p_sid text, p_sdate text, p_fid text,
                                                  p_tmid text, p_no text) returns boolean
language plpgsql as $$
declare
    v_server text;
    v_address text;
begin
    update usernotice set viewchk = '1'
     where mid = p_mid and sid = p_sid and sdate = p_sdate and fid = p_fid and tmid = p_tmid
       and no = p_no;
    if p_mid = p_tmid then
        return true;
    end if;
    begin
        v_server := korvo_member_server(p_base, p_mid);
        if v_server = '' or v_server = p_own_server then
            return true;
        end if;
        v_address := korvo_server_address(p_base, v_server);
        perform dblink_exec(korvo_link(v_address),
            format('update usernotice set viewchk = ''1'' where mid = %L and sid = %L '
                   || 'and sdate = %L and fid = %L and tmid = %L and no = %L',
                   p_mid, p_sid, p_sdate, p_fid, p_tmid, p_no));
        return true;
    exception when others then
        raise warning 'korvo_notice_mark_read: %', sqlerrm;
        return false;
    end;
end $$;
