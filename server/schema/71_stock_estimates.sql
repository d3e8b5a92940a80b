-- Estimates (kind 08) in the stock totals: the entry windows' stock view shows them beside the
-- stock kinds, though no stock figure counts them. An estimate has no warehouse and no
-- sub-contract code, so its lines count under the head-office warehouse "$$$$" and
-- "##########", and under the estimate's customer in cudtotal. Same rules as the other kinds
-- (14_stock_triggers.sql): lines without a header count nowhere, the header's key and customer
-- move its lines' figures, the headers are share-locked, and the changes are added into the
-- totals at the commit.
-- Idempotent.

-- One signed change of the totals, as the estimate triggers gather them.
do $$
begin
    if to_regtype('korvo_stock_est_change') is null then
        create type korvo_stock_est_change as (
            mid    varchar(10),
            dt     varchar(8),
            ccode  varchar(4),
            stcode varchar(12),
            icode  varchar(3),
            qty    numeric,
            kumk   numeric
        );
    end if;
end $$;

-- Notes signed changes (kind 08) as pending: added into both totals tables at the commit
-- (korvo_stock_fold).
create or replace function korvo_stock_est_apply(p_changes korvo_stock_est_change[])
returns void
language plpgsql security definer set search_path = public, pg_temp as $fn$
begin
    insert into korvo_stock_pending (kind, member, dt, scode, sucode, ccode, stcode, icode, qty,
                                     kumk)
    select 8, c.mid, c.dt, '$$$$', '##########', c.ccode, c.stcode, c.icode, c.qty, c.kumk
      from unnest(p_changes) c
     where c.qty <> 0 or c.kumk <> 0;
end $fn$;
revoke all on function korvo_stock_est_apply(korvo_stock_est_change[]) from public;
comment on function korvo_stock_est_apply(korvo_stock_est_change[]) is
    'server only: notes estimate changes for the totals';

-- Line trigger (per statement): new lines count +1, old lines -1, each under its header as it
-- is; the headers are share-locked first.
create or replace function korvo_stock_estdetail() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $fn$
declare
    v_changes korvo_stock_est_change[];
begin
    if korvo_stock_untracked() then
        return null;   -- a partner's copy keeps no totals here
    end if;
    if TG_OP = 'INSERT' then
        perform h.member_mid from estmast h
         where (h.member_mid, h.emdate, h.emno) in
               (select estmast_member_mid, estmast_emdate, estmast_emno from new_rows)
         order by h.member_mid, h.emdate, h.emno for share of h;
        v_changes := array(
            select row(h.member_mid, h.emdate, coalesce(h.emccode, ''),
                       coalesce(n.stitem_stcode, ''), coalesce(n.edicode, ''),
                       coalesce(n.edqty, 0), coalesce(n.edkumk, 0))::korvo_stock_est_change
              from new_rows n join estmast h
                on h.member_mid = n.estmast_member_mid and h.emdate = n.estmast_emdate
               and h.emno = n.estmast_emno);
    elsif TG_OP = 'DELETE' then
        perform h.member_mid from estmast h
         where (h.member_mid, h.emdate, h.emno) in
               (select estmast_member_mid, estmast_emdate, estmast_emno from old_rows)
         order by h.member_mid, h.emdate, h.emno for share of h;
        v_changes := array(
            select row(h.member_mid, h.emdate, coalesce(h.emccode, ''),
                       coalesce(o.stitem_stcode, ''), coalesce(o.edicode, ''),
                       -coalesce(o.edqty, 0), -coalesce(o.edkumk, 0))::korvo_stock_est_change
              from old_rows o join estmast h
                on h.member_mid = o.estmast_member_mid and h.emdate = o.estmast_emdate
               and h.emno = o.estmast_emno);
    else
        -- Nothing that counts changed (a remark, a brand): nothing to do.
        if not exists (
            select estmast_member_mid, estmast_emdate, estmast_emno, stitem_stcode, edicode,
                   edqty, edkumk from new_rows
            except all
            select estmast_member_mid, estmast_emdate, estmast_emno, stitem_stcode, edicode,
                   edqty, edkumk from old_rows) then
            return null;
        end if;
        perform h.member_mid from estmast h
         where (h.member_mid, h.emdate, h.emno) in
               (select estmast_member_mid, estmast_emdate, estmast_emno from new_rows
                union
                select estmast_member_mid, estmast_emdate, estmast_emno from old_rows)
         order by h.member_mid, h.emdate, h.emno for share of h;
        v_changes := array(
            select row(h.member_mid, h.emdate, coalesce(h.emccode, ''),
                       coalesce(r.stitem_stcode, ''), coalesce(r.edicode, ''),
                       r.sg * coalesce(r.edqty, 0), r.sg * coalesce(r.edkumk, 0))::korvo_stock_est_change
              from (select n.*, 1 as sg from new_rows n
                    union all
                    select o.*, -1 as sg from old_rows o) r
              join estmast h
                on h.member_mid = r.estmast_member_mid and h.emdate = r.estmast_emdate
               and h.emno = r.estmast_emno);
    end if;
    if cardinality(v_changes) > 0 then
        perform korvo_stock_est_apply(v_changes);
    end if;
    return null;
end $fn$;
revoke all on function korvo_stock_estdetail() from public;
drop trigger if exists estdetail_stock_ins on estdetail;
drop trigger if exists estdetail_stock_upd on estdetail;
drop trigger if exists estdetail_stock_del on estdetail;
create trigger estdetail_stock_ins after insert on estdetail
    referencing new table as new_rows for each statement execute function korvo_stock_estdetail();
create trigger estdetail_stock_upd after update on estdetail
    referencing old table as old_rows new table as new_rows
    for each statement execute function korvo_stock_estdetail();
create trigger estdetail_stock_del after delete on estdetail
    referencing old table as old_rows for each statement execute function korvo_stock_estdetail();

-- Header trigger (per row): a new header counts the lines already under its key, a deleted one
-- takes its lines back out, a header whose key or customer changes moves its lines' figures.
create or replace function korvo_stock_estmast() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $fn$
declare
    v_changes korvo_stock_est_change[] := '{}';
begin
    if korvo_stock_untracked() then
        return null;   -- a partner's copy keeps no totals here
    end if;
    if TG_OP in ('UPDATE', 'DELETE') then
        v_changes := v_changes || array(
            select row(old.member_mid, old.emdate, coalesce(old.emccode, ''),
                       coalesce(d.stitem_stcode, ''), coalesce(d.edicode, ''),
                       -coalesce(d.edqty, 0), -coalesce(d.edkumk, 0))::korvo_stock_est_change
              from estdetail d
             where d.estmast_member_mid = old.member_mid and d.estmast_emdate = old.emdate
               and d.estmast_emno = old.emno);
    end if;
    if TG_OP in ('UPDATE', 'INSERT') then
        v_changes := v_changes || array(
            select row(new.member_mid, new.emdate, coalesce(new.emccode, ''),
                       coalesce(d.stitem_stcode, ''), coalesce(d.edicode, ''),
                       coalesce(d.edqty, 0), coalesce(d.edkumk, 0))::korvo_stock_est_change
              from estdetail d
             where d.estmast_member_mid = new.member_mid and d.estmast_emdate = new.emdate
               and d.estmast_emno = new.emno);
    end if;
    if cardinality(v_changes) > 0 then
        perform korvo_stock_est_apply(v_changes);
    end if;
    return null;
end $fn$;
revoke all on function korvo_stock_estmast() from public;
drop trigger if exists estmast_stock_ins on estmast;
drop trigger if exists estmast_stock_upd on estmast;
drop trigger if exists estmast_stock_del on estmast;
create trigger estmast_stock_ins after insert on estmast
    for each row execute function korvo_stock_estmast();
create trigger estmast_stock_del after delete on estmast
    for each row execute function korvo_stock_estmast();
create trigger estmast_stock_upd after update of member_mid, emdate, emno, emccode on estmast
    for each row
    when ((old.member_mid, old.emdate, old.emno, old.emccode)
          is distinct from (new.member_mid, new.emdate, new.emno, new.emccode))
    execute function korvo_stock_estmast();
