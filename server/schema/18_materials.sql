-- Handled materials: new material codes, the places that name a material, its delete and
-- usage, the staging rows of new materials, makers and the side records of a material.
-- Loaded on every server; idempotent. Bodies may name tables of later files.
set check_function_bodies = false;

-- Staging rows of new materials, per member; a row is pending (cmchk2 "1") until a transfer
-- registers it or finds the same material ("0").
create table if not exists cmeitem (
    member_mid  varchar(10) not null,
    cmseq       numeric not null,
    primary key (member_mid, cmseq)
);
alter table cmeitem
    add column if not exists cmname    varchar(40),
    add column if not exists cmsize    varchar(30),
    add column if not exists cmunit    varchar(10),
    add column if not exists cmeicode  varchar(3),
    add column if not exists cmgcode1  varchar(2),
    add column if not exists cmgcode2  varchar(3),
    add column if not exists cmgcode3  varchar(3),
    add column if not exists cmgcode4  varchar(3),
    add column if not exists cmgname1  varchar(40),
    add column if not exists cmgname2  varchar(40),
    add column if not exists cmgname3  varchar(40),
    add column if not exists cmgname4  varchar(40),
    add column if not exists cmchk1    varchar(1),
    add column if not exists cmchk2    varchar(1),
    add column if not exists cmdate    varchar(8),
    add column if not exists cmtime    varchar(20),
    add column if not exists cmremark  varchar(100);
comment on column cmeitem.cmchk1 is '"1": the row was entered in the staging window.';
comment on column cmeitem.cmchk2 is '"1": pending; "0": handled by a transfer.';
comment on column cmeitem.cmremark is 'Outcome of the last transfer: "등록완료", "동일자재 존재" or "자재구분/분류오류".';

-- Makers of a material, numbered per member and material from 1.
create table if not exists maker (
    member_mid     varchar(10) not null,
    stitem_stcode  varchar(12) not null,
    mno            numeric not null,
    primary key (member_mid, stitem_stcode, mno)
);
alter table maker
    add column if not exists mname  varchar(20),
    add column if not exists mupr   numeric,
    add column if not exists tel    varchar(13);

-- Side records of a material that other programs of the network keep: here they are only
-- counted (a material with any is not deleted) and removed by the merge.
create table if not exists meitemdesc (
    meitem_member_mid     varchar(10) not null,
    meitem_stitem_stcode  varchar(12) not null
);
create table if not exists meitemlike (
    member_mid     varchar(10) not null,
    stitem_stcode  varchar(12) not null
);
create table if not exists meitempic (
    member_mid  varchar(10) not null,
    stcode      varchar(12) not null
);
create table if not exists meitemplan (
    meitem_member_mid     varchar(10) not null,
    meitem_stitem_stcode  varchar(12) not null
);
create table if not exists meitemrela (
    member_mid     varchar(10) not null,
    stitem_stcode  varchar(12) not null
);
create index if not exists meitemdesc_code on meitemdesc (meitem_member_mid, meitem_stitem_stcode);
create index if not exists meitemlike_code on meitemlike (member_mid, stitem_stcode);
create index if not exists meitempic_code on meitempic (member_mid, stcode);
create index if not exists meitemplan_code on meitemplan (meitem_member_mid, meitem_stitem_stcode);
create index if not exists meitemrela_code on meitemrela (member_mid, stitem_stcode);

-- The list is ordered and searched by name, size and unit.
create index if not exists meitem_name on meitem (member_mid, stname, stsize, stunit);

-- The last material code drawn per member.
create table if not exists korvo_meitem_code (
    member_mid  varchar(10) primary key,
    lastcode    bigint not null
);

-- One member's material writers one at a time, until the caller's transaction ends: taken
-- before a writer looks for a material of the same name, size and unit and adds it. A member's
-- session locks only its own member's.
create or replace function korvo_meitem_lock(p_mid text) returns void
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_lock_member('meitem', p_mid)
$$;

-- The member's next material code: one more than both the highest code drawn before and the
-- highest stored code of twelve digits (shorter codes are not of the series), as twelve digits
-- with leading zeros. The counter row's lock
-- serialises drawers, so two computers never get the same code, and a drawn code is never
-- handed out again (even when the caller did not store it).
create or replace function korvo_meitem_new_code(p_mid text) returns text
language plpgsql volatile as $$
declare
    v_stored bigint;
    v_code bigint;
begin
    select max(stitem_stcode::bigint) into v_stored
      from meitem where member_mid = p_mid and stitem_stcode ~ '^[0-9]{12}$';
    insert into korvo_meitem_code as c (member_mid, lastcode)
    values (p_mid, coalesce(v_stored, 0) + 1)
    on conflict (member_mid)
    do update set lastcode = greatest(c.lastcode + 1, excluded.lastcode)
    returning lastcode into v_code;
    if v_code > 999999999999 then
        raise exception 'material codes of member % are used up', p_mid using errcode = '22003';
    end if;
    return lpad(v_code::text, 12, '0');
end $$;

-- Every table that names a member's material: table, member column, code column. Slip lines
-- of every kind (the history of sent statements, received order copies and tax-invoice lines
-- included), slip links on either side, customer prices, opening stock, makers and the side
-- records.
create or replace function korvo_meitem_places()
returns table (tab text, member_col text, code_col text)
language sql immutable as $$
    values ('estdetail',   'estmast_member_mid',      'stitem_stcode'),
           ('orddetail',   'ordmast_site_member_mid', 'stitem_stcode'),
           ('ord2detail',  'ordmast_site_member_mid', 'stitem_stcode'),
           ('supdetail',   'supmast_site_member_mid', 'stitem_stcode'),
           ('sup2detail',  'supmast_site_member_mid', 'stitem_stcode'),
           ('wardetail',   'warmast_site_member_mid', 'stitem_stcode'),
           ('hindetail',   'hinmast_site_member_mid', 'stitem_stcode'),
           ('favdetail',   'favmast_member_mid',      'stitem_stcode'),
           ('losdetail',   'losmast_site_member_mid', 'stitem_stcode'),
           ('jundetail',   'junmast_site_member_mid', 'stitem_stcode'),
           ('givdetail',   'givmast_site_member_mid', 'stitem_stcode'),
           ('taxdetail',   'taxmast_member_mid',      'stitem_stcode'),
           ('relslip',     'rmid',                    'rpstcode'),
           ('relslip',     'rmid',                    'rnstcode'),
           ('custupr',     'customer_member_mid',     'stitem_stcode'),
           ('meitemdesc',  'meitem_member_mid',       'meitem_stitem_stcode'),
           ('meitemjaego', 'member_mid',              'stcode'),
           ('meitemlike',  'member_mid',              'stitem_stcode'),
           ('meitempic',   'member_mid',              'stcode'),
           ('meitemplan',  'meitem_member_mid',       'meitem_stitem_stcode'),
           ('meitemrela',  'member_mid',              'stitem_stcode'),
           ('maker',       'member_mid',              'stitem_stcode')
$$;

-- How many rows of the member name the material, over every place above.
create or replace function korvo_meitem_use_count(p_mid text, p_code text) returns bigint
language plpgsql stable as $$
declare
    p record;
    v_count bigint := 0;
    v_n bigint;
begin
    for p in select * from korvo_meitem_places() loop
        if to_regclass('public.' || p.tab) is null then
            continue;
        end if;
        execute format('select count(*) from %I where %I = $1 and %I = $2',
                       p.tab, p.member_col, p.code_col)
           into v_n using p_mid, p_code;
        v_count := v_count + v_n;
    end loop;
    return v_count;
end $$;

-- Deletes a material that nothing names, with its stock totals rows, in the caller's
-- transaction: answers the number of rows that still name it (then nothing is deleted), or 0
-- after the delete. Writers of slip lines of the material wait for the material's row lock.
create or replace function korvo_meitem_delete(p_mid text, p_code text) returns bigint
language plpgsql volatile as $$
declare
    v_count bigint;
begin
    perform korvo_meitem_lock(p_mid);
    perform 1 from meitem where member_mid = p_mid and stitem_stcode = p_code for update;
    v_count := korvo_meitem_use_count(p_mid, p_code);
    if v_count > 0 then
        return v_count;
    end if;
    -- Totals changes of this transaction's slip writes are added in first (they are otherwise
    -- added at commit, and would bring the deleted rows back).
    set constraints korvo_stock_pending_fold immediate;
    set constraints korvo_stock_pending_fold deferred;
    delete from sudtotal where sudtmid = p_mid and sudtstcode = p_code;
    delete from cudtotal where cudtmid = p_mid and cudtstcode = p_code;
    delete from meitem where member_mid = p_mid and stitem_stcode = p_code;
    return 0;
end $$;

-- One row per slip of the member with lines of the material: kind, warehouse and its name,
-- date, number, customer, customer site and the highest unit price of those lines (null
-- counts 0); newest first. Each kind's lines join their header on its whole key.
create or replace function korvo_meitem_usage(p_mid text, p_code text)
returns table (gubn text, scode text, sname text, udate text, num text, ccode text,
               cscode text, upr numeric)
language sql stable as $$
    select u.gubn, u.scode, s.sname::text, u.udate, u.num, u.ccode, u.cscode, u.upr
      from (
        select '견적'::text gubn, ' '::text scode, m.emdate::text udate, m.emno::text num,
               m.emccode::text ccode, m.emfscode::text cscode, max(coalesce(d.edupr, 0)) upr
          from estdetail d join estmast m
            on m.member_mid = d.estmast_member_mid and m.emdate = d.estmast_emdate
           and m.emno = d.estmast_emno
         where d.estmast_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '발주', m.site_scode, m.omdate, m.omno, m.omccode, ' ', max(coalesce(d.odupr, 0))
          from orddetail d join ordmast m
            on m.site_member_mid = d.ordmast_site_member_mid
           and m.site_scode = d.ordmast_site_scode and m.omdate = d.ordmast_omdate
           and m.omno = d.ordmast_omno
         where d.ordmast_site_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '납품', m.site_scode, m.smdate, m.smno, m.smccode, m.smscode,
               max(coalesce(d.sdupr, 0))
          from supdetail d join supmast m
            on m.site_member_mid = d.supmast_site_member_mid
           and m.site_scode = d.supmast_site_scode and m.smdate = d.supmast_smdate
           and m.smno = d.supmast_smno
         where d.supmast_site_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '반입', m.site_scode, m.hmdate, m.hmno, m.hmccode, m.hmscode,
               max(coalesce(d.hdupr, 0))
          from hindetail d join hinmast m
            on m.site_member_mid = d.hinmast_site_member_mid
           and m.site_scode = d.hinmast_site_scode and m.hmdate = d.hinmast_hmdate
           and m.hmno = d.hinmast_hmno
         where d.hinmast_site_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '파손', m.site_scode, m.lmdate, m.lmno, ' ', ' ', max(coalesce(d.ldupr, 0))
          from losdetail d join losmast m
            on m.site_member_mid = d.losmast_site_member_mid
           and m.site_scode = d.losmast_site_scode and m.lmdate = d.losmast_lmdate
           and m.lmno = d.losmast_lmno
         where d.losmast_site_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '폐기', m.site_scode, m.jmdate, m.jmno, ' ', ' ', max(coalesce(d.jdupr, 0))
          from jundetail d join junmast m
            on m.site_member_mid = d.junmast_site_member_mid
           and m.site_scode = d.junmast_site_scode and m.jmdate = d.junmast_jmdate
           and m.jmno = d.junmast_jmno
         where d.junmast_site_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '입고', m.site_scode, m.wmdate, m.wmno, m.wmccode, ' ', max(coalesce(d.wdupr, 0))
          from wardetail d join warmast m
            on m.site_member_mid = d.warmast_site_member_mid
           and m.site_scode = d.warmast_site_scode and m.wmdate = d.warmast_wmdate
           and m.wmno = d.warmast_wmno
         where d.warmast_site_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '반출', m.site_scode, m.gmdate, m.gmno, m.gmccode, m.gmscode,
               max(coalesce(d.gdupr, 0))
          from givdetail d join givmast m
            on m.site_member_mid = d.givmast_site_member_mid
           and m.site_scode = d.givmast_site_scode and m.gmdate = d.givmast_gmdate
           and m.gmno = d.givmast_gmno
         where d.givmast_site_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
        union all
        select '의뢰', m.fmscode, m.fmdate, m.fmno, ' ', ' ', 0
          from favdetail d join favmast m
            on m.member_mid = d.favmast_member_mid and m.fmscode = d.favmast_fmscode
           and m.fmdate = d.favmast_fmdate and m.fmno = d.favmast_fmno
         where d.favmast_member_mid = p_mid and d.stitem_stcode = p_code
         group by 1, 2, 3, 4, 5, 6
      ) u
      left join site s on s.member_mid = p_mid and s.scode = u.scode
     order by u.udate desc, u.num desc, u.gubn
$$;

-- Staging and maker numbers are drawn on the server when a row is stored without one (the
-- counter of korvo_draw), and a staging row takes the server clock as its day and time of
-- entry; so two computers never take the same number.
create or replace function korvo_cmeitem_defaults() returns trigger
language plpgsql as $$
begin
    if new.cmseq is null then
        new.cmseq := korvo_draw('cmeitem', new.member_mid, '', '', '',
            (select max(cmseq)::integer from cmeitem where member_mid = new.member_mid));
    end if;
    new.cmdate := to_char(localtimestamp, 'YYYYMMDD');
    new.cmtime := to_char(localtimestamp, 'HH24:MI:SS');
    return new;
end $$;
drop trigger if exists cmeitem_defaults on cmeitem;
create trigger cmeitem_defaults before insert on cmeitem
    for each row execute function korvo_cmeitem_defaults();

create or replace function korvo_maker_defaults() returns trigger
language plpgsql as $$
begin
    if new.mno is null then
        new.mno := korvo_draw('maker', new.member_mid, new.stitem_stcode, '', '',
            (select max(mno)::integer from maker
              where member_mid = new.member_mid and stitem_stcode = new.stitem_stcode));
    end if;
    return new;
end $$;
drop trigger if exists maker_defaults on maker;
create trigger maker_defaults before insert on maker
    for each row execute function korvo_maker_defaults();

-- Turns one pending staging row of the member into a material: a row without class, level 1
-- or level 2 is marked "자재구분/분류오류" and stays pending; a row whose name, size and unit
-- the member has already is marked "동일자재 존재"; otherwise the material is added with a new
-- code and the row is marked "등록완료". Name, size and unit are stored as typed. Answers the
-- mark and the new code (empty when none); nothing when the row is not pending.
create or replace function korvo_cmeitem_transfer(p_mid text, p_cmseq numeric,
    out remark text, out stcode text)
language plpgsql volatile as $$
declare
    r cmeitem%rowtype;
begin
    perform korvo_meitem_lock(p_mid);
    select * into r from cmeitem
     where member_mid = p_mid and cmseq = p_cmseq and cmchk2 = '1' for update;
    if not found then
        return;
    end if;
    if coalesce(trim(r.cmeicode), '') = '' or coalesce(trim(r.cmgcode1), '') = ''
       or coalesce(trim(r.cmgcode2), '') = '' then
        remark := '자재구분/분류오류';
        update cmeitem set cmremark = remark where member_mid = p_mid and cmseq = p_cmseq;
        return;
    end if;
    if exists (select 1 from meitem
                where member_mid = p_mid and stname = r.cmname
                  and coalesce(stsize, '') = coalesce(r.cmsize, '')
                  and coalesce(stunit, '') = coalesce(r.cmunit, '')) then
        remark := '동일자재 존재';
    else
        stcode := korvo_meitem_new_code(p_mid);
        insert into meitem (member_mid, stitem_stcode, meicode, stname, stsize, stunit, megcode,
                            megcode0, megcode1, megcode2, megcode3, megcode4, mesupr, mepupr,
                            meupr1, meupr2, meupr3, meupr4, meupr5, meupr6)
        values (p_mid, stcode, r.cmeicode, r.cmname, r.cmsize, r.cmunit,
                coalesce(r.cmgcode1, '') || coalesce(r.cmgcode2, '') || coalesce(r.cmgcode3, '')
                    || coalesce(r.cmgcode4, ''),
                '00', r.cmgcode1, r.cmgcode2, r.cmgcode3, r.cmgcode4, 0, 0, 0, 0, 0, 0, 0, 0);
        remark := '등록완료';
    end if;
    update cmeitem set cmchk2 = '0', cmremark = remark where member_mid = p_mid and cmseq = p_cmseq;
end $$;
