-- A document's header totals equal its lines, checked at the commit of every unit that wrote
-- either, so that no client path can store (and print) a header that disagrees with its lines.
--
-- The rule is the entry windows' (their line aggregates, exact decimals, no header total or line
-- amount counted as anything but 0 when empty):
--   estimates, orders (and the partner's copies of orders), statements, receipts, returns out
--   and in: korvo_header_totals of the lines' supply and the header's tax (a slip carried from
--   an earlier one keeps the tax with its fraction dropped).
--   disposals and breakages: supply = sum of the line amounts (they carry no tax).
--   tax invoices: supply = sum of the line supplies, tax = sum of the lines' own tax, total =
--   sum of (line supply + line tax).
-- A unit that breaks it is refused with code KV011 (the client's text for it says that nothing
-- was stored); a document deleted whole, or lines whose header is gone, are not checked. Every
-- login is held to it (members, the server's own sessions, the loading superuser with the demo
-- data) but the maintenance login, which the row rules do not hold either. A partner's copy is
-- held to it where it lands: the peer login's writes are checked while it receives a copy
-- (korvo_peer_copy_receive checks them before it answers), not what the sender's commit saw.
-- The statement history (sup2mast/sup2detail, written by 수정) is checked like the statement.
--
-- Every statement that inserts or deletes rows notes their documents once per transaction
-- (korvo_totals_touched, on conflict nothing; one note per statement, from its transition
-- table), and so does every update of a key, a total or a line amount (a row trigger that
-- fires on those alone: marks and states cost nothing); the transaction's first note queues
-- one check at commit (a deferred trigger on that table, korvo_commit_due), which checks every
-- noted document, kind by kind in one query each, and removes the notes. So the commit reads
-- each document once, its header and lines by key: time linear in what the unit wrote, with no
-- call per document. A check that ran before the commit (set constraints immediate) removed the
-- notes and its mark, so a later write queues it again.
-- Idempotent.

-- The one statement of a document's header totals on the server, used by the check below and by
-- every server path that writes a header from its lines: supply the sum of the line amounts, tax
-- a tenth of it exactly, total the two added. The one exception: a document carried from an
-- earlier one keeps the tax with its fraction dropped until its lines next change, so a held
-- tax (`p_held_tax`: the tax the header holds, or that the document it is made from states)
-- that is the tenth with its fraction dropped stays (a whole tenth is stored as a tenth always
-- has been, 400.0 for 4000). The client states the same rule once
-- (headerTotals, app/core/commproc.h).
create or replace function korvo_header_totals(p_supply numeric, p_held_tax numeric,
                                               out supply numeric, out tax numeric,
                                               out total numeric)
language sql immutable set search_path = public, pg_temp as $$
    select s, t, s + t
      from (select coalesce(p_supply, 0)) x(s)
     cross join lateral (select case when p_held_tax = trunc(s * 0.1) and s * 0.1 <> trunc(s * 0.1)
                                     then trunc(s * 0.1) else s * 0.1 end) y(t)
$$;

-- Whether this session's writes are left unchecked: the maintenance login's, and the peer
-- login's but while it receives a partner's copy.
create or replace function korvo_totals_exempt() returns boolean
language sql stable set search_path = public, pg_temp as $$
    select session_user = 'ubo'
           or (session_user = 'korvo_peer'
               and current_setting('korvo.copy_receive', true) is distinct from 'on')
$$;

create unlogged table if not exists korvo_totals_touched (
    xid   xid8 not null,
    kind  text not null,
    doc   text[] not null,
    primary key (xid, kind, doc)
);

-- Generates, per kind, the functions that note a written row's document and check the documents
-- a transaction noted, and the triggers on its header and line tables.
do $gen$
declare
    k record;
    hcols text;       -- header key columns, as the note's text[]
    dcols text;       -- line key columns, as the note's text[]
    hwhere text;      -- header found by the note t's text[]
    dwhere text;      -- lines found by the header row h
    hchanged text;    -- what makes a header update worth a check
    dchanged text;    -- what makes a line update worth a check
    sums text;        -- the lines' totals: supply, tax, total
    agree text;       -- the header agrees with the sums
begin
    for k in select * from (values
        ('est', 'estmast', 'estdetail', 'e', array['member_mid', 'emdate', 'emno'], 'vat'),
        ('ord', 'ordmast', 'orddetail', 'o',
         array['site_member_mid', 'site_scode', 'omdate', 'omno'], 'vat'),
        ('ord2', 'ord2mast', 'ord2detail', 'o',
         array['site_member_mid', 'site_scode', 'omdate', 'omno'], 'vat'),
        ('sup', 'supmast', 'supdetail', 's',
         array['site_member_mid', 'site_scode', 'smdate', 'smno'], 'vat'),
        ('sup2', 'sup2mast', 'sup2detail', 's',
         array['site_member_mid', 'site_scode', 'smdate', 'smno'], 'vat'),
        ('war', 'warmast', 'wardetail', 'w',
         array['site_member_mid', 'site_scode', 'wmdate', 'wmno'], 'vat'),
        ('giv', 'givmast', 'givdetail', 'g',
         array['site_member_mid', 'site_scode', 'gmdate', 'gmno'], 'vat'),
        ('hin', 'hinmast', 'hindetail', 'h',
         array['site_member_mid', 'site_scode', 'hmdate', 'hmno'], 'vat'),
        ('jun', 'junmast', 'jundetail', 'j',
         array['site_member_mid', 'site_scode', 'jmdate', 'jmno'], 'supply'),
        ('los', 'losmast', 'losdetail', 'l',
         array['site_member_mid', 'site_scode', 'lmdate', 'lmno'], 'supply'),
        ('tax', 'taxmast', 'taxdetail', 't',
         array['member_mid', 'tmscode', 'tmdate', 'tmno', 'tmkind'], 'linetax'))
        as v(kind, head, lines, letter, hkey, rule)
    loop
        -- Line key columns are the header's prefixed by its table name ("supmast_smdate"), except
        -- the partner's order copies, whose lines name the order's table.
        hcols := '';
        dcols := '';
        hwhere := '';
        dwhere := '';
        hchanged := '';
        dchanged := '';
        for i in 1 .. array_length(k.hkey, 1) loop
            hcols := hcols || format(', %%1$s.%I::text', k.hkey[i]);
            dcols := dcols || format(', %%1$s.%I::text',
                                     replace(k.head, '2', '') || '_' || k.hkey[i]);
            hwhere := hwhere || format(' and m.%I = t.doc[%s]::%s', k.hkey[i], i,
                                       (select t.typname from pg_attribute a
                                          join pg_type t on t.oid = a.atttypid
                                         where a.attrelid = k.head::regclass
                                           and a.attname = k.hkey[i]));
            dwhere := dwhere || format(' and d.%I = m.%I',
                                       replace(k.head, '2', '') || '_' || k.hkey[i], k.hkey[i]);
            hchanged := hchanged || format(' or old.%1$I is distinct from new.%1$I', k.hkey[i]);
            dchanged := dchanged || format(' or old.%1$I is distinct from new.%1$I',
                                           replace(k.head, '2', '') || '_' || k.hkey[i]);
        end loop;
        hcols := substr(hcols, 3);
        dcols := substr(dcols, 3);
        hwhere := substr(hwhere, 6);
        dwhere := substr(dwhere, 6);
        hchanged := format('old.%1$smkumk is distinct from new.%1$smkumk '
                           'or old.%1$smvat is distinct from new.%1$smvat '
                           'or old.%1$smtkumk is distinct from new.%1$smtkumk', k.letter)
                    || hchanged;
        dchanged := format('old.%1$sdkumk is distinct from new.%1$sdkumk', k.letter)
                    || case when k.rule = 'linetax' then ' or old.tdvat is distinct from new.tdvat'
                            else '' end
                    || dchanged;
        if k.rule = 'linetax' then
            sums := 'coalesce(sum(d.tdkumk), 0), coalesce(sum(d.tdvat), 0), '
                    'coalesce(sum(d.tdkumk + d.tdvat), 0)';
            agree := 'h_kumk = l_kumk and h_vat = l_vat and h_tkumk = l_tkumk';
        elsif k.rule = 'vat' then
            -- The totals the lines give the header, its held tax kept where the rule keeps it.
            sums := format('(korvo_header_totals(sum(d.%1$sdkumk), coalesce(m.%1$smvat, 0))).supply, '
                           '(korvo_header_totals(sum(d.%1$sdkumk), coalesce(m.%1$smvat, 0))).tax, '
                           '(korvo_header_totals(sum(d.%1$sdkumk), coalesce(m.%1$smvat, 0))).total',
                           k.letter);
            agree := 'h_kumk = l_kumk and h_vat = l_vat and h_tkumk = l_tkumk';
        else
            sums := format('coalesce(sum(d.%1$sdkumk), 0), 0, 0', k.letter);
            agree := 'h_kumk = l_kumk';
        end if;

        execute format($f$
create or replace function korvo_totals_note_%1$s() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $body$
begin
    -- Not checked: the maintenance login (operators' repairs, tests' fixtures written step by
    -- step; the row rules do not hold it either) and the peer login's work other than a
    -- partner's copy (a confirmation's state, which no total follows).
    if korvo_totals_exempt() then
        return null;
    end if;
    if tg_op <> 'INSERT' then
        if tg_argv[0] = 'head' then
            insert into korvo_totals_touched values (pg_current_xact_id(), %2$L, array[%3$s])
            on conflict do nothing;
        else
            insert into korvo_totals_touched values (pg_current_xact_id(), %2$L, array[%4$s])
            on conflict do nothing;
        end if;
    end if;
    if tg_op <> 'DELETE' then
        if tg_argv[0] = 'head' then
            insert into korvo_totals_touched values (pg_current_xact_id(), %2$L, array[%5$s])
            on conflict do nothing;
        else
            insert into korvo_totals_touched values (pg_current_xact_id(), %2$L, array[%6$s])
            on conflict do nothing;
        end if;
    end if;
    return null;
end $body$;
revoke all on function korvo_totals_note_%1$s() from public;

-- The same for the rows a statement inserted or deleted, all at once.
create or replace function korvo_totals_note_rows_%1$s() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $body$
begin
    if korvo_totals_exempt() then
        return null;
    end if;
    if tg_op = 'INSERT' and tg_argv[0] = 'head' then
        insert into korvo_totals_touched
        select distinct pg_current_xact_id(), %2$L, array[%16$s] from new_rows r
        on conflict do nothing;
    elsif tg_op = 'INSERT' then
        insert into korvo_totals_touched
        select distinct pg_current_xact_id(), %2$L, array[%17$s] from new_rows r
        on conflict do nothing;
    elsif tg_argv[0] = 'head' then
        insert into korvo_totals_touched
        select distinct pg_current_xact_id(), %2$L, array[%16$s] from old_rows r
        on conflict do nothing;
    else
        insert into korvo_totals_touched
        select distinct pg_current_xact_id(), %2$L, array[%17$s] from old_rows r
        on conflict do nothing;
    end if;
    return null;
end $body$;
revoke all on function korvo_totals_note_rows_%1$s() from public;

drop function if exists korvo_totals_check_%1$s(text[]);
create or replace function korvo_totals_check_%1$s(p_xid xid8) returns void
language plpgsql security definer set search_path = public, pg_temp as $body$
declare
    r record;
begin
    select c.* into r
      from (select t.doc, coalesce(m.%7$smkumk, 0) as h_kumk, coalesce(m.%7$smvat, 0) as h_vat,
                   coalesce(m.%7$smtkumk, 0) as h_tkumk, l.kumk as l_kumk, l.vat as l_vat,
                   l.tkumk as l_tkumk
              from korvo_totals_touched t
              join %8$I m on %12$s
             cross join lateral (select %10$s from %9$I d where %11$s) l(kumk, vat, tkumk)
             where t.xid = p_xid and t.kind = %2$L) c
     where not (%13$s)
     limit 1;
    if found then
        raise exception 'korvo_totals'
            using errcode = 'KV011',
                  detail = format('%%s %%s: header %%s / %%s / %%s, lines %%s / %%s / %%s', %2$L,
                                  array_to_string(r.doc, '/'), r.h_kumk, r.h_vat, r.h_tkumk,
                                  r.l_kumk, r.l_vat, r.l_tkumk);
    end if;
end $body$;
revoke all on function korvo_totals_check_%1$s(xid8) from public;

drop trigger if exists korvo_totals_note on %8$I;
drop trigger if exists korvo_totals_note_ins on %8$I;
create trigger korvo_totals_note_ins after insert on %8$I referencing new table as new_rows
    for each statement execute function korvo_totals_note_rows_%1$s('head');
drop trigger if exists korvo_totals_note_del on %8$I;
create trigger korvo_totals_note_del after delete on %8$I referencing old table as old_rows
    for each statement execute function korvo_totals_note_rows_%1$s('head');
drop trigger if exists korvo_totals_note_upd on %8$I;
create trigger korvo_totals_note_upd after update on %8$I
    for each row when (%14$s) execute function korvo_totals_note_%1$s('head');
drop trigger if exists korvo_totals_note on %9$I;
drop trigger if exists korvo_totals_note_ins on %9$I;
create trigger korvo_totals_note_ins after insert on %9$I referencing new table as new_rows
    for each statement execute function korvo_totals_note_rows_%1$s('lines');
drop trigger if exists korvo_totals_note_del on %9$I;
create trigger korvo_totals_note_del after delete on %9$I referencing old table as old_rows
    for each statement execute function korvo_totals_note_rows_%1$s('lines');
drop trigger if exists korvo_totals_note_upd on %9$I;
create trigger korvo_totals_note_upd after update on %9$I
    for each row when (%15$s) execute function korvo_totals_note_%1$s('lines');
$f$,
            k.kind, k.kind, format(hcols, 'old'), format(dcols, 'old'), format(hcols, 'new'),
            format(dcols, 'new'), k.letter, k.head, k.lines, sums, dwhere, hwhere, agree,
            hchanged, dchanged, format(hcols, 'r'), format(dcols, 'r'));
    end loop;
end $gen$;

-- The check at commit of every document the transaction noted; its notes and its mark go, so a
-- write after a check that ran early queues it again.
create or replace function korvo_totals_at_commit() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_kind text;
begin
    delete from korvo_commit_queued where job = 'totals_check' and xid = new.xid;
    for v_kind in select distinct kind from korvo_totals_touched where xid = new.xid loop
        if v_kind in ('est', 'ord', 'ord2', 'sup', 'sup2', 'war', 'giv', 'hin', 'jun', 'los', 'tax') then
            execute format('select korvo_totals_check_%s($1)', v_kind) using new.xid;
        end if;
    end loop;
    delete from korvo_totals_touched where xid = new.xid;
    return null;
end $$;
revoke all on function korvo_totals_at_commit() from public;

drop trigger if exists korvo_totals_at_commit on korvo_totals_touched;
create constraint trigger korvo_totals_at_commit after insert on korvo_totals_touched
    deferrable initially deferred for each row when (korvo_commit_due('totals_check'))
    execute function korvo_totals_at_commit();
