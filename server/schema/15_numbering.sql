-- Document numbers, line numbers, the document-exists test and the server clock.
-- Numbers are drawn from counter rows: one per table, member, warehouse, day (and document, for
-- line numbers). Drawing takes the row lock of the counter, so two clients drawing at once never
-- get the same number; a number already stored in the slip table is never handed out again.
-- Document numbers are drawn in the server's own session and held for the drawing transaction
-- (korvo_numbering_hold), so that the counter is locked while a number is drawn, not until the
-- drawing unit ends: users of one member saving in one warehouse on one day go side by side.
-- A number whose transaction rolled back is given back and drawn next, so the numbers stay
-- without gaps. Table and column names come only from the fixed lists below. Idempotent.

create table if not exists korvo_numbering (
    tbl     text not null,
    mid     text not null,
    scode   text not null,
    mdate   text not null,
    no      text not null,
    lastno  integer not null,
    primary key (tbl, mid, scode, mdate, no)
);

-- Key columns of a header table: member, warehouse (null: the kind has none), date, number.
create or replace function korvo_slip_header_columns(p_table text,
    out member_col text, out scode_col text, out date_col text, out no_col text)
language plpgsql immutable as $$
begin
    case p_table
        when 'estmast' then member_col := 'member_mid'; date_col := 'emdate'; no_col := 'emno';
        when 'favmast' then member_col := 'member_mid'; scode_col := 'fmscode';
                            date_col := 'fmdate'; no_col := 'fmno';
        when 'taxmast' then member_col := 'member_mid'; scode_col := 'tmscode';
                            date_col := 'tmdate'; no_col := 'tmno';
        when 'ordmast', 'ord2mast' then date_col := 'omdate'; no_col := 'omno';
        when 'supmast' then date_col := 'smdate'; no_col := 'smno';
        when 'warmast' then date_col := 'wmdate'; no_col := 'wmno';
        when 'givmast' then date_col := 'gmdate'; no_col := 'gmno';
        when 'hinmast' then date_col := 'hmdate'; no_col := 'hmno';
        when 'junmast' then date_col := 'jmdate'; no_col := 'jmno';
        when 'losmast' then date_col := 'lmdate'; no_col := 'lmno';
        else
            raise exception 'unknown slip table "%"', p_table using errcode = '22023';
    end case;
    if member_col is null then
        member_col := 'site_member_mid';
        scode_col := 'site_scode';
    end if;
end $$;

-- Key columns of a line table: the header key as repeated in the line, and the line number.
create or replace function korvo_slip_line_columns(p_table text,
    out member_col text, out scode_col text, out date_col text, out no_col text,
    out sno_col text)
language plpgsql immutable as $$
declare
    v_header text;
    v_letter text;
begin
    case p_table
        when 'estdetail' then v_header := 'estmast'; v_letter := 'e';
        when 'favdetail' then v_header := 'favmast'; v_letter := 'f';
        when 'taxdetail' then v_header := 'taxmast'; v_letter := 't';
        when 'orddetail' then v_header := 'ordmast'; v_letter := 'o';
        when 'ord2detail' then v_header := 'ordmast'; v_letter := 'o';
        when 'supdetail' then v_header := 'supmast'; v_letter := 's';
        when 'wardetail' then v_header := 'warmast'; v_letter := 'w';
        when 'givdetail' then v_header := 'givmast'; v_letter := 'g';
        when 'hindetail' then v_header := 'hinmast'; v_letter := 'h';
        when 'jundetail' then v_header := 'junmast'; v_letter := 'j';
        when 'losdetail' then v_header := 'losmast'; v_letter := 'l';
        else
            raise exception 'unknown slip line table "%"', p_table using errcode = '22023';
    end case;
    select v_header || '_' || h.member_col, v_header || '_' || h.scode_col,
           v_header || '_' || h.date_col, v_header || '_' || h.no_col
      into member_col, scode_col, date_col, no_col
      from korvo_slip_header_columns(v_header) h;
    sno_col := v_letter || 'dsno';
end $$;

-- Draws the next value of one counter: one more than both the counter and the highest number
-- already stored (p_stored).
create or replace function korvo_draw(p_tbl text, p_mid text, p_scode text, p_mdate text,
                                      p_no text, p_stored integer)
returns integer language sql volatile as $$
    insert into korvo_numbering as n (tbl, mid, scode, mdate, no, lastno)
    values (p_tbl, p_mid, p_scode, p_mdate, p_no, coalesce(p_stored, 0) + 1)
    on conflict (tbl, mid, scode, mdate, no)
    do update set lastno = greatest(n.lastno + 1, excluded.lastno)
    returning lastno
$$;

-- Document numbers handed out whose drawing transaction (xid) has not ended, or has ended
-- while a lower number of the key was still held: the counter (korvo_numbering, no '') moves
-- over a held number only once it and every number below it are settled.
create table if not exists korvo_numbering_hold (
    tbl     text not null,
    mid     text not null,
    scode   text not null,
    mdate   text not null,
    n       integer not null,
    xid     xid8 not null,
    primary key (tbl, mid, scode, mdate, n)
);

-- A document number as stored: at least four digits, zero-padded on the left.
create or replace function korvo_number_text(p_n integer) returns text
language sql immutable as $$
    select case when p_n < 10000 then lpad(p_n::text, 4, '0') else p_n::text end
$$;

-- Draws the next document number of a key for the transaction p_xid, in a transaction of its
-- own (the server's own session runs it for korvo_mast_seq): the lowest number above the counter
-- that no transaction holds and no stored document has. Before it, the numbers of rolled-back
-- transactions are given back, and the counter moves over the held numbers whose transaction
-- committed, from the bottom up, and over stored numbers right above it (documents written
-- without a draw). A new counter starts at the highest stored number. Only index probes while
-- the counter is locked, so that draws of one key follow each other quickly. A number wider
-- than the table's number column is refused with the user's message (54000) and nothing of
-- the draw is kept: the key's numbers are used up, other warehouses and days draw as before.
create or replace function korvo_mast_take(p_tbl text, p_mid text, p_scode text, p_mdate text,
                                           p_xid xid8)
returns integer language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    c record;
    v_max bigint;
    v_where text;
    v_last integer;
    v_stored integer;
    v_no integer;
    v_taken boolean;
begin
    select * into c from korvo_slip_header_columns(p_tbl);
    v_where := format('t.%I = $1 and t.%I = $2', c.member_col, c.date_col)
               || case when c.scode_col is null then '' else format(' and t.%I = $3', c.scode_col) end;
    select n.lastno into v_last from korvo_numbering n
     where n.tbl = p_tbl and n.mid = p_mid and n.scode = p_scode and n.mdate = p_mdate
       and n.no = ''
       for update;
    if not found then
        execute format('select max(t.%1$I::integer) from %2$I t where %3$s'
                       ' and t.%1$I ~ ''^[0-9]{1,9}$''', c.no_col, p_tbl, v_where)
           into v_stored using p_mid, p_mdate, p_scode;
        insert into korvo_numbering(tbl, mid, scode, mdate, no, lastno)
        values (p_tbl, p_mid, p_scode, p_mdate, '', coalesce(v_stored, 0))
        on conflict (tbl, mid, scode, mdate, no) do nothing;
        select n.lastno into v_last from korvo_numbering n
         where n.tbl = p_tbl and n.mid = p_mid and n.scode = p_scode and n.mdate = p_mdate
           and n.no = ''
           for update;
    end if;
    v_stored := v_last;
    delete from korvo_numbering_hold h
     where h.tbl = p_tbl and h.mid = p_mid and h.scode = p_scode and h.mdate = p_mdate
       and pg_xact_status(h.xid) = 'aborted';
    -- A transaction too old for its status to be known ended long ago: its number is kept.
    -- Committed numbers at or below the counter are past already; the counter moves over the
    -- committed ones right above it, one at a time.
    delete from korvo_numbering_hold h
     where h.tbl = p_tbl and h.mid = p_mid and h.scode = p_scode and h.mdate = p_mdate
       and h.n <= v_last
       and coalesce(pg_xact_status(h.xid), 'committed') = 'committed';
    loop
        delete from korvo_numbering_hold h
         where h.tbl = p_tbl and h.mid = p_mid and h.scode = p_scode and h.mdate = p_mdate
           and h.n = v_last + 1
           and coalesce(pg_xact_status(h.xid), 'committed') = 'committed';
        exit when not found;
        v_last := v_last + 1;
    end loop;
    v_no := v_last + 1;
    loop
        if not exists (select 1 from korvo_numbering_hold h
                        where h.tbl = p_tbl and h.mid = p_mid and h.scode = p_scode
                          and h.mdate = p_mdate and h.n = v_no) then
            execute format('select exists (select 1 from %1$I t where %2$s and t.%3$I = $4)',
                           p_tbl, v_where, c.no_col)
               into v_taken using p_mid, p_mdate, p_scode, korvo_number_text(v_no);
            exit when not v_taken;
            if v_no = v_last + 1 then
                v_last := v_no;
            end if;
        end if;
        v_no := v_no + 1;
    end loop;
    -- The widest number the table's number column holds (null: no limit).
    select (10 ^ (a.atttypmod - 4))::bigint - 1 into v_max
      from pg_attribute a
     where a.attrelid = p_tbl::regclass and a.attname = c.no_col and a.atttypmod between 5 and 13;
    if v_no > v_max then
        raise exception '%', format('%s%s 전표 번호를 모두 사용했습니다 (하루 %s번까지). '
                                    '다른 날짜%s로 저장하세요.',
                                    case when c.scode_col is null then ''
                                         else format('창고 %s의 ', p_scode) end,
                                    case when p_mdate ~ '^[0-9]{8}$'
                                         then format('%s-%s-%s', substr(p_mdate, 1, 4),
                                                     substr(p_mdate, 5, 2), substr(p_mdate, 7, 2))
                                         else p_mdate end,
                                    v_max,
                                    case when c.scode_col is null then '' else '나 창고' end)
            using errcode = '54000';
    end if;
    if v_last <> v_stored then
        update korvo_numbering n set lastno = v_last
         where n.tbl = p_tbl and n.mid = p_mid and n.scode = p_scode and n.mdate = p_mdate
           and n.no = '';
    end if;
    insert into korvo_numbering_hold(tbl, mid, scode, mdate, n, xid)
    values (p_tbl, p_mid, p_scode, p_mdate, v_no, p_xid);
    return v_no;
end $$;
revoke all on function korvo_mast_take(text, text, text, text, xid8) from public;
comment on function korvo_mast_take(text, text, text, text, xid8) is
    'server only: the draw of korvo_mast_seq, in the server''s own session';

-- Next document number of a table, member, warehouse and day. Estimates are numbered per
-- member and day; their warehouse argument is ignored. Drawn and committed in the server's own
-- session (korvo_xfer_self; it ends with the draw), so the
-- counter is locked for the draw only; the number is held for the caller's transaction: given
-- back, and drawn next, when that rolls back. A member session draws its own member's numbers
-- only.
create or replace function korvo_mast_seq(chktable text, mid text, scode text, mdate text)
returns integer language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    c record;
    v_table text := lower(trim(chktable));
    v_mid text := trim(mid);
    v_scode text := coalesce(trim(scode), '');
    v_no integer;
begin
    if korvo_mid() is not null and korvo_mid() is distinct from v_mid then
        raise exception 'korvo_mast_seq: member "%" draws only its own numbers', korvo_mid()
            using errcode = '42501';
    end if;
    select * into c from korvo_slip_header_columns(v_table);
    if c.scode_col is null then
        v_scode := '';
    end if;
    begin
        select t.n into v_no
          from dblink(korvo_xfer_self(),
                      format('select korvo_mast_take(%L, %L, %L, %L, %L::xid8)', v_table, v_mid,
                             v_scode, trim(mdate), pg_current_xact_id()::text)) as t(n integer);
    exception when connection_exception then
        perform korvo_self_failed(sqlerrm);   -- the own pool full or not there: this server's fault
    end;
    return v_no;
end $$;

-- Next line number of one document.
create or replace function korvo_detail_seq(chktable text, mid text, scode text, mdate text,
                                            no text)
returns integer language plpgsql volatile as $$
declare
    c record;
    v_table text := lower(trim(chktable));
    v_scode text := coalesce(trim(scode), '');
    v_stored integer;
begin
    select * into c from korvo_slip_line_columns(v_table);
    if v_table = 'estdetail' then
        v_scode := '';
        execute format('select max(%1$I)::integer from %2$I where %3$I = $1 and %4$I = $2'
                       ' and %5$I = $3',
                       c.sno_col, v_table, c.member_col, c.date_col, c.no_col)
           into v_stored using trim(mid), trim(mdate), trim(no);
    else
        execute format('select max(%1$I)::integer from %2$I where %3$I = $1 and %4$I = $2'
                       ' and %5$I = $3 and %6$I = $4',
                       c.sno_col, v_table, c.member_col, c.scode_col, c.date_col, c.no_col)
           into v_stored using trim(mid), v_scode, trim(mdate), trim(no);
    end if;
    return korvo_draw(v_table, trim(mid), v_scode, trim(mdate), trim(no), v_stored);
end $$;

-- Number of header rows with the key member, warehouse, date and number. The sub-contract code
-- is not part of any header key and does not narrow the count.
create or replace function korvo_mast_exists(chktable text, mid text, scode text, sucode text,
                                             mdate text, no text)
returns integer language plpgsql stable as $$
declare
    c record;
    v_table text := lower(trim(chktable));
    v_count integer;
begin
    select * into c from korvo_slip_header_columns(v_table);
    if c.scode_col is null then
        execute format('select count(*) from %I where %I = $1 and %I = $2 and %I = $3',
                       v_table, c.member_col, c.date_col, c.no_col)
           into v_count using trim(mid), trim(mdate), trim(no);
    else
        execute format('select count(*) from %I where %I = $1 and %I = $2 and %I = $3'
                       ' and %I = $4',
                       v_table, c.member_col, c.scode_col, c.date_col, c.no_col)
           into v_count using trim(mid), coalesce(trim(scode), ''), trim(mdate), trim(no);
    end if;
    return v_count;
end $$;

-- The server's current date and time (the database clock, local time of the server).
create or replace function korvo_server_date() returns timestamp
language sql volatile as $$ select localtimestamp(0) $$;
