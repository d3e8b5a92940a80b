-- Document numbers, line numbers, the document-exists test and the server clock.
-- Numbers are drawn from counter rows: one per table, member, warehouse, day (and document, for
-- line numbers). Drawing takes the row lock of the counter, so two clients drawing at once never
-- get the same number; a number already stored in the slip table is never handed out again.
-- Table and column names come only from the fixed lists below. Idempotent.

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

-- Next document number of a table, member, warehouse and day. Estimates are numbered per
-- member and day; their warehouse argument is ignored.
create or replace function korvo_mast_seq(chktable text, mid text, scode text, mdate text)
returns integer language plpgsql volatile as $$
declare
    c record;
    v_table text := lower(trim(chktable));
    v_scode text := coalesce(trim(scode), '');
    v_stored integer;
begin
    select * into c from korvo_slip_header_columns(v_table);
    if c.scode_col is null then
        v_scode := '';
        execute format('select max(%1$I::integer) from %2$I where %3$I = $1 and %4$I = $2'
                       ' and %1$I ~ ''^[0-9]{1,9}$''',
                       c.no_col, v_table, c.member_col, c.date_col)
           into v_stored using trim(mid), trim(mdate);
    else
        execute format('select max(%1$I::integer) from %2$I where %3$I = $1 and %4$I = $2'
                       ' and %5$I = $3 and %1$I ~ ''^[0-9]{1,9}$''',
                       c.no_col, v_table, c.member_col, c.scode_col, c.date_col)
           into v_stored using trim(mid), v_scode, trim(mdate);
    end if;
    return korvo_draw(v_table, trim(mid), v_scode, trim(mdate), '', v_stored);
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
