-- Work on a member's handled materials as a whole: the standard material list, price scaling,
-- and the merge of materials into one representative. Idempotent; loaded into every server.

-- The standard material list every member database holds (read only for members), with the
-- synonyms its name search goes through. magcode: classification, characters 1-2, 3-5, 6-8 and
-- 9-11 are the codes of group1 to group4.
create table if not exists mainitem (
    macode    varchar(12) primary key,
    maname    varchar(40),
    masize    varchar(30),
    maunit    varchar(10),
    magcode   varchar(11),
    mamid     varchar(10),
    madate    varchar(8),
    mapermit  char(1),
    machcode  varchar(12)
);
create index if not exists mainitem_gcode on mainitem (magcode);
comment on column mainitem.mamid is 'Member that proposed the standard material (not an owner).';

create table if not exists syname (
    stitem_stcode  varchar(12) not null,
    syname         varchar(40) not null,
    primary key (stitem_stcode, syname)
);

-- mamid names no owner: every member reads the whole list; only the maintenance login writes it.
alter table mainitem enable row level security;
drop policy if exists korvo_read on mainitem;
drop policy if exists korvo_keep on mainitem;
create policy korvo_read on mainitem for select using (true);
create policy korvo_keep on mainitem for all to ubo using (true) with check (true);

-- A price scaled by a rate in percent: x = p_rate / 100 * p_price, exact, then made whole by
-- p_mode: 'cut' the largest whole number not above x, 'round' the nearest (an exact half to
-- the even neighbour), 'raise' the smallest whole number not below x. Null stays null.
create or replace function korvo_price_scale(p_price numeric, p_rate numeric, p_mode text)
returns numeric language plpgsql immutable set search_path = public, pg_temp as $$
declare
    x numeric := p_rate / 100 * p_price;
    f numeric;
begin
    if x is null then
        return null;
    end if;
    f := floor(x);
    return case p_mode
        when 'cut' then f
        when 'raise' then ceil(x)
        when 'round' then case
            when x - f > 0.5 then f + 1
            when x - f < 0.5 then f
            when mod(f, 2) = 0 then f
            else f + 1 end
    end;
end $$;

-- Merges material p_code of the session member into the representative p_rep: every line of
-- every document kind (history and received copies too) and every slip link naming p_code names
-- p_rep with the representative's cost class instead; its customer prices and side records are
-- deleted; its stock totals rows are added into the representative's rows of the same key
-- (null-safely: a figure null on both sides stays null) or become them. p_delete also deletes
-- the material itself. Runs in the caller's transaction with the caller's rights; the client
-- calls it once per merged material inside one work unit, so a failure changes nothing.
-- The line updates move the slips' own figures through the totals triggers; what is added here
-- is what the triggers do not keep.
drop function if exists korvo_meitem_merge(text, text, text, boolean);
create or replace function korvo_meitem_merge(p_code text, p_rep text, p_delete boolean)
returns void language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_icode text;
    t record;
    v_cols text;
    v_sum text;
    v_add text;
begin
    if v_mid is null then
        raise exception 'korvo_meitem_merge: no member signed in';
    end if;
    if p_code is null or p_rep is null or p_code = p_rep then
        return;
    end if;
    select meicode into v_icode from meitem where member_mid = v_mid and stitem_stcode = p_rep;
    if not found then
        raise exception 'the representative material % is not one of the member''s', p_rep;
    end if;

    for t in select * from (values
        ('estdetail', 'estmast_member_mid', 'edicode'),
        ('orddetail', 'ordmast_site_member_mid', 'odicode'),
        ('supdetail', 'supmast_site_member_mid', 'sdicode'),
        ('wardetail', 'warmast_site_member_mid', 'wdicode'),
        ('hindetail', 'hinmast_site_member_mid', 'hdicode'),
        ('favdetail', 'favmast_member_mid', 'fdicode'),
        ('losdetail', 'losmast_site_member_mid', 'ldicode'),
        ('jundetail', 'junmast_site_member_mid', 'jdicode'),
        ('givdetail', 'givmast_site_member_mid', 'gdicode'),
        ('taxdetail', 'taxmast_member_mid', 'tdicode'),
        ('sup2detail', 'supmast_site_member_mid', 'sdicode'),
        ('ord2detail', 'ordmast_site_member_mid', 'odicode')) as l(tab, mcol, icol)
    loop
        execute format('update %I set stitem_stcode = $1, %I = $2 where %I = $3 and stitem_stcode = $4',
                       t.tab, t.icol, t.mcol)
            using p_rep, v_icode, v_mid, p_code;
    end loop;

    -- Side records of the material; tables not made on this server are passed over.
    for t in select * from (values
        ('meitemdesc', 'meitem_member_mid', 'meitem_stitem_stcode'),
        ('meitemjaego', 'member_mid', 'stcode'),
        ('meitemlike', 'member_mid', 'stitem_stcode'),
        ('meitemrela', 'member_mid', 'stitem_stcode'),
        ('meitempic', 'member_mid', 'stcode'),
        ('meitemplan', 'meitem_member_mid', 'meitem_stitem_stcode'),
        ('custupr', 'customer_member_mid', 'stitem_stcode')) as s(tab, mcol, ccol)
    loop
        continue when to_regclass(t.tab) is null;
        execute format('delete from %I where %I = $1 and %I = $2', t.tab, t.mcol, t.ccol)
            using v_mid, p_code;
    end loop;

    -- Each side of a link is rewritten only where that side names the merged material.
    update relslip set rpstcode = p_rep, rpicode = v_icode where rmid = v_mid and rpstcode = p_code;
    update relslip set rnstcode = p_rep, rnicode = v_icode where rmid = v_mid and rnstcode = p_code;

    -- The line updates above are noted as pending totals changes, added at commit; add them in
    -- now, so that the merged rows below hold only what the triggers do not keep.
    set constraints korvo_stock_pending_fold immediate;
    set constraints korvo_stock_pending_fold deferred;

    -- Totals: the merged rows summed per key of the representative, then added in.
    for t in select * from (values
        ('cudtotal', 'cudt', 7, 16, 'cudtmid, cudtdate, cudtscode, cudtsucode, cudtccode'),
        ('sudtotal', 'sudt', 4, 24, 'sudtmid, sudtdate, sudtscode, sudtsucode'))
        as x(tab, pre, k1, k2, keys)
    loop
        select string_agg(format('%I', c), ', ' order by c),
               string_agg(format('sum(%I)', c), ', ' order by c),
               string_agg(format('%1$I = case when %2$I.%1$I is null and excluded.%1$I is null '
                                 'then null else coalesce(%2$I.%1$I, 0) + coalesce(excluded.%1$I, 0) end',
                                 c, t.tab), ', ' order by c)
          into v_cols, v_sum, v_add
          from (select t.pre || lpad(k::text, 2, '0') || f as c
                  from generate_series(t.k1, t.k2) k,
                       unnest(array['qty', 'nqty', 'kumk', 'nkumk']) f) x;
        execute format($q$
            insert into %1$I (%2$s, %3$sstcode, %3$sicode, %4$s)
            select %2$s, $3, $4, %5$s from %1$I where %3$smid = $1 and %3$sstcode = $2
             group by %2$s order by %2$s
            on conflict (%2$s, %3$sstcode, %3$sicode) do update set %6$s$q$,
            t.tab, t.keys, t.pre, v_cols, v_sum, v_add)
            using v_mid, p_code, p_rep, coalesce(v_icode, '');
        execute format('delete from %1$I where %2$smid = $1 and %2$sstcode = $2', t.tab, t.pre)
            using v_mid, p_code;
    end loop;

    if p_delete then
        delete from meitem where member_mid = v_mid and stitem_stcode = p_code;
    end if;
end $$;
