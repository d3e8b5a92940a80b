-- The stock totals (sudtotal, cudtotal) kept in step with the slips by triggers, in the
-- transaction of the slip change, plus a recompute (repair) and a compare of one member.
--
-- What a totals row holds: for every key, <prefix><kk>qty and <prefix><kk>kumk are the sums of
-- quantity and amount over the lines of kind kk whose header exists and whose header member,
-- date, warehouse, sub-contract code (and customer) and line material and cost item make the key.
-- Lines without a header count nowhere. Kinds kept: 08 estimates, 11 orders, 12 deliveries,
-- 13 receipts, 14 returns out, 15 returns in (both tables), 17 disposal, 18 damage (sudtotal
-- only: they have no customer). Nothing writes the nqty/nkumk columns or the other kinds: they stay null unless a
-- client merge carries values along. Key values that are null on the slip are stored as empty
-- text, a null sub-contract code as "##########". A row whose figures return to zero stays.
--
-- The trigger functions are security definer with a fixed search_path: a member's client role
-- may read and delete its totals rows but not insert them, and the triggers write the totals
-- rows of the member whose slip changed, whatever role made the change. They read only the
-- changed lines' own headers and lines.
--
-- Concurrency: a slip change takes a share lock on its header (so a header change that moves
-- lines to another key waits for the lines being posted, and the other way round) and notes its
-- signed changes as pending rows of its transaction (korvo_stock_pending), which take no lock
-- that another writer meets. At the transaction's commit (a deferred trigger) the pending rows
-- are added into the totals rows by "insert ... on conflict do update", after a lock per
-- member, warehouse and day (korvo_stock_lock, all of the transaction's in one order). So the
-- totals rows of a busy warehouse and day are locked only while a commit adds to them, not
-- from a slip's first line to the end of its unit (which may wait for another server), and
-- two commits never lock them in opposite orders.

-- Every line of the kept kinds with its totals key, as the triggers count them: the oracle of
-- the recompute and the compare. Runs with the rights of the caller (row-level security applies).
-- Estimates (08) have no warehouse and no sub-contract code: they count under the head-office
-- warehouse "$$$$" and "##########" (their triggers are in 71_stock_estimates.sql).
create or replace view korvo_stock_lines with (security_invoker = true) as
    select 11 as kind, h.site_member_mid as mid, h.omdate::varchar(8) as dt, h.site_scode as scode,
           coalesce(h.omsucode, '##########') as sucode, coalesce(h.omccode, '') as ccode,
           coalesce(d.stitem_stcode, '') as stcode, coalesce(d.odicode, '') as icode,
           coalesce(d.odqty, 0) as qty, coalesce(d.odkumk, 0) as kumk
      from ordmast h join orddetail d
        on d.ordmast_site_member_mid = h.site_member_mid and d.ordmast_site_scode = h.site_scode
       and d.ordmast_omdate = h.omdate and d.ordmast_omno = h.omno
    union all
    select 12, h.site_member_mid, h.smdate, h.site_scode, coalesce(h.smsucode, '##########'),
           coalesce(h.smccode, ''), coalesce(d.stitem_stcode, ''), coalesce(d.sdicode, ''),
           coalesce(d.sdqty, 0), coalesce(d.sdkumk, 0)
      from supmast h join supdetail d
        on d.supmast_site_member_mid = h.site_member_mid and d.supmast_site_scode = h.site_scode
       and d.supmast_smdate = h.smdate and d.supmast_smno = h.smno
    union all
    select 13, h.site_member_mid, h.wmdate, h.site_scode, coalesce(h.wmsucode, '##########'),
           coalesce(h.wmccode, ''), coalesce(d.stitem_stcode, ''), coalesce(d.wdicode, ''),
           coalesce(d.wdqty, 0), coalesce(d.wdkumk, 0)
      from warmast h join wardetail d
        on d.warmast_site_member_mid = h.site_member_mid and d.warmast_site_scode = h.site_scode
       and d.warmast_wmdate = h.wmdate and d.warmast_wmno = h.wmno
    union all
    select 14, h.site_member_mid, h.gmdate, h.site_scode, coalesce(h.gmsucode, '##########'),
           coalesce(h.gmccode, ''), coalesce(d.stitem_stcode, ''), coalesce(d.gdicode, ''),
           coalesce(d.gdqty, 0), coalesce(d.gdkumk, 0)
      from givmast h join givdetail d
        on d.givmast_site_member_mid = h.site_member_mid and d.givmast_site_scode = h.site_scode
       and d.givmast_gmdate = h.gmdate and d.givmast_gmno = h.gmno
    union all
    select 15, h.site_member_mid, h.hmdate, h.site_scode, coalesce(h.hmsucode, '##########'),
           coalesce(h.hmccode, ''), coalesce(d.stitem_stcode, ''), coalesce(d.hdicode, ''),
           coalesce(d.hdqty, 0), coalesce(d.hdkumk, 0)
      from hinmast h join hindetail d
        on d.hinmast_site_member_mid = h.site_member_mid and d.hinmast_site_scode = h.site_scode
       and d.hinmast_hmdate = h.hmdate and d.hinmast_hmno = h.hmno
    union all
    select 17, h.site_member_mid, h.jmdate, h.site_scode, coalesce(h.jmsucode, '##########'), null,
           coalesce(d.stitem_stcode, ''), coalesce(d.jdicode, ''), coalesce(d.jdqty, 0),
           coalesce(d.jdkumk, 0)
      from junmast h join jundetail d
        on d.junmast_site_member_mid = h.site_member_mid and d.junmast_site_scode = h.site_scode
       and d.junmast_jmdate = h.jmdate and d.junmast_jmno = h.jmno
    union all
    select 18, h.site_member_mid, h.lmdate, h.site_scode, coalesce(h.lmsucode, '##########'), null,
           coalesce(d.stitem_stcode, ''), coalesce(d.ldicode, ''), coalesce(d.ldqty, 0),
           coalesce(d.ldkumk, 0)
      from losmast h join losdetail d
        on d.losmast_site_member_mid = h.site_member_mid and d.losmast_site_scode = h.site_scode
       and d.losmast_lmdate = h.lmdate and d.losmast_lmno = h.lmno
    union all
    select 8, h.member_mid, h.emdate, '$$$$', '##########', coalesce(h.emccode, ''),
           coalesce(d.stitem_stcode, ''), coalesce(d.edicode, ''), coalesce(d.edqty, 0),
           coalesce(d.edkumk, 0)
      from estmast h join estdetail d
        on d.estmast_member_mid = h.member_mid and d.estmast_emdate = h.emdate
       and d.estmast_emno = h.emno;
revoke all on korvo_stock_lines from public;

-- A partner's copy of another server's document (written by korvo_peer_copy_receive under the
-- peer login, which marks its own transaction) keeps no totals here: the totals serve a member's
-- stock on its own server, and a copy that took their locks would keep them, prepared, until
-- the sender's unit is settled, so that the sender's other documents of that warehouse and day
-- waited for it at this server.
create or replace function korvo_stock_untracked() returns boolean
language sql stable as $$
    select session_user = 'korvo_peer' and current_setting('korvo.copy_receive', true) = 'on'
$$;

-- Whether this server serves member p_mid, so that its totals are kept here: not when this
-- server knows the member as another server's, by a member row without a password (the rows
-- that partner records and copies bring carry none; a member signs in where its password is
-- kept) or, on the central server, naming another server. Another member's slips here are
-- partner copies, which keep no totals (korvo_stock_untracked).
create or replace function korvo_stock_served(p_mid text) returns boolean
language plpgsql stable security definer set search_path = public, pg_temp as $$
begin
    return not exists (select 1 from member m
                        where m.mid = p_mid
                          and (coalesce(m.mpw, '') = '' or not korvo_member_is_own(m.mserver)));
end $$;
revoke all on function korvo_stock_served(text) from public;
comment on function korvo_stock_served(text) is 'server only: members whose totals are kept here';

-- Changes of the totals not yet added: one row per kind and key of a slip change, kept only
-- inside the writing transaction (added and removed at its commit by korvo_stock_fold).
-- ccode is null for the kinds without customer totals.
create unlogged table if not exists korvo_stock_pending (
    xid     xid8 not null default pg_current_xact_id(),
    kind    integer not null,
    member  varchar(10) not null,
    dt      varchar(8) not null,
    scode   varchar(10) not null,
    sucode  varchar(10) not null,
    ccode   varchar(4),
    stcode  varchar(12) not null,
    icode   varchar(3) not null,
    qty     numeric not null,
    kumk    numeric not null
);
create index if not exists korvo_stock_pending_xid on korvo_stock_pending (xid);


-- Locks of the totals: one transaction-long lock per "member/warehouse/day" text of p_groups,
-- taken in one order (korvo_lock orders by key), so that writers of several groups cannot wait
-- on each other in a circle. Nulls are skipped.
create or replace function korvo_stock_lock(p_groups text[]) returns void
language sql as $$
    select korvo_lock('stock', p_groups)
$$;
revoke all on function korvo_stock_lock(text[]) from public;
comment on function korvo_stock_lock(text[]) is 'server only: the totals locks of the triggers';

-- The trigger functions of the seven kinds, written from one pattern. Per kind: a statement
-- trigger on the line table (all lines of one statement in one pass: a bulk insert costs a
-- few upserts per distinct key, not per line) and a row trigger on the header table for
-- inserts, deletes and the changes of the columns that make the key.
do $gen$
declare
    k record;
    lines_sql text;    -- changed lines joined to their headers: columns of the key, qty, kumk
    pend_sql text;
    fn text;
    hdr text;          -- the header row of a header trigger (old or new) in place of the table
begin
    for k in select * from (values
        (11, 'ord', 'o', true), (12, 'sup', 's', true), (13, 'war', 'w', true),
        (14, 'giv', 'g', true), (15, 'hin', 'h', true), (17, 'jun', 'j', false),
        (18, 'los', 'l', false))
        as t(kk, long, l, has_cust)
    loop
        -- %1$s header table, %2$s line table, %3$s letter, %4$s the two-digit kind.
        -- The placeholder ROWS stands for the changed lines with a sign column sg.
        lines_sql := format($q$
            select h.site_member_mid as mid, h.%3$smdate::varchar(8) as dt, h.site_scode as scode,
                   coalesce(h.%3$smsucode, '##########') as sucode, %5$s as ccode,
                   coalesce(r.stitem_stcode, '') as stcode, coalesce(r.%3$sdicode, '') as icode,
                   sum(r.sg * coalesce(r.%3$sdqty, 0)) as qty,
                   sum(r.sg * coalesce(r.%3$sdkumk, 0)) as kumk
              from ROWS r
              join %1$s h on h.site_member_mid = r.%1$s_site_member_mid
                         and h.site_scode = r.%1$s_site_scode
                         and h.%3$smdate = r.%1$s_%3$smdate and h.%3$smno = r.%1$s_%3$smno
             group by 1, 2, 3, 4, 5, 6, 7$q$,
            k.long || 'mast', k.long || 'detail', k.l, lpad(k.kk::text, 2, '0'),
            case when k.has_cust then format('coalesce(h.%smccode, %L)', k.l, '') else 'null' end);

        -- Notes a set of signed changes (rows of lines_sql) as pending for the commit.
        pend_sql := format($q$
            insert into korvo_stock_pending (kind, member, dt, scode, sucode, ccode, stcode, icode,
                                             qty, kumk)
            select %1$s, mid, dt, scode, sucode, ccode, stcode, icode, qty, kumk
              from (LINES) c
             where qty <> 0 or kumk <> 0;$q$, k.kk);
        pend_sql := replace(pend_sql, 'LINES', lines_sql);

        -- Line trigger: new lines count +1, old lines -1; the headers are share-locked first.
        fn := format('korvo_stock_%sdetail', k.long);
        execute format($f$
            create or replace function %1$I() returns trigger
            language plpgsql security definer set search_path = public, pg_temp as $body$
            begin
                if korvo_stock_untracked() then
                    return null;
                end if;
                if TG_OP = 'INSERT' then
                    perform h.site_member_mid, h.site_scode, h.%4$smdate, h.%4$smno from %2$s h
                     where (h.site_member_mid, h.site_scode, h.%4$smdate, h.%4$smno) in
                           (select %2$s_site_member_mid, %2$s_site_scode, %2$s_%4$smdate, %2$s_%4$smno
                              from new_rows)
                     order by 1, 2, 3, 4 for share of h;
                    %5$s
                elsif TG_OP = 'DELETE' then
                    perform h.site_member_mid, h.site_scode, h.%4$smdate, h.%4$smno from %2$s h
                     where (h.site_member_mid, h.site_scode, h.%4$smdate, h.%4$smno) in
                           (select %2$s_site_member_mid, %2$s_site_scode, %2$s_%4$smdate, %2$s_%4$smno
                              from old_rows)
                     order by 1, 2, 3, 4 for share of h;
                    %6$s
                else
                    -- Nothing that counts changed (a remark, a flag): nothing to do.
                    if not exists (
                        select %2$s_site_member_mid, %2$s_site_scode, %2$s_%4$smdate, %2$s_%4$smno,
                               stitem_stcode, %4$sdicode, %4$sdqty, %4$sdkumk from new_rows
                        except all
                        select %2$s_site_member_mid, %2$s_site_scode, %2$s_%4$smdate, %2$s_%4$smno,
                               stitem_stcode, %4$sdicode, %4$sdqty, %4$sdkumk from old_rows) then
                        return null;
                    end if;
                    perform h.site_member_mid, h.site_scode, h.%4$smdate, h.%4$smno from %2$s h
                     where (h.site_member_mid, h.site_scode, h.%4$smdate, h.%4$smno) in
                           (select %2$s_site_member_mid, %2$s_site_scode, %2$s_%4$smdate, %2$s_%4$smno
                              from new_rows
                            union
                            select %2$s_site_member_mid, %2$s_site_scode, %2$s_%4$smdate, %2$s_%4$smno
                              from old_rows)
                     order by 1, 2, 3, 4 for share of h;
                    %7$s
                end if;
                return null;
            end $body$;
            revoke all on function %1$I() from public;
            drop trigger if exists %3$s_stock_ins on %3$s;
            drop trigger if exists %3$s_stock_upd on %3$s;
            drop trigger if exists %3$s_stock_del on %3$s;
            create trigger %3$s_stock_ins after insert on %3$s
                referencing new table as new_rows for each statement execute function %1$I();
            create trigger %3$s_stock_upd after update on %3$s
                referencing old table as old_rows new table as new_rows
                for each statement execute function %1$I();
            create trigger %3$s_stock_del after delete on %3$s
                referencing old table as old_rows for each statement execute function %1$I();
            $f$,
            fn, k.long || 'mast', k.long || 'detail', k.l,
            replace(pend_sql, 'ROWS', '(select n.*, 1 as sg from new_rows n)'),
            replace(pend_sql, 'ROWS', '(select o.*, -1 as sg from old_rows o)'),
            replace(pend_sql, 'ROWS', '(select n.*, 1 as sg from new_rows n union all '
                                      'select o.*, -1 as sg from old_rows o)'));

        -- Header trigger: a new header counts the lines already under its key, a deleted one
        -- takes its lines back out, a header whose key columns change moves its lines' figures.
        -- The lines are read under the header's key as it was (old) and as it is (new).
        fn := format('korvo_stock_%smast', k.long);
        hdr := format('(select ROW.site_member_mid as site_member_mid, ROW.site_scode as site_scode,'
                      ' ROW.%1$smdate as %1$smdate, ROW.%1$smno as %1$smno,'
                      ' ROW.%1$smsucode as %1$smsucode%2$s)',
                      k.l, case when k.has_cust then format(', ROW.%1$smccode as %1$smccode', k.l) else '' end);
        execute format($f$
            create or replace function %1$I() returns trigger
            language plpgsql security definer set search_path = public, pg_temp as $body$
            begin
                if korvo_stock_untracked() then
                    return null;
                end if;
                if TG_OP in ('UPDATE', 'DELETE') then
                    %5$s
                end if;
                if TG_OP in ('UPDATE', 'INSERT') then
                    %6$s
                end if;
                return null;
            end $body$;
            revoke all on function %1$I() from public;
            drop trigger if exists %2$s_stock_ins on %2$s;
            drop trigger if exists %2$s_stock_upd on %2$s;
            drop trigger if exists %2$s_stock_del on %2$s;
            create trigger %2$s_stock_ins after insert on %2$s
                for each row execute function %1$I();
            create trigger %2$s_stock_del after delete on %2$s
                for each row execute function %1$I();
            create trigger %2$s_stock_upd
                after update of site_member_mid, site_scode, %4$smdate, %4$smno, %4$smsucode%7$s on %2$s
                for each row
                when ((old.site_member_mid, old.site_scode, old.%4$smdate, old.%4$smno, old.%4$smsucode%8$s)
                      is distinct from
                      (new.site_member_mid, new.site_scode, new.%4$smdate, new.%4$smno, new.%4$smsucode%9$s))
                execute function %1$I();
            $f$,
            fn, k.long || 'mast', k.long || 'detail', k.l,
            -- the header as it was, with its lines, counted -1
            replace(replace(pend_sql, 'ROWS',
                format('(select d.*, -1 as sg from %1$s d where d.%3$s_site_member_mid = old.site_member_mid'
                       ' and d.%3$s_site_scode = old.site_scode and d.%3$s_%2$smdate = old.%2$smdate'
                       ' and d.%3$s_%2$smno = old.%2$smno)', k.long || 'detail', k.l, k.long || 'mast')),
                format('join %s h on', k.long || 'mast'), 'join ' || replace(hdr, 'ROW', 'old') || ' h on'),
            -- the header as it is now, with its lines, counted +1
            replace(replace(pend_sql, 'ROWS',
                format('(select d.*, 1 as sg from %1$s d where d.%3$s_site_member_mid = new.site_member_mid'
                       ' and d.%3$s_site_scode = new.site_scode and d.%3$s_%2$smdate = new.%2$smdate'
                       ' and d.%3$s_%2$smno = new.%2$smno)', k.long || 'detail', k.l, k.long || 'mast')),
                format('join %s h on', k.long || 'mast'), 'join ' || replace(hdr, 'ROW', 'new') || ' h on'),
            case when k.has_cust then format(', %smccode', k.l) else '' end,
            case when k.has_cust then format(', old.%smccode', k.l) else '' end,
            case when k.has_cust then format(', new.%smccode', k.l) else '' end);
    end loop;
end $gen$;

-- Adds the transaction's pending changes into the totals, at its commit: the locks of its
-- members, warehouses and days in one order, then one upsert per totals table with every kind
-- (a kind whose quantity and amount both sum to zero leaves its columns as they are), then the
-- pending rows go. Queued once per transaction (korvo_commit_due), for its first pending row,
-- and once more for the first after a fold that ran before the commit (set constraints
-- immediate, as a material delete does).
do $gen$
declare
    su text[] := array['08', '11', '12', '13', '14', '15', '17', '18'];
    cu text[] := array['08', '11', '12', '13', '14', '15'];
    kk text;
    sums text;
    cols text;
    sets text;
    sql text := '';
    t record;
begin
    for t in select * from (values ('sudtotal', 'sudt', su,
                                    'sudtmid, sudtdate, sudtscode, sudtsucode, sudtstcode, sudticode',
                                    'member, dt, scode, sucode, stcode, icode', 6, 'true'),
                                   ('cudtotal', 'cudt', cu,
                                    'cudtmid, cudtdate, cudtscode, cudtsucode, cudtccode, cudtstcode, cudticode',
                                    'member, dt, scode, sucode, ccode, stcode, icode', 7,
                                    'p.ccode is not null'))
                    as v(tbl, pre, kinds, keys, src, nkeys, cond)
    loop
        sums := '';
        cols := '';
        sets := '';
        foreach kk in array t.kinds loop
            sums := sums || format(', case when sum(p.qty) filter (where p.kind = %1$s) <> 0'
                                   ' or sum(p.kumk) filter (where p.kind = %1$s) <> 0'
                                   ' then sum(p.qty) filter (where p.kind = %1$s) end as q%2$s,'
                                   ' case when sum(p.qty) filter (where p.kind = %1$s) <> 0'
                                   ' or sum(p.kumk) filter (where p.kind = %1$s) <> 0'
                                   ' then sum(p.kumk) filter (where p.kind = %1$s) end as k%2$s',
                                   kk::int, kk);
            cols := cols || format(', %1$s%2$sqty, %1$s%2$skumk', t.pre, kk);
            sets := sets || format(', %1$s%2$sqty = case when excluded.%1$s%2$sqty is null'
                                   ' then %3$s.%1$s%2$sqty'
                                   ' else coalesce(%3$s.%1$s%2$sqty, 0) + excluded.%1$s%2$sqty end,'
                                   ' %1$s%2$skumk = case when excluded.%1$s%2$sqty is null'
                                   ' then %3$s.%1$s%2$skumk'
                                   ' else coalesce(%3$s.%1$s%2$skumk, 0) + excluded.%1$s%2$skumk end',
                                   t.pre, kk, t.tbl);
        end loop;
        sql := sql || format($q$
    insert into %1$s (%2$s%3$s)
    select s.*
      from (select %4$s%5$s
              from korvo_stock_pending p
             where p.xid = v_xid and %6$s
             group by %7$s) s
     where coalesce(%8$s) is not null
     order by %7$s
    on conflict (%2$s) do update set %9$s;$q$,
            t.tbl, t.keys, cols, t.src, sums, t.cond,
            (select string_agg(g::text, ', ') from generate_series(1, t.nkeys) g),
            (select string_agg(format('s.q%s', k), ', ') from unnest(t.kinds) k),
            substr(sets, 3));
    end loop;
    execute format($f$
create or replace function korvo_stock_fold() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $body$
declare
    v_xid xid8 := pg_current_xact_id();
begin
    delete from korvo_commit_queued where job = 'stock_fold' and xid = v_xid;
    if not exists (select 1 from korvo_stock_pending where xid = v_xid) then
        return null;
    end if;
    perform korvo_stock_lock(array(select p.member || '/' || p.scode || '/' || p.dt
                                     from korvo_stock_pending p where p.xid = v_xid));
    %s
    delete from korvo_stock_pending where xid = v_xid;
    return null;
end $body$;
revoke all on function korvo_stock_fold() from public;
$f$, sql);
end $gen$;
drop trigger if exists korvo_stock_pending_fold on korvo_stock_pending;
create constraint trigger korvo_stock_pending_fold after insert on korvo_stock_pending
    deferrable initially deferred for each row when (korvo_commit_due('stock_fold'))
    execute function korvo_stock_fold();

-- Recomputes the kept columns of one member's totals from its slips: the kept kinds' qty and
-- kumk of every row of the member are set from the slip lines (rows without lines get null);
-- other kinds and the nqty/nkumk columns are left as they are; then the carried months. Repair
-- and test oracle. Refused for a member this server does not serve: its slips here are partner
-- copies, whose totals nothing would keep up to date.
create or replace function korvo_admin_stock_recompute(p_mid text) returns void
language plpgsql set search_path = public, pg_temp as $$
declare
    kk text;
    su_reset text;
    cu_reset text;
begin
    if not korvo_stock_served(p_mid) then
        raise exception 'member "%" is not served by this server: it keeps no stock totals here',
            p_mid using errcode = '22023';
    end if;
    select string_agg(format('sudt%1$sqty = null, sudt%1$skumk = null', k), ', ')
      into su_reset from unnest(array['08', '11', '12', '13', '14', '15', '17', '18']) k;
    select string_agg(format('cudt%1$sqty = null, cudt%1$skumk = null', k), ', ')
      into cu_reset from unnest(array['08', '11', '12', '13', '14', '15']) k;
    execute format('update sudtotal set %s where sudtmid = $1', su_reset) using p_mid;
    execute format('update cudtotal set %s where cudtmid = $1', cu_reset) using p_mid;
    foreach kk in array array['08', '11', '12', '13', '14', '15', '17', '18'] loop
        execute format($q$
            insert into sudtotal (sudtmid, sudtdate, sudtscode, sudtsucode, sudtstcode, sudticode,
                                  sudt%1$sqty, sudt%1$skumk)
            select mid, dt, scode, sucode, stcode, icode, sum(qty), sum(kumk)
              from korvo_stock_lines where mid = $1 and kind = $2
             group by 1, 2, 3, 4, 5, 6
            having sum(qty) <> 0 or sum(kumk) <> 0
            on conflict (sudtmid, sudtdate, sudtscode, sudtsucode, sudtstcode, sudticode)
            do update set sudt%1$sqty = excluded.sudt%1$sqty, sudt%1$skumk = excluded.sudt%1$skumk$q$,
            kk) using p_mid, kk::int;
        if kk::int <= 15 then
            execute format($q$
                insert into cudtotal (cudtmid, cudtdate, cudtscode, cudtsucode, cudtccode,
                                      cudtstcode, cudticode, cudt%1$sqty, cudt%1$skumk)
                select mid, dt, scode, sucode, ccode, stcode, icode, sum(qty), sum(kumk)
                  from korvo_stock_lines where mid = $1 and kind = $2
                 group by 1, 2, 3, 4, 5, 6, 7
                having sum(qty) <> 0 or sum(kumk) <> 0
                on conflict (cudtmid, cudtdate, cudtscode, cudtsucode, cudtccode, cudtstcode, cudticode)
                do update set cudt%1$sqty = excluded.cudt%1$sqty, cudt%1$skumk = excluded.cudt%1$skumk$q$,
                kk) using p_mid, kk::int;
        end if;
    end loop;
    -- A bulk path: the carried months are brought up to date here, not by the next view.
    perform korvo_admin_stock_carry_refresh(p_mid);
end $$;
revoke all on function korvo_admin_stock_recompute(text) from public;
grant execute on function korvo_admin_stock_recompute(text) to ubo;

-- The compare (korvo_admin_stock_compare) is in 71_stock_carry.sql: it also checks the
-- carried-forward months kept there.
