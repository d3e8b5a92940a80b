-- Copying a document into a partner's database on another server: one engine for every kind of
-- document that is sent to a partner (statement, estimate, purchase order, request for quotation,
-- tax invoice), driven by a description per kind.
--
-- The sender's server gathers the sender's rows (only its own document and the rows it refers
-- to) into one JSON document and hands it, in one call over a link, to
-- korvo_peer_copy_receive on the partner's server, which checks the address and writes
-- everything in one transaction, prepared there and committed with the sender's own transaction
-- (26_crossserver.sql): the copy lands whole or not at all, together with the sender's change,
-- and a repeated copy gives the same rows as one copy.
-- Column lists come from the catalog of each side, so columns added to a table later are
-- carried without touching this file; the description names only keys and special columns.
-- Passwords, login keys and e-invoice account columns are never carried (korvo_copy_withheld).
-- Loaded into every server; every statement is idempotent. Tables may come later in a fresh
-- database, so function bodies are checked when they run.
set check_function_bodies = false;

-- Columns that partner documents need and that the slip tables may not have yet.
alter table taxmast add column if not exists tmcchk char(1);
alter table taxmast add column if not exists tmcmid varchar(10);
comment on column taxmast.tmcchk is 'sending to the buying member: 3 new, 1 sent, 0 confirmed by the buyer';
comment on column taxmast.tmcmid is 'member id of the buying member the invoice was sent to';

-- One row per kind of document.
create table if not exists korvo_copy_kind (
    kind           text primary key,
    head_table     text not null,
    addressee      text not null,
    state_col      text,
    noprice_state  text
);
comment on column korvo_copy_kind.kind is 'statement, estimate, order, quotation, taxinvoice';
comment on column korvo_copy_kind.addressee is
    'source (see korvo_copy_source) of the member ids the document is addressed to';
comment on column korvo_copy_kind.noprice_state is
    'value of the header''s state_col in which the document is sent without its prices';

-- The tables copied per kind, in the order they are written at the partner.
--   action  upsert  update when present (every column but the key), else insert
--           keep    insert when missing; an existing row is not changed
--           head    the document's header: the earlier copy (its parts, then the header) is
--                   deleted, then the header inserted
--           part    rows that belong to the header (lines, recipients, line photos): inserted
--                   after it
-- The rows taken are those whose match_cols equal the values of match_from (sources, see
-- korvo_copy_source). key_cols find an existing row at the partner (null: the primary key);
-- only_cols limit the columns copied (null: every column); price_cols are left blank when the
-- document is sent without prices.
create table if not exists korvo_copy_step (
    kind        text not null references korvo_copy_kind on delete cascade,
    seq         integer not null,
    tbl         text not null,
    action      text not null check (action in ('upsert', 'keep', 'head', 'part')),
    match_cols  text[] not null,
    match_from  text[] not null,
    key_cols    text[],
    only_cols   text[],
    price_cols  text[],
    primary key (kind, seq),
    unique (kind, tbl),
    check (cardinality(match_cols) = cardinality(match_from))
);

-- Columns never copied to a partner: the partner keeps blanks, an existing row keeps its own.
create table if not exists korvo_copy_withheld (
    tbl  text not null,
    col  text not null,
    primary key (tbl, col)
);
insert into korvo_copy_withheld(tbl, col) values
    ('member', 'mpw'), ('member', 'mmspw'), ('member', 'mauthkey'),
    ('enter', 'ehostid'), ('enter', 'ehostpw')
on conflict do nothing;

insert into korvo_copy_kind(kind, head_table, addressee, state_col, noprice_state) values
    ('statement',  'supmast', 'head.smmid',       'smchk', '5'),
    ('estimate',   'estmast', 'head.emfmid',      'emchk', '5'),
    ('order',      'ordmast', 'head.ommid',       'omchk', '5'),
    ('quotation',  'favmast', 'rows.assest.aetmid', null,  null),
    ('taxinvoice', 'taxmast', 'head.tmcmid',      null,    null)
on conflict (kind) do update
    set head_table = excluded.head_table, addressee = excluded.addressee,
        state_col = excluded.state_col, noprice_state = excluded.noprice_state;

-- The description itself is rewritten whole on every load.
delete from korvo_copy_step
 where kind in ('statement', 'estimate', 'order', 'quotation', 'taxinvoice');
insert into korvo_copy_step(kind, seq, tbl, action, match_cols, match_from, key_cols, only_cols,
                            price_cols) values
    -- transaction statement
    ('statement', 1, 'member', 'upsert', '{mid}', '{sender}', null, null, null),
    ('statement', 2, 'enter', 'upsert', '{member_mid,ecode}', '{sender,const.00}', '{member_mid}',
     null, null),
    ('statement', 3, 'site', 'upsert', '{member_mid,scode}', '{sender,head.site_scode}', null,
     null, null),
    ('statement', 4, 'customer', 'upsert', '{member_mid,ccode}', '{sender,head.smccode}', null,
     '{member_mid,ccode,cgubn,cno,cname,cdate}', null),
    ('statement', 5, 'supmast', 'head', '{site_member_mid,site_scode,smdate,smno}',
     '{sender,key.1,key.2,key.3}', null, null, '{smkumk,smvat,smtkumk}'),
    ('statement', 6, 'supdetail', 'part',
     '{supmast_site_member_mid,supmast_site_scode,supmast_smdate,supmast_smno}',
     '{sender,head.site_scode,head.smdate,head.smno}', null, null, '{sdupr,sdkumk}'),
    ('statement', 7, 'item', 'keep', '{member_mid,icode}', '{sender,rows.supdetail.sdicode}',
     null, null, null),
    ('statement', 8, 'meitem', 'upsert', '{member_mid,stitem_stcode}',
     '{sender,rows.supdetail.stitem_stcode}', null, null, null),
    -- estimate
    ('estimate', 1, 'member', 'upsert', '{mid}', '{sender}', null, null, null),
    ('estimate', 2, 'enter', 'upsert', '{member_mid,ecode}', '{sender,const.00}', '{member_mid}',
     null, null),
    ('estimate', 3, 'customer', 'upsert', '{member_mid,ccode}', '{sender,head.emccode}', null,
     '{member_mid,ccode,cgubn,cno,cname,cdate}', null),
    ('estimate', 4, 'estmast', 'head', '{member_mid,emdate,emno}', '{sender,key.1,key.2}', null,
     null, '{emkumk,emvat,emtkumk}'),
    ('estimate', 5, 'estdetail', 'part', '{estmast_member_mid,estmast_emdate,estmast_emno}',
     '{sender,head.emdate,head.emno}', null, null, '{edupr,edkumk}'),
    ('estimate', 6, 'item', 'keep', '{member_mid,icode}', '{sender,rows.estdetail.edicode}',
     null, null, null),
    ('estimate', 7, 'meitem', 'upsert', '{member_mid,stitem_stcode}',
     '{sender,rows.estdetail.stitem_stcode}', null, null, null),
    -- purchase order
    ('order', 1, 'member', 'upsert', '{mid}', '{sender}', null, null, null),
    ('order', 2, 'enter', 'upsert', '{member_mid,ecode}', '{sender,const.00}', '{member_mid}',
     null, null),
    ('order', 3, 'site', 'upsert', '{member_mid,scode}', '{sender,head.site_scode}', null, null,
     null),
    ('order', 4, 'customer', 'upsert', '{member_mid,ccode}', '{sender,head.omccode}', null,
     '{member_mid,ccode,cgubn,cno,cname,cdate}', null),
    ('order', 5, 'ordmast', 'head', '{site_member_mid,site_scode,omdate,omno}',
     '{sender,key.1,key.2,key.3}', null, null, '{omkumk,omvat,omtkumk}'),
    ('order', 6, 'orddetail', 'part',
     '{ordmast_site_member_mid,ordmast_site_scode,ordmast_omdate,ordmast_omno}',
     '{sender,head.site_scode,head.omdate,head.omno}', null, null, '{odupr,odkumk}'),
    ('order', 7, 'item', 'keep', '{member_mid,icode}', '{sender,rows.orddetail.odicode}', null,
     null, null),
    ('order', 8, 'meitem', 'upsert', '{member_mid,stitem_stcode}',
     '{sender,rows.orddetail.stitem_stcode}', null, null, null),
    ('order', 9, 'itemphoto', 'part', '{member_mid,ipgubn,ipscode,ipdate,ipno}',
     '{sender,const.11,head.site_scode,head.omdate,head.omno}', null, null, null),
    ('order', 10, 'subconst', 'upsert', '{site_member_mid,site_scode,sucode}',
     '{sender,head.site_scode,head.omsucode}', null, null, null),
    ('order', 11, 'sitenote', 'upsert', '{member_mid,scode}', '{sender,head.site_scode}', null,
     null, null),
    -- request for quotation: the header, its lines and the partner's own recipient row; the
    -- customer row is the one that recipient row names
    ('quotation', 1, 'member', 'upsert', '{mid}', '{sender}', null, null, null),
    ('quotation', 2, 'enter', 'upsert', '{member_mid,ecode}', '{sender,const.00}',
     '{member_mid}', null, null),
    ('quotation', 3, 'site', 'upsert', '{member_mid,scode}', '{sender,head.fmscode}', null, null,
     null),
    ('quotation', 4, 'favmast', 'head', '{member_mid,fmscode,fmdate,fmno}',
     '{sender,key.1,key.2,key.3}', null, null, null),
    ('quotation', 5, 'favdetail', 'part',
     '{favmast_member_mid,favmast_fmscode,favmast_fmdate,favmast_fmno}',
     '{sender,head.fmscode,head.fmdate,head.fmno}', null, null, null),
    ('quotation', 6, 'assest', 'part', '{aefmid,aescode,aedate,aeno,aetmid}',
     '{sender,head.fmscode,head.fmdate,head.fmno,partner}', null, null, null),
    ('quotation', 7, 'customer', 'upsert', '{member_mid,ccode}', '{sender,rows.assest.aeccode}',
     null, '{member_mid,ccode,cgubn,cno,cname,cdate}', null),
    ('quotation', 8, 'item', 'keep', '{member_mid,icode}', '{sender,rows.favdetail.fdicode}',
     null, null, null),
    ('quotation', 9, 'meitem', 'upsert', '{member_mid,stitem_stcode}',
     '{sender,rows.favdetail.stitem_stcode}', null, null, null),
    ('quotation', 10, 'itemphoto', 'part', '{member_mid,ipgubn,ipscode,ipdate,ipno}',
     '{sender,const.07,head.fmscode,head.fmdate,head.fmno}', null, null, null),
    ('quotation', 11, 'subconst', 'upsert', '{site_member_mid,site_scode,sucode}',
     '{sender,head.fmscode,head.fmsucode}', null, null, null),
    -- tax invoice: the head-office warehouse, no cost items or materials
    ('taxinvoice', 1, 'member', 'upsert', '{mid}', '{sender}', null, null, null),
    ('taxinvoice', 2, 'enter', 'upsert', '{member_mid,ecode}', '{sender,const.00}',
     '{member_mid}', null, null),
    ('taxinvoice', 3, 'site', 'upsert', '{member_mid,scode}', '{sender,const.$$$$}', null, null,
     null),
    ('taxinvoice', 4, 'customer', 'upsert', '{member_mid,ccode}', '{sender,head.tmccode}', null,
     '{member_mid,ccode,cgubn,cno,cname,cdate}', null),
    ('taxinvoice', 5, 'taxmast', 'head', '{member_mid,tmscode,tmdate,tmno,tmkind}',
     '{sender,key.1,key.2,key.3,key.4}', null, null, null),
    ('taxinvoice', 6, 'taxdetail', 'part',
     '{taxmast_member_mid,taxmast_tmscode,taxmast_tmdate,taxmast_tmno,taxmast_tmkind}',
     '{sender,head.tmscode,head.tmdate,head.tmno,head.tmkind}', null, null, null);

-- Values of one source of the description:
--   sender          the sending member          partner   the receiving members (one, or
--                                                             those the copy is for: partners)
--   key.N           the N-th value of the document's key as the sender names it
--   head.COL        a column of the document's header
--   rows.TABLE.COL  the distinct values of a column over the rows taken from TABLE
--   const.TEXT      the text itself
-- p_doc carries sender, partner, key, head and rows. Values are the JSON texts of the rows.
create or replace function korvo_copy_source(p_from text, p_doc jsonb) returns text[]
language plpgsql immutable as $$
declare
    v_what text := split_part(p_from, '.', 1);
    v_rest text := substr(p_from, length(v_what) + 2);
begin
    case v_what
        when 'sender' then return array[p_doc ->> 'sender'];
        when 'partner' then
            if jsonb_typeof(p_doc -> 'partners') = 'array' then
                return array(select jsonb_array_elements_text(p_doc -> 'partners'));
            end if;
            return array[p_doc ->> 'partner'];
        when 'key' then return array[p_doc -> 'key' ->> (v_rest::integer - 1)];
        when 'head' then return array[p_doc -> 'head' ->> v_rest];
        when 'const' then return array[v_rest];
        when 'rows' then
            return array(select distinct r ->> split_part(v_rest, '.', 2)
                           from jsonb_array_elements(
                                    coalesce(p_doc -> 'rows' -> split_part(v_rest, '.', 1), '[]')) r
                          where r ->> split_part(v_rest, '.', 2) is not null);
        else raise exception 'korvo_copy: unknown source "%"', p_from;
    end case;
end $$;

-- Columns of a table from the catalog, in their order: name, type, and whether the column is
-- part of the primary key. An unknown table is an error.
create or replace function korvo_copy_columns(p_table text)
returns table(col text, typ text, pk boolean)
language plpgsql stable as $$
declare
    v_rel regclass := to_regclass(format('public.%I', p_table));
begin
    if v_rel is null then
        raise exception 'korvo_copy: table "%" does not exist', p_table;
    end if;
    return query
    select a.attname::text, format_type(a.atttypid, a.atttypmod),
           coalesce(a.attnum = any(i.indkey), false)
      from pg_attribute a
      left join pg_index i on i.indrelid = a.attrelid and i.indisprimary
     where a.attrelid = v_rel and a.attnum > 0 and not a.attisdropped
     order by a.attnum;
end $$;

-- The texts of a JSON array. Immutable, so that a statement given the array as a value of its
-- own plans with the texts themselves (their number included) and so finds its rows through the
-- key's index on every column of it, not on the first alone.
create or replace function korvo_json_texts(p jsonb) returns text[]
language plpgsql immutable parallel safe as $$
begin
    return array(select jsonb_array_elements_text(p));
end $$;

-- Condition over alias t: each of p_cols equals one of the values that $1 (a JSON object of
-- column -> array of texts) gives for it, compared in the column's own type.
create or replace function korvo_copy_condition(p_table text, p_cols text[]) returns text
language plpgsql stable as $$
declare
    v_sql text;
    v_missing text;
begin
    select string_agg(format('t.%1$I = any(korvo_json_texts($1 -> %1$L)::%2$s[])',
                             c.col, c.typ), ' and ' order by m.ord),
           string_agg(m.name, ', ') filter (where c.col is null)
      into v_sql, v_missing
      from unnest(p_cols) with ordinality as m(name, ord)
      left join korvo_copy_columns(p_table) c on c.col = m.name;
    if v_missing is not null then
        raise exception 'korvo_copy: table "%" has no column %', p_table, v_missing;
    end if;
    return v_sql;
end $$;

-- The JSON object of match values of one step (column -> array of texts). These helpers are
-- PL/pgSQL, whose statements are planned once a session: a copy calls them many times.
create or replace function korvo_copy_criteria(s korvo_copy_step, p_doc jsonb) returns jsonb
language plpgsql immutable as $$
begin
    return (select coalesce(jsonb_object_agg(m.col, to_jsonb(korvo_copy_source(m.src, p_doc))), '{}')
              from unnest(s.match_cols, s.match_from) as m(col, src));
end $$;

-- Columns of a step's table that are not copied: withheld ones and those outside only_cols.
create or replace function korvo_copy_dropped(s korvo_copy_step) returns text[]
language plpgsql stable as $$
begin
    return (select coalesce(array_agg(c.col), '{}')
              from korvo_copy_columns(s.tbl) c
             where exists (select 1 from korvo_copy_withheld w where w.tbl = s.tbl and w.col = c.col)
                or (s.only_cols is not null and not c.col = any(s.only_cols)));
end $$;

-- Sender side: the rows of one step as a JSON array, without the columns that are not copied,
-- and with the price columns blanked when p_noprice.
create or replace function korvo_copy_select(s korvo_copy_step, p_doc jsonb, p_noprice boolean)
returns jsonb
language plpgsql stable as $$
declare
    v_blank jsonb := '{}';
    v_rows jsonb;
begin
    if p_noprice and s.price_cols is not null then
        select coalesce(jsonb_object_agg(c, null), '{}') into v_blank from unnest(s.price_cols) c;
    end if;
    execute format('select coalesce(jsonb_agg((to_jsonb(t) - $2) || $3), ''[]'') from %I t where %s',
                   s.tbl, korvo_copy_condition(s.tbl, s.match_cols))
       into v_rows
      using korvo_copy_criteria(s, p_doc), korvo_copy_dropped(s), v_blank;
    return v_rows;
end $$;

-- Sender side: the whole copy of one document of p_sender as one JSON document, or NULL when
-- the sender has no such document. p_key names the document as the header's key without the
-- member (e.g. warehouse, date, number of a statement).
create or replace function korvo_copy_gather(p_sender text, p_kind text, p_key text[],
                                             p_partner text)
returns jsonb
language sql stable as $$
    select korvo_copy_gather_for(p_sender, p_kind, p_key, array[p_partner])
$$;

-- The same for several receiving members that one database serves (the recipients of a
-- request for quotation on one server): one copy carries the rows addressed to each of them.
create or replace function korvo_copy_gather_for(p_sender text, p_kind text, p_key text[],
                                                 p_partners text[])
returns jsonb
language plpgsql stable as $$
declare
    k korvo_copy_kind;
    s korvo_copy_step;
    v_doc jsonb;
    v_rows jsonb;
    v_noprice boolean;
begin
    select * into k from korvo_copy_kind where kind = p_kind;
    if not found then
        raise exception 'korvo_copy: unknown kind of document "%"', p_kind;
    end if;
    v_doc := jsonb_build_object('kind', p_kind, 'sender', p_sender, 'partner', p_partners[1],
                                'partners', to_jsonb(p_partners), 'key', to_jsonb(p_key),
                                'rows', '{}'::jsonb);
    -- The header first: the other steps take their values from it.
    select * into s from korvo_copy_step where kind = p_kind and action = 'head';
    v_rows := korvo_copy_select(s, v_doc, false);
    if jsonb_array_length(v_rows) <> 1 then
        return null;
    end if;
    v_doc := v_doc || jsonb_build_object('head', v_rows -> 0);
    v_noprice := k.state_col is not null and (v_doc -> 'head' ->> k.state_col) = k.noprice_state;
    if v_noprice and s.price_cols is not null then
        v_doc := jsonb_set(v_doc, '{head}', (v_doc -> 'head')
                           || (select jsonb_object_agg(c, null) from unnest(s.price_cols) c));
    end if;
    for s in select * from korvo_copy_step where kind = p_kind and action <> 'head' order by seq loop
        v_doc := jsonb_set(v_doc, array['rows', s.tbl], korvo_copy_select(s, v_doc, v_noprice));
    end loop;
    return v_doc;
end $$;

-- Receiving side: writes the rows of one step. Columns are those of this database's table that
-- the rows carry, less the columns never copied.
create or replace function korvo_copy_write(s korvo_copy_step, p_rows jsonb) returns void
language plpgsql as $$
declare
    v_cols text[];
    v_pk text[];
    v_keys text[];
    v_set text[];
    v_match text;
    v_dropped text[] := korvo_copy_dropped(s);
begin
    if jsonb_array_length(p_rows) = 0 then
        return;
    end if;
    select array_agg(c.col) filter (where exists (select 1 from jsonb_array_elements(p_rows) r
                                                   where r ? c.col)
                                      and not c.col = any(v_dropped)),
           array_agg(c.col) filter (where c.pk)
      into v_cols, v_pk
      from korvo_copy_columns(s.tbl) c;
    v_keys := coalesce(s.key_cols, v_pk);
    select string_agg(format('t.%1$I = r.%1$I', k), ' and ') into v_match from unnest(v_keys) k;
    -- Rows that documents share (the sender's company, warehouse, customer, materials) are
    -- written only when missing or different, so that copies of other documents of the same
    -- sender, prepared and not yet committed, do not hold them and no copy waits for another.
    -- A row that a copy still in flight is adding is left to it and then brought up to date.
    execute format('insert into %I (%s) select %s from jsonb_populate_recordset(null::%I, $1) r %s',
                   s.tbl,
                   (select string_agg(format('%I', c), ', ') from unnest(v_cols) c),
                   (select string_agg(format('r.%I', c), ', ') from unnest(v_cols) c),
                   s.tbl,
                   case when s.action in ('upsert', 'keep')
                        then format('where not exists (select 1 from %I t where %s) '
                                    'on conflict do nothing', s.tbl, v_match)
                        else '' end)
      using p_rows;
    if s.action = 'upsert' then
        v_set := array(select c from unnest(v_cols) c where not c = any(v_keys || v_pk));
        if cardinality(v_set) > 0 then
            execute format('update %I t set (%s) = row(%s) '
                           'from jsonb_populate_recordset(null::%I, $1) r '
                           'where %s and row(%s) is distinct from row(%s)',
                           s.tbl,
                           (select string_agg(format('%I', c), ', ') from unnest(v_set) c),
                           (select string_agg(format('r.%I', c), ', ') from unnest(v_set) c),
                           s.tbl, v_match,
                           (select string_agg(format('t.%I', c), ', ') from unnest(v_set) c),
                           (select string_agg(format('r.%I', c), ', ') from unnest(v_set) c))
              using p_rows;
        end if;
    end if;
end $$;

-- Tries the transaction-long exclusive lock p_name of space p_space (the key as korvo_lock
-- makes it): true when taken (or held by this transaction already), false at once when another
-- transaction holds it, a prepared one included. For the server's functions only.
create or replace function korvo_lock_try(p_space text, p_name text) returns boolean
language sql volatile security definer set search_path = pg_catalog, pg_temp as $$
    select pg_try_advisory_xact_lock(public.korvo_lock_key(p_space, p_name))
$$;
comment on function korvo_lock_try(text, text) is 'server only: an advisory lock, not waited for';

-- Receiving side: the copy of one document (see korvo_copy_gather) written in the caller's
-- transaction, which is the one call's own: it lands whole or raises and leaves nothing.
-- Refused unless the document is addressed to p_doc.partner (and to each of p_doc.partners,
-- when the copy is for several), members that this database serves (their member rows name the
-- server the sender reached), and unless every row lies
-- inside the document: under the sender's member id and the document's own key values.
-- Copies of one document are written one at a time (a second one while the first is
-- undecided is refused at once, code 55P03); copies of different documents of one sender side
-- by side (see korvo_copy_write). The rows of the earlier copy that this one replaces are
-- claimed without waiting (55P03 when another transaction holds one); other locks wait as long
-- as the part's lock_timeout (korvo_xfer_lock_wait): the caller holds a link meanwhile.
-- Answers the number of rows written.
create or replace function korvo_peer_copy_receive(p_doc jsonb) returns integer
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    k korvo_copy_kind;
    s korvo_copy_step;
    p korvo_copy_step;
    v_sender text := p_doc ->> 'sender';
    v_partner text;
    v_doc jsonb;
    v_rows jsonb;
    v_criteria jsonb;
    v_outside integer;
    v_written integer := 0;
begin
    select * into k from korvo_copy_kind where kind = p_doc ->> 'kind';
    if not found then
        raise exception 'korvo_copy: unknown kind of document "%"', p_doc ->> 'kind';
    end if;
    if coalesce(v_sender, '') = '' or jsonb_typeof(p_doc -> 'head') is distinct from 'object' then
        raise exception 'korvo_copy: the document has no sender or no header';
    end if;
    foreach v_partner in array korvo_copy_source('partner', p_doc) || array[p_doc ->> 'partner'] loop
        if coalesce(v_partner, '') = '' or v_partner = v_sender
           or not v_partner = any(korvo_copy_source(k.addressee, p_doc)) then
            raise exception 'korvo_copy: the document is not addressed to member "%"', v_partner;
        end if;
        if not exists (select 1 from member m where m.mid = v_partner
                                                and m.mserver = p_doc ->> 'host') then
            raise exception 'korvo_copy: member "%" is not served by this database', v_partner;
        end if;
    end loop;
    -- The copy keeps no stock totals here (korvo_stock_untracked); the mark ends with this call.
    perform set_config('korvo.copy_receive', 'on', true);
    -- The copy is held to the header-totals rule here, where it lands, like any other write
    -- (90_header_totals.sql notes the rows this login writes for a copy): checked below.
    -- Held until the copy is committed or rolled back with its prepared part: a second copy of
    -- the same document replaces this one only after it is decided, and is refused at once
    -- while the first is undecided (the sender is told its partner's server is busy with it).
    if not korvo_lock_try('copy', v_sender || '/' || k.kind || ':' || (p_doc -> 'key')::text) then
        raise exception 'korvo_copy: an earlier copy of this document is not yet decided'
            using errcode = '55P03';
    end if;
    perform korvo_xfer_far_hook('copy:' || v_sender);

    v_doc := jsonb_set(p_doc, array['rows', k.head_table], jsonb_build_array(p_doc -> 'head'));
    for s in select * from korvo_copy_step where kind = k.kind order by seq loop
        v_rows := coalesce(v_doc -> 'rows' -> s.tbl, '[]');
        if jsonb_typeof(v_rows) <> 'array' then
            raise exception 'korvo_copy: rows of "%" are no list', s.tbl;
        end if;
        v_criteria := korvo_copy_criteria(s, v_doc);
        -- A row whose match values are, as texts, among the document's lies inside it. Only
        -- when some row's are not is each compared in its column's own type (a padded code, a
        -- number written otherwise), which takes a statement made for the table.
        v_outside := 0;
        if exists (select 1 from jsonb_array_elements(v_rows) r, unnest(s.match_cols) c
                    where not coalesce((v_criteria -> c) ? (r ->> c), false)) then
            execute format('select count(*) from jsonb_populate_recordset(null::%I, $2) t '
                           'where not coalesce(%s, false)',
                           s.tbl, korvo_copy_condition(s.tbl, s.match_cols))
               into v_outside
              using v_criteria, v_rows;
        end if;
        if v_outside > 0 then
            raise exception 'korvo_copy: % row(s) of "%" lie outside the document', v_outside, s.tbl;
        end if;
        if s.action = 'head' then
            if jsonb_array_length(v_rows) <> 1 then
                raise exception 'korvo_copy: the document needs exactly one header';
            end if;
            -- The rows of the earlier copy are claimed first, none waited for.
            for p in select * from korvo_copy_step
                      where kind = k.kind and action in ('part', 'head') order by seq desc loop
                execute format('select from %I t where %s for update of t nowait', p.tbl,
                               korvo_copy_condition(p.tbl, p.match_cols))
                  using korvo_copy_criteria(p, v_doc);
            end loop;
            -- The earlier copy goes first: its parts, then its header.
            for p in select * from korvo_copy_step
                      where kind = k.kind and action = 'part' order by seq desc loop
                execute format('delete from %I t where %s', p.tbl,
                               korvo_copy_condition(p.tbl, p.match_cols))
                  using korvo_copy_criteria(p, v_doc);
            end loop;
            execute format('delete from %I t where %s', s.tbl,
                           korvo_copy_condition(s.tbl, s.match_cols))
              using korvo_copy_criteria(s, v_doc);
        end if;
        perform korvo_copy_write(s, v_rows);
        v_written := v_written + jsonb_array_length(v_rows);
    end loop;
    -- The header equals its lines by the server's one rule, checked now (code KV011) rather than
    -- at the prepare: the sender learns why its copy was refused, and nothing lands.
    set constraints korvo_totals_at_commit immediate;
    set constraints korvo_totals_at_commit deferred;
    return v_written;
end $$;
revoke all on function korvo_peer_copy_receive(jsonb) from public;

-- Sender side: sends document p_key of kind p_kind of member p_sender to the members
-- p_partners, who must all be served by one server (usually there is one). The sender's and the
-- partners' servers and the partners' address come from the central database at p_central in
-- one call. Partners on the sender's own server share its database: nothing to copy, done.
-- Otherwise the document is gathered and written at the partners' server in one call, one copy
-- for all of them. The central database or the partners' server that cannot be reached ends the
-- call with code KV008 (korvo_link_failed), naming the member's own server when its own pool
-- was not reached; an earlier copy of the document to that server still undecided ends it with
-- code KV010 before anything is linked there (korvo_xfer_doc_claim). Otherwise never raises: done
-- is false with the reason when there is no receiver, a receiver has no server on record, the
-- receivers are not on one server, the document is not the sender's or not addressed to the
-- receivers, the link to the partners' server is lost, it is busy with another send of the
-- document (refused at once while an earlier copy is undecided there), holds too many of the
-- sender's documents in flight (korvo_xfer_call), the network or the member's share of links is
-- busy, or it refuses the copy; the reason begins with which.
-- copied tells whether rows were written at the partners' server: they are prepared there and
-- show once the caller's transaction commits and korvo_xfer_settle runs.
-- code names the outcome for the caller: done, local (the partners share the sender's
-- database), unreachable, busy, toomany, netbusy, totals (the partner's server refused a header
-- that disagrees with its lines), refused (anything else).
drop function if exists korvo_copy_send(text, text, text, text, text[], text);
drop function if exists korvo_copy_send(text, text, text, text[], text);
do $drop$
begin
    -- The earlier form answered no code.
    if exists (select 1 from pg_proc where proname = 'korvo_copy_send'
                                       and not 'code' = any(coalesce(proargnames, '{}'))) then
        drop function korvo_copy_send(text, text, text, text[], text[]);
    end if;
end $drop$;
create or replace function korvo_copy_send(p_sender text, p_central text, p_kind text,
                                           p_key text[], p_partners text[],
                                           out done boolean, out copied boolean,
                                           out reason text, out code text)
language plpgsql as $$
declare
    v_own_host text;
    v_host text;
    v_address text;
    v_doc jsonb;
    v_partners text[];
    v_detail text;
    v_hint text;
    m record;
begin
    done := false;
    copied := false;
    reason := '';
    code := 'refused';
    if coalesce(cardinality(p_partners), 0) = 0
       or exists (select 1 from unnest(p_partners) p where coalesce(trim(p), '') = '') then
        reason := 'no receiving member';
        return;
    end if;
    v_partners := array(select distinct p from unnest(p_partners) p order by p);
    begin
        for m in
            select *
              from dblink(korvo_link_call(p_central),
                          format('select p, korvo_peer_member_server(%L), korvo_peer_member_server(p), '
                                 || 'korvo_peer_server_address(korvo_peer_member_server(p)) '
                                 || 'from unnest(%L::text[]) p',
                                 p_sender, v_partners))
                   as r(mid text, own text, host text, address text)
        loop
            if coalesce(m.host, '') = '' then
                perform korvo_link_give(p_central);
                reason := format('member "%s" has no server on record', m.mid);
                return;
            end if;
            if v_host is not null and m.host <> v_host then
                perform korvo_link_give(p_central);
                reason := 'the receiving members are not served by one server';
                return;
            end if;
            v_own_host := m.own;
            v_host := m.host;
            v_address := m.address;
        end loop;
        perform korvo_link_give(p_central);
    exception when connection_exception then
        get stacked diagnostics v_detail = pg_exception_detail;
        perform korvo_link_give(p_central);
        -- The lookup was the link's first statement: a busy network is the reason; a central
        -- server (or the own pool) that cannot be reached ends the call (KV008), the client
        -- naming it.
        begin
            perform korvo_link_failed(p_central, 'central', sqlerrm, v_detail);
        exception when sqlstate 'KV009' then
            reason := 'the network is busy: ' || sqlerrm;
            code := 'netbusy';
            return;
        end;
    when sqlstate 'KV009' then
        -- The member's share of links to the central server is at work (korvo_link_take).
        reason := 'the network is busy: ' || sqlerrm;
        code := 'netbusy';
        return;
    when others then
        perform korvo_link_give(p_central);
        reason := 'the central database cannot be reached: ' || sqlerrm;
        code := 'unreachable';
        return;
    when query_canceled then
        perform korvo_link_give(p_central);
        raise;
    end;
    if v_host = v_own_host then
        done := true;
        code := 'local';
        return;
    end if;
    begin
        v_doc := korvo_copy_gather_for(p_sender, p_kind, p_key, v_partners);
        if v_doc is null then
            reason := 'the document is not one of the sender''s';
            return;
        end if;
        if not v_partners <@ korvo_copy_source(
                (select addressee from korvo_copy_kind where kind = p_kind), v_doc) then
            reason := format('the document is not addressed to member "%s"',
                             array_to_string(v_partners, ', '));
            return;
        end if;
    exception when others then
        reason := sqlerrm;
        return;
    end;
    if coalesce(v_address, '') = '' then
        reason := format('server "%s" has no address on record', v_host);
        return;
    end if;
    v_doc := v_doc || jsonb_build_object('host', v_host);
    -- The copy is written there and prepared, to be committed with the caller's transaction
    -- (see korvo_xfer_call, which settles parts of earlier sends left in doubt there first): a
    -- copy never lands without the sender's own change, nor the other way.
    begin
        perform korvo_xfer_call(v_address,
                                format('korvo_peer_copy_receive(%L::jsonb)', v_doc::text),
                                'copy:' || jsonb_build_array(p_sender, p_kind, p_key)::text);
    exception when deadlock_detected or serialization_failure or sqlstate 'KV008'
                   or sqlstate 'KV010' then
        raise;
    when others then
        -- A lock waited for in vain, the cap (korvo_xfer_call), a lost link, or a refusal.
        get stacked diagnostics v_detail = pg_exception_detail, v_hint = pg_exception_hint;
        code := case when sqlstate = '55P03' or (sqlstate = 'KV009' and v_hint = 'far_lock')
                          then 'busy'
                     when sqlstate = '53400' then 'toomany'
                     when sqlstate = 'KV009' or korvo_pool_busy(v_address, sqlerrm) then 'netbusy'
                     when sqlstate like '08%' then 'unreachable'
                     when sqlstate = 'KV011' then 'totals'
                     else 'refused' end;
        reason := case code when 'busy' then 'the partner''s server is busy with another send: '
                            when 'toomany'
                                then 'too many documents in flight at the partner''s server: '
                            when 'netbusy' then 'the network is busy: '
                            when 'unreachable' then 'the partner''s server cannot be reached: '
                            when 'totals'
                                then 'the partner''s server refused totals that disagree with the lines: '
                            else 'the partner''s server did not take the copy: ' end
                  || sqlerrm || coalesce(' (' || nullif(v_detail, '') || ')', '');
        return;
    end;
    done := true;
    copied := true;
    code := 'done';
end $$;
revoke all on function korvo_copy_send(text, text, text, text[], text[]) from public;


-- A document's state on its sender's side, as the send reads and sets it: the header's state
-- column and the column of the member it is sent to. Kinds without a state (requests for
-- quotation, whose recipients keep theirs) are sent as they stand.
create table if not exists korvo_send_state (
    kind          text primary key references korvo_copy_kind on delete cascade,
    state_col     text not null,
    receiver_col  text not null
);
insert into korvo_send_state(kind, state_col, receiver_col) values
    ('statement', 'smchk', 'smmid'),
    ('estimate', 'emchk', 'emfmid'),
    ('order', 'omchk', 'ommid'),
    ('taxinvoice', 'tmcchk', 'tmcmid')
on conflict (kind) do update
    set state_col = excluded.state_col, receiver_col = excluded.receiver_col;

-- The client's one call: sends a document of the session's member (see korvo_copy_send) and
-- answers code (done, local, sent, sending, confirmed, gone, unreachable, busy, toomany,
-- netbusy, totals, refused), with done, copied and reason as korvo_copy_send gives them.
-- p_key is a JSON array of the key's texts; p_send carries the send's choices: state ("1" with
-- prices, "5" without; "1" when not given), resend (a statement sent again after 수정), site (an
-- estimate's site at the receiver), user and date (the note of a resend, the date of an order's
-- send).
-- In one unit of its own (a subtransaction): the document is claimed (a second send of it while
-- one is at work is answered "sending" at once, never waited for), its state checked (written
-- or e-mailed documents are sent; a sent one is "sent", unless it is a statement under
-- modification, whose history row exists, sent again; a confirmed one is "confirmed"), set, and
-- the document copied. A copy that is not done undoes the state with it. Codes KV008 and KV010
-- are raised as korvo_copy_send raises them. Runs with the server's rights so that it may reach
-- the other servers; the sender is always the session's member.
drop function if exists korvo_doc_send(text, text, text, text, jsonb, text);
drop function if exists korvo_doc_send(text, jsonb, text);
create or replace function korvo_doc_send(p_kind text, p_key jsonb, p_partner text,
                                          p_send jsonb default '{}',
                                          out done boolean, out copied boolean, out reason text,
                                          out code text)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_key text[] := array(select jsonb_array_elements_text(p_key));
    v_state text := coalesce(nullif(p_send ->> 'state', ''), '1');
    v_resend boolean := coalesce((p_send ->> 'resend')::boolean, false);
    v_note text;
    st korvo_send_state;
    h korvo_copy_step;
    v_doc jsonb;
    v_cond text;
    v_now text;
    v_extra text := '';
begin
    done := false;
    copied := false;
    reason := '';
    code := 'refused';
    if v_mid is null then
        reason := 'no member signed in';
        return;
    end if;
    if coalesce(trim(p_partner), '') = '' then
        reason := 'no receiving member';
        return;
    end if;
    if v_state not in ('1', '5') then
        reason := format('no state to send with: "%s"', v_state);
        return;
    end if;
    select * into st from korvo_send_state where kind = p_kind;
    select * into h from korvo_copy_step where kind = p_kind and action = 'head';
    begin
        if st.kind is not null then
            -- The claim: one send of a document at a time, the second refused at once.
            if not korvo_lock_try('send', v_mid || '/' || p_kind || ':' || p_key::text) then
                code := 'sending';
                reason := 'another send of the document is at work';
                return;
            end if;
            v_doc := jsonb_build_object('sender', v_mid, 'key', to_jsonb(v_key));
            v_cond := korvo_copy_condition(h.tbl, h.match_cols);
            begin
                execute format('select t.%I from %I t where %s for update nowait', st.state_col,
                               h.tbl, v_cond)
                   into v_now using korvo_copy_criteria(h, v_doc);
                if not found then
                    code := 'gone';
                    reason := 'the document is not one of the sender''s';
                    return;
                end if;
            exception when lock_not_available then
                code := 'sending';
                reason := 'the document is being written or sent by another session';
                return;
            end;
            v_now := coalesce(trim(v_now), '');
            if v_now in ('0', '6') then
                code := 'confirmed';
                reason := 'the partner confirmed the document';
                return;
            end if;
            if v_now in ('1', '5') and not (v_resend and p_kind = 'statement'
                   and exists (select 1 from sup2mast m
                                where m.site_member_mid = v_mid and m.site_scode = v_key[1]
                                  and m.smdate = v_key[2]::bpchar and m.smno = v_key[3])) then
                code := 'sent';
                reason := 'the document was sent already';
                return;
            end if;
            if v_now not in ('', '3', '4', '1', '5') then
                reason := format('the document''s state "%s" is not one that is sent', v_now);
                return;
            end if;
            v_note := coalesce(p_send ->> 'user', '') || ' ' || coalesce(p_send ->> 'date', '')
                      || ' ' || to_char(localtimestamp, 'HH24MISS');
            case p_kind
                when 'order' then
                    v_extra := ', senddate = $4, basecode = t.omdate || t.omno';
                when 'estimate' then
                    v_extra := ', emfscode = coalesce($5, t.emfscode)';
                when 'statement' then
                    if v_resend then
                        v_extra := ', smrefer = ''재전송 '' || $6';
                    end if;
                else
                    v_extra := '';
            end case;
            execute format('update %I t set %I = $2, %I = $3%s where %s', h.tbl, st.state_col,
                           st.receiver_col, v_extra, v_cond)
              using korvo_copy_criteria(h, v_doc),
                    case when p_kind = 'taxinvoice' then '1' else v_state end, p_partner,
                    nullif(p_send ->> 'date', ''), nullif(p_send ->> 'site', ''), v_note;
            if p_kind = 'statement' and v_resend then
                update sup2mast m set smrefer = coalesce(m.smrefer, '') || '재발송 ' || v_note || ' '
                 where m.site_member_mid = v_mid and m.site_scode = v_key[1]
                   and m.smdate = v_key[2]::bpchar and m.smno = v_key[3];
            end if;
        end if;
        select s.done, s.copied, s.reason, s.code into done, copied, reason, code
          from korvo_copy_send(v_mid, korvo_central_address(), p_kind, v_key, array[p_partner]) s;
        if not done then
            -- Undoes the state set above (and the claim): the document stays as it was.
            raise exception 'korvo_send_undone' using errcode = 'KV0SU';
        end if;
    exception when sqlstate 'KV0SU' then
        null;
    end;
end $$;
