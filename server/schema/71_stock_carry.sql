-- The carried-forward stock: per member, warehouse, material and month, the cumulative
-- quantity of each stock kind up to the month's end, so that the stock at a date costs one
-- month of carried rows plus the daily totals of less than two months, however many years a
-- member keeps. Idempotent.
--
-- Built by the bulk paths at their end (korvo_admin_stock_carry_refresh: the demo load, the
-- recompute, an import) and otherwise on demand: korvo_stock_carry builds the months a reader
-- needs that are not built yet (a month that just ended, keys marked dirty), only months that
-- ended more than a day ago (so writers of the current month never meet it). A statement trigger on
-- sudtotal sees every writer (the slip triggers, the client's deletes and merges, the
-- recompute); when a change falls into a built month it records the key (warehouse and
-- material) and month in sudtcarry_dirty, and the next reader rebuilds that key's months from
-- there. Changes in months not yet built cost the trigger one comparison. Members read the
-- carried rows; only these functions write them.
--
-- Concurrency: a writer into a past month holds a shared lock per member until it commits; a
-- builder takes it exclusively, so it never builds a month from a snapshot that misses a
-- writer of that month. (A writer that stays open for more than a day after writing into the
-- month just ended is not covered.)

create table if not exists sudtcarry (
    scmid     varchar(10) not null,
    scym      varchar(6) not null,
    scscode   varchar(10) not null,
    scstcode  varchar(12) not null,
    sc11qty   numeric not null default 0,
    sc12qty   numeric not null default 0,
    sc13qty   numeric not null default 0,
    sc14qty   numeric not null default 0,
    sc15qty   numeric not null default 0,
    sc17qty   numeric not null default 0,
    sc18qty   numeric not null default 0,
    scrows    bigint not null default 0,
    primary key (scmid, scym, scscode, scstcode)
);
comment on table sudtcarry is 'Carried-forward stock: cumulative quantities per kind up to the end of month scym.';
comment on column sudtcarry.scrows is
    'How many sudtotal rows with a stock kind (11 to 18) lie in or before the month.';

-- The last month built per member ("" none): every month up to it is valid except, for each
-- key (warehouse, material) named in sudtcarry_dirty, the months from its dirty month on.
create table if not exists sudtcarry_state (
    csmid    varchar(10) primary key,
    csbuilt  varchar(6) not null
);
create table if not exists sudtcarry_dirty (
    cdmid     varchar(10) not null,
    cdym      varchar(6) not null,
    cdscode   varchar(10) not null,
    cdstcode  varchar(12) not null
);
alter table sudtcarry_dirty add column if not exists cdscode varchar(10) not null default '';
alter table sudtcarry_dirty add column if not exists cdstcode varchar(12) not null default '';
create index if not exists sudtcarry_dirty_member on sudtcarry_dirty (cdmid, cdscode, cdstcode, cdym);

-- Month arithmetic on "yyyymm" texts.
create or replace function korvo_stock_ym_add(p_ym text, p_months int) returns text
language sql immutable as $fn$
    select to_char(to_date(p_ym || '01', 'YYYYMMDD') + make_interval(months => p_months), 'YYYYMM')
$fn$;
comment on function korvo_stock_ym_add(text, int) is 'server only: month arithmetic';

-- The lock of one member's carried rows (korvo_lock's space "carry", named by the member):
-- shared for writers, exclusive for a build.
drop function if exists korvo_stock_carry_key(text);

-- Statement triggers of sudtotal: per member and key (warehouse, material), the earliest
-- changed month that has ended and is built goes to sudtcarry_dirty, unless that key is marked
-- from an earlier month already. A change of the current month costs one comparison. Done
-- inline, in one function for the three events, since a nested function call per statement was
-- most of the cost a slip line paid.
--
-- The shared lock is taken before the state is read: a build under way (exclusive lock) is
-- waited for, and a build that starts later waits for this writer's commit.
create or replace function korvo_stock_carry_touch() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $fn$
declare
    v_cur text := to_char(clock_timestamp(), 'YYYYMM');
    k record;
begin
    -- An insert has no old rows and a delete no new rows: each branch reads only its own.
    if TG_OP = 'INSERT' then
        select array_agg(sudtmid::text) as mid, array_agg(sudtscode::text) as scode,
               array_agg(sudtstcode::text) as stcode, array_agg(sudtdate::text) as dt
          into k from new_rows where sudtdate < v_cur;
    elsif TG_OP = 'DELETE' then
        select array_agg(sudtmid::text) as mid, array_agg(sudtscode::text) as scode,
               array_agg(sudtstcode::text) as stcode, array_agg(sudtdate::text) as dt
          into k from old_rows where sudtdate < v_cur;
    else
        select array_agg(r.sudtmid::text) as mid, array_agg(r.sudtscode::text) as scode,
               array_agg(r.sudtstcode::text) as stcode, array_agg(r.sudtdate::text) as dt
          into k
          from (select sudtmid, sudtscode, sudtstcode, sudtdate from new_rows
                union all
                select sudtmid, sudtscode, sudtstcode, sudtdate from old_rows) r
         where r.sudtdate < v_cur;
    end if;
    if k.mid is null then
        return null;
    end if;
    perform korvo_lock('carry', k.mid, true);
    -- The state and the marks are looked up per changed key, each a probe of its index (scalar
    -- subqueries): as joins, the plan kept for the session may hash or scan the whole tables,
    -- every member's rows, so that a member's line would cost more with others' data.
    insert into sudtcarry_dirty (cdmid, cdym, cdscode, cdstcode)
    select c.mid, c.ym, c.scode, c.stcode
      from (select u.mid, u.scode, u.stcode, left(min(u.dt), 6) as ym
              from unnest(k.mid, k.scode, k.stcode, k.dt) u(mid, scode, stcode, dt)
             group by 1, 2, 3) c
     where c.ym <= (select s.csbuilt from sudtcarry_state s where s.csmid = c.mid)
       and (select true from sudtcarry_dirty x
             where x.cdmid = c.mid and x.cdscode = c.scode and x.cdstcode = c.stcode
               and x.cdym <= c.ym
             limit 1) is null;
    return null;
end $fn$;
revoke all on function korvo_stock_carry_touch() from public;
drop trigger if exists sudtotal_carry_ins on sudtotal;
drop trigger if exists sudtotal_carry_upd on sudtotal;
drop trigger if exists sudtotal_carry_del on sudtotal;
create trigger sudtotal_carry_ins after insert on sudtotal
    referencing new table as new_rows for each statement execute function korvo_stock_carry_touch();
create trigger sudtotal_carry_upd after update on sudtotal
    referencing old table as old_rows new table as new_rows
    for each statement execute function korvo_stock_carry_touch();
create trigger sudtotal_carry_del after delete on sudtotal
    referencing old table as old_rows for each statement execute function korvo_stock_carry_touch();
drop function if exists korvo_stock_carry_touch_ins();
drop function if exists korvo_stock_carry_touch_del();
drop function if exists korvo_stock_carry_touch_upd();
drop function if exists korvo_stock_carry_mark(text, text[], text[], text[]);
drop function if exists korvo_stock_carry_mark(text, text);

-- (Re)builds the months p_from[i] .. p_end of the keys (p_scode[i], p_stcode[i]) of p_mid: each
-- from the key's row of the month before and the daily totals. Rows are written month by month,
-- so that the rows of one month lie together. No carried row lies after p_end (the built month).
--
-- Many keys (a bulk refresh, a whole history) read the months' daily totals in one range of
-- the date. A few keys (what writers into past months mark) read only their own rows: the daily
-- totals by material (sudtotal_item) and the carried rows by their whole key, month by month, so
-- that the rebuild after one back-dated line costs that key's rows, not the member's years.
create or replace function korvo_stock_carry_fill(p_mid text, p_scode text[], p_stcode text[],
                                                  p_from text[], p_end text) returns void
language plpgsql security definer set search_path = public, pg_temp as $fn$
declare
    v_few boolean := coalesce(cardinality(p_scode), 0) <= 200;
begin
    if v_few then
        delete from sudtcarry c
         using (select k.scode, k.stcode, to_char(m, 'YYYYMM') as ym
                  from unnest(p_scode, p_stcode, p_from) k(scode, stcode, ym0)
                 cross join lateral generate_series(to_date(k.ym0 || '01', 'YYYYMMDD'),
                                                    to_date(p_end || '01', 'YYYYMMDD'),
                                                    interval '1 month') m) x
         where c.scmid = p_mid and c.scym = x.ym and c.scscode = x.scode
           and c.scstcode = x.stcode;
    else
        delete from sudtcarry c
         using unnest(p_scode, p_stcode, p_from) k(scode, stcode, ym0)
         where c.scmid = p_mid and c.scscode = k.scode and c.scstcode = k.stcode
           and c.scym >= k.ym0;
    end if;
    insert into sudtcarry (scmid, scym, scscode, scstcode, sc11qty, sc12qty, sc13qty, sc14qty,
                           sc15qty, sc17qty, sc18qty, scrows)
    with k as (
        select * from unnest(p_scode, p_stcode, p_from) k(scode, stcode, ym0)
    ), mv as (
        select s.sudtscode as scode, s.sudtstcode as stcode, left(s.sudtdate, 6) as ym,
               sum(coalesce(s.sudt11qty, 0)) as q11, sum(coalesce(s.sudt12qty, 0)) as q12,
               sum(coalesce(s.sudt13qty, 0)) as q13, sum(coalesce(s.sudt14qty, 0)) as q14,
               sum(coalesce(s.sudt15qty, 0)) as q15, sum(coalesce(s.sudt17qty, 0)) as q17,
               sum(coalesce(s.sudt18qty, 0)) as q18,
               count(*) filter (where num_nonnulls(s.sudt11qty, s.sudt12qty, s.sudt13qty, s.sudt14qty,
                                                   s.sudt15qty, s.sudt17qty, s.sudt18qty) > 0) as n
          from sudtotal s join k on s.sudtscode = k.scode and s.sudtstcode = k.stcode
         where not v_few
           and s.sudtmid = p_mid and s.sudtdate >= (select min(ym0) from k) || '01'
           and s.sudtdate < korvo_stock_ym_add(p_end, 1) || '01'
           and s.sudtdate >= k.ym0 || '01'
         group by 1, 2, 3
        union all
        -- the months compared on the row, so the date range cannot lead the read
        select s.sudtscode, s.sudtstcode, left(s.sudtdate, 6),
               sum(coalesce(s.sudt11qty, 0)), sum(coalesce(s.sudt12qty, 0)),
               sum(coalesce(s.sudt13qty, 0)), sum(coalesce(s.sudt14qty, 0)),
               sum(coalesce(s.sudt15qty, 0)), sum(coalesce(s.sudt17qty, 0)),
               sum(coalesce(s.sudt18qty, 0)),
               count(*) filter (where num_nonnulls(s.sudt11qty, s.sudt12qty, s.sudt13qty, s.sudt14qty,
                                                   s.sudt15qty, s.sudt17qty, s.sudt18qty) > 0)
          from k join sudtotal s on s.sudtmid = p_mid and s.sudtstcode = k.stcode
                                and s.sudtscode = k.scode
         where v_few and left(s.sudtdate, 6) >= k.ym0 and left(s.sudtdate, 6) <= p_end
         group by 1, 2, 3
    ), base as (
        select c.scscode as scode, c.scstcode as stcode, c.sc11qty as q11, c.sc12qty as q12,
               c.sc13qty as q13, c.sc14qty as q14, c.sc15qty as q15, c.sc17qty as q17,
               c.sc18qty as q18, c.scrows as n
          from sudtcarry c join k on c.scscode = k.scode and c.scstcode = k.stcode
         where c.scmid = p_mid and c.scym = korvo_stock_ym_add(k.ym0, -1)
    ), grid as (
        select k.scode, k.stcode, to_char(m, 'YYYYMM') as ym,
               coalesce(b.q11, 0) + sum(coalesce(v.q11, 0)) over w as q11,
               coalesce(b.q12, 0) + sum(coalesce(v.q12, 0)) over w as q12,
               coalesce(b.q13, 0) + sum(coalesce(v.q13, 0)) over w as q13,
               coalesce(b.q14, 0) + sum(coalesce(v.q14, 0)) over w as q14,
               coalesce(b.q15, 0) + sum(coalesce(v.q15, 0)) over w as q15,
               coalesce(b.q17, 0) + sum(coalesce(v.q17, 0)) over w as q17,
               coalesce(b.q18, 0) + sum(coalesce(v.q18, 0)) over w as q18,
               coalesce(b.n, 0) + sum(coalesce(v.n, 0)) over w as n
          from k
         cross join lateral generate_series(to_date(k.ym0 || '01', 'YYYYMMDD'),
                                            to_date(p_end || '01', 'YYYYMMDD'), interval '1 month') m
          left join mv v on v.scode = k.scode and v.stcode = k.stcode and v.ym = to_char(m, 'YYYYMM')
          left join base b on b.scode = k.scode and b.stcode = k.stcode
        window w as (partition by k.scode, k.stcode order by m)
    )
    select p_mid, ym, scode, stcode, q11, q12, q13, q14, q15, q17, q18, n
      from grid where n > 0
     order by ym, scode, stcode;
end $fn$;
revoke all on function korvo_stock_carry_fill(text, text[], text[], text[], text) from public;
comment on function korvo_stock_carry_fill(text, text[], text[], text[], text) is
    'server only: builds carried months of some keys';

-- Builds p_mid's carried months up to p_target ("yyyymm") where they are not valid: first the
-- keys marked dirty (from their dirty month up to the built month), then every key from the
-- built month on up to p_target.
create or replace function korvo_stock_carry_build(p_mid text, p_target text) returns void
language plpgsql security definer set search_path = public, pg_temp as $fn$
declare
    v_built text;
    v_start text;
    v_keys record;
begin
    if coalesce((select csbuilt from sudtcarry_state where csmid = p_mid), '') >= p_target
       and not exists (select 1 from sudtcarry_dirty where cdmid = p_mid and cdym <= p_target) then
        return;
    end if;
    perform korvo_lock('carry', array[p_mid]);
    -- Read again under the lock: another build may have finished meanwhile.
    v_built := coalesce((select csbuilt from sudtcarry_state where csmid = p_mid), '');
    select array_agg(scode) as scode, array_agg(stcode) as stcode, array_agg(ym) as ym
      into v_keys
      from (select cdscode as scode, cdstcode as stcode, min(cdym) as ym
              from sudtcarry_dirty where cdmid = p_mid group by 1, 2) d;
    if v_keys.scode is not null then
        perform korvo_stock_carry_fill(p_mid, v_keys.scode, v_keys.stcode, v_keys.ym, v_built);
        delete from sudtcarry_dirty where cdmid = p_mid;
    end if;
    if v_built < p_target then
        v_start := case when v_built = '' then
                            (select left(min(sudtdate), 6) from sudtotal where sudtmid = p_mid)
                        else korvo_stock_ym_add(v_built, 1) end;
        if v_start is not null and v_start <= p_target then
            select array_agg(scode) as scode, array_agg(stcode) as stcode,
                   array_fill(v_start, array[count(*)::int]) as ym
              into v_keys
              from (select scscode as scode, scstcode as stcode from sudtcarry
                     where scmid = p_mid and scym = v_built
                    union
                    select sudtscode, sudtstcode from sudtotal
                     where sudtmid = p_mid and sudtdate >= v_start || '01'
                       and sudtdate < korvo_stock_ym_add(p_target, 1) || '01') k;
            if v_keys.scode is not null then
                perform korvo_stock_carry_fill(p_mid, v_keys.scode, v_keys.stcode, v_keys.ym,
                                               p_target);
            end if;
        end if;
        insert into sudtcarry_state (csmid, csbuilt) values (p_mid, p_target)
        on conflict (csmid) do update set csbuilt = excluded.csbuilt;
    end if;
end $fn$;
revoke all on function korvo_stock_carry_build(text, text) from public;
comment on function korvo_stock_carry_build(text, text) is 'server only: builds carried months';
drop function if exists korvo_stock_carry_valid(text);

-- The last month that may be built now: one that ended more than a day ago.
create or replace function korvo_stock_carry_limit() returns text
language sql volatile as $fn$
    select korvo_stock_ym_add(to_char(clock_timestamp() - interval '1 day', 'YYYYMM'), -1)
$fn$;
comment on function korvo_stock_carry_limit() is 'server only: the last month that may be built';

-- Brings p_mid's carried months up to date (every month that may be built): what a bulk path
-- (an import, a restore, the demo load, the recompute) runs at its end, so that the first view
-- after it reads carried rows instead of building them.
create or replace function korvo_admin_stock_carry_refresh(p_mid text) returns void
language plpgsql set search_path = public, pg_temp as $fn$
begin
    perform korvo_stock_carry_build(p_mid, korvo_stock_carry_limit());
end $fn$;
revoke all on function korvo_admin_stock_carry_refresh(text) from public;
grant execute on function korvo_admin_stock_carry_refresh(text) to ubo;

-- The session member's cumulative stock quantities strictly before each date of p_dates
-- ("yyyymmdd"), per material: one row per date and material that has sudtotal rows before the
-- date, summed over the warehouses or for the one warehouse p_scode, for every material or the
-- one material p_stcode. nrows counts the sudtotal rows with a stock kind before the date.
create or replace function korvo_stock_carry(p_dates text[], p_scode text default null,
                                             p_stcode text default null)
returns table (at text, stcode text, q11 numeric, q12 numeric, q13 numeric, q14 numeric,
               q15 numeric, q17 numeric, q18 numeric, nrows bigint)
language plpgsql security definer set search_path = public, pg_temp as $fn$
declare
    v_mid text := korvo_mid();
    v_limit text := korvo_stock_carry_limit();
    v_target text;
    v_at text;
    v_cm text;
    v_lo text;
begin
    if v_mid is null then
        raise exception 'korvo_stock_carry: no member session' using errcode = '42501';
    end if;
    if exists (select 1 from unnest(p_dates) d
                where d is null or d !~ '^[0-9]{8}$' or to_char(to_date(d, 'YYYYMMDD'), 'YYYYMMDD') <> d) then
        raise exception 'korvo_stock_carry: dates must be yyyymmdd' using errcode = '22007';
    end if;
    select max(least(korvo_stock_ym_add(left(d, 6), -1), v_limit)) into v_target
      from unnest(p_dates) d;
    if v_target is not null then
        perform korvo_stock_carry_build(v_mid, v_target);
    end if;
    -- One query per date, its bounds known when it is planned: the daily totals read are those
    -- of at most two months, whatever the size of the table, so the plan (and its cost) does
    -- not change as the years of a member add up. Planned on every call (execute): a plan
    -- kept for the session would after a few calls be made for any bounds, and read the
    -- months twice as slowly.
    for v_at in select distinct u from unnest(p_dates) u order by 1 loop
        v_cm := least(korvo_stock_ym_add(left(v_at, 6), -1), v_limit);
        v_lo := korvo_stock_ym_add(v_cm, 1) || '01';
        return query execute $q$
        select $1, p.stcode, sum(p.q11), sum(p.q12), sum(p.q13), sum(p.q14), sum(p.q15),
               sum(p.q17), sum(p.q18), sum(p.n)::bigint
          from (select c.scstcode::text as stcode, c.sc11qty as q11, c.sc12qty as q12,
                       c.sc13qty as q13, c.sc14qty as q14, c.sc15qty as q15, c.sc17qty as q17,
                       c.sc18qty as q18, c.scrows as n
                  from sudtcarry c
                 where c.scmid = $2 and c.scym = $3
                   and ($4 is null or c.scscode = $4)
                   and ($5 is null or c.scstcode = $5)
                union all
                -- the daily totals after the carried month
                select s.sudtstcode::text, coalesce(s.sudt11qty, 0), coalesce(s.sudt12qty, 0),
                       coalesce(s.sudt13qty, 0), coalesce(s.sudt14qty, 0), coalesce(s.sudt15qty, 0),
                       coalesce(s.sudt17qty, 0), coalesce(s.sudt18qty, 0),
                       case when num_nonnulls(s.sudt11qty, s.sudt12qty, s.sudt13qty, s.sudt14qty,
                                              s.sudt15qty, s.sudt17qty, s.sudt18qty) > 0 then 1 else 0 end
                  from sudtotal s
                 where s.sudtmid = $2 and s.sudtdate >= $6 and s.sudtdate < $1
                   and ($4 is null or s.sudtscode = $4)
                   and ($5 is null or s.sudtstcode = $5)) p
         group by p.stcode
        having sum(p.n) > 0 $q$
        using v_at, v_mid, v_cm, p_scode, p_stcode, v_lo;
    end loop;
end $fn$;
revoke all on function korvo_stock_carry(text[], text, text) from public;

-- The differences between one member's stored totals and its slips: one row per table, key,
-- kind and figure whose stored value (null and missing as 0) is not the slips' sum; for the
-- carried-forward rows (tab "sudtcarry", dt the month) the valid months whose cumulative
-- quantities differ from the lines dated up to the month's end. Nothing for a member this
-- server does not serve (korvo_stock_served): its slips here are partner copies, which keep no
-- totals here.
create or replace function korvo_admin_stock_compare(p_mid text)
returns table (tab text, dt text, scode text, sucode text, ccode text, stcode text, icode text,
               kind int, figure text, stored numeric, computed numeric)
language sql stable set search_path = public, pg_temp as $fn$
    with computed as (
        select 'sudtotal'::text as tab, l.dt::text, l.scode::text, l.sucode::text, ''::text as ccode,
               l.stcode::text, l.icode::text, l.kind, sum(l.qty) as qty, sum(l.kumk) as kumk
          from korvo_stock_lines l where l.mid = p_mid and (select korvo_stock_served(p_mid))
         group by 2, 3, 4, 6, 7, 8
        union all
        select 'cudtotal', l.dt, l.scode, l.sucode, l.ccode, l.stcode, l.icode, l.kind,
               sum(l.qty), sum(l.kumk)
          from korvo_stock_lines l
         where l.mid = p_mid and l.kind <= 15 and (select korvo_stock_served(p_mid))
         group by 2, 3, 4, 5, 6, 7, 8
    ), stored as (
        select 'sudtotal'::text as tab, s.sudtdate::text as dt, s.sudtscode::text as scode,
               s.sudtsucode::text as sucode, ''::text as ccode, s.sudtstcode::text as stcode,
               s.sudticode::text as icode, v.kind, v.qty, v.kumk
          from sudtotal s
          cross join lateral (values (8, s.sudt08qty, s.sudt08kumk),
                                     (11, s.sudt11qty, s.sudt11kumk), (12, s.sudt12qty, s.sudt12kumk),
                                     (13, s.sudt13qty, s.sudt13kumk), (14, s.sudt14qty, s.sudt14kumk),
                                     (15, s.sudt15qty, s.sudt15kumk), (17, s.sudt17qty, s.sudt17kumk),
                                     (18, s.sudt18qty, s.sudt18kumk)) as v(kind, qty, kumk)
         where s.sudtmid = p_mid and (select korvo_stock_served(p_mid))
        union all
        select 'cudtotal', c.cudtdate, c.cudtscode, c.cudtsucode, c.cudtccode, c.cudtstcode,
               c.cudticode, v.kind, v.qty, v.kumk
          from cudtotal c
          cross join lateral (values (8, c.cudt08qty, c.cudt08kumk),
                                     (11, c.cudt11qty, c.cudt11kumk), (12, c.cudt12qty, c.cudt12kumk),
                                     (13, c.cudt13qty, c.cudt13kumk), (14, c.cudt14qty, c.cudt14kumk),
                                     (15, c.cudt15qty, c.cudt15kumk)) as v(kind, qty, kumk)
         where c.cudtmid = p_mid and (select korvo_stock_served(p_mid))
    ), joined as (
        select coalesce(s.tab, c.tab) as tab, coalesce(s.dt, c.dt) as dt,
               coalesce(s.scode, c.scode) as scode, coalesce(s.sucode, c.sucode) as sucode,
               coalesce(s.ccode, c.ccode) as ccode, coalesce(s.stcode, c.stcode) as stcode,
               coalesce(s.icode, c.icode) as icode, coalesce(s.kind, c.kind) as kind,
               coalesce(s.qty, 0) as sq, coalesce(c.qty, 0) as cq,
               coalesce(s.kumk, 0) as sk, coalesce(c.kumk, 0) as ck
          from stored s full join computed c
            on c.tab = s.tab and c.dt = s.dt and c.scode = s.scode and c.sucode = s.sucode
           and c.ccode = s.ccode and c.stcode = s.stcode and c.icode = s.icode and c.kind = s.kind
    ), months as (
        select distinct scym as ym from sudtcarry
         where scmid = p_mid and (select korvo_stock_served(p_mid))
           and scym <= coalesce((select csbuilt from sudtcarry_state where csmid = p_mid), '')
    ), carried as (
        select c.scym::text as ym, c.scscode::text as scode, c.scstcode::text as stcode, v.kind,
               v.qty
          from sudtcarry c
          cross join lateral (values (11, c.sc11qty), (12, c.sc12qty), (13, c.sc13qty),
                                     (14, c.sc14qty), (15, c.sc15qty), (17, c.sc17qty),
                                     (18, c.sc18qty)) as v(kind, qty)
         where c.scmid = p_mid and c.scym in (select ym from months)
    ), from_lines as (
        select m.ym, l.scode::text as scode, l.stcode::text as stcode, l.kind, sum(l.qty) as qty
          from months m
          join korvo_stock_lines l
            on l.mid = p_mid and l.kind between 11 and 18
           and l.dt < korvo_stock_ym_add(m.ym, 1) || '01'
         group by 1, 2, 3, 4
    ), carried_joined as (
        select coalesce(s.ym, c.ym) as ym, coalesce(s.scode, c.scode) as scode,
               coalesce(s.stcode, c.stcode) as stcode, coalesce(s.kind, c.kind) as kind,
               coalesce(s.qty, 0) as sq, coalesce(c.qty, 0) as cq
          from carried s full join from_lines c
            on c.ym = s.ym and c.scode = s.scode and c.stcode = s.stcode and c.kind = s.kind
         -- months of a key marked dirty are rebuilt before they are read again
         where not exists (select 1 from sudtcarry_dirty x
                            where x.cdmid = p_mid and x.cdscode = coalesce(s.scode, c.scode)
                              and x.cdstcode = coalesce(s.stcode, c.stcode)
                              and x.cdym <= coalesce(s.ym, c.ym))
    )
    select tab, dt, scode, sucode, ccode, stcode, icode, kind, 'qty', sq, cq from joined where sq <> cq
    union all
    select tab, dt, scode, sucode, ccode, stcode, icode, kind, 'kumk', sk, ck from joined where sk <> ck
    union all
    select 'sudtcarry', ym, scode, '', '', stcode, '', kind, 'qty', sq, cq
      from carried_joined where sq <> cq
    order by 1, 2, 3, 4, 5, 6, 7, 8, 9
$fn$;
revoke all on function korvo_admin_stock_compare(text) from public;
grant execute on function korvo_admin_stock_compare(text) to ubo;
