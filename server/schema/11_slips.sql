-- Slip tables (headers "...mast" and lines "...detail" of every document kind), the links between
-- slips, the print-selection tables and the notices between members.
-- Dates are "yyyymmdd" text, numbers four-digit text per member, warehouse and day.
-- Idempotent and upgrading in place: each table is created with its key only and gets every
-- other column through "add column if not exists", so a database made by an older schema gains
-- the columns it lacks. History tables take the columns of their base table (copy_columns).

-- Adds to p_to every column of p_from that p_to lacks, with type and default. Lives for this
-- load only (pg_temp), so no client can call it.
create or replace function pg_temp.copy_columns(p_from regclass, p_to regclass) returns void
language plpgsql as $$
declare
    c record;
begin
    for c in select a.attname, format_type(a.atttypid, a.atttypmod) as typ,
                    pg_get_expr(d.adbin, d.adrelid) as def
               from pg_attribute a
               left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum
              where a.attrelid = p_from and a.attnum > 0 and not a.attisdropped
              order by a.attnum
    loop
        execute format('alter table %s add column if not exists %I %s%s', p_to, c.attname, c.typ,
                       coalesce(' default ' || c.def, ''));
    end loop;
end $$;

-- Estimates (08): keyed by member, date and number, no warehouse.
create table if not exists estmast (
    member_mid  varchar(10) not null,
    emdate      char(8) not null,
    emno        varchar(4) not null,
    primary key (member_mid, emdate, emno)
);
alter table estmast
    add column if not exists emccode             varchar(4),
    add column if not exists emfmid              varchar(10),
    add column if not exists emfscode            varchar(10),
    add column if not exists emfdate             char(8),
    add column if not exists emfno               varchar(4),
    add column if not exists emchk               char(1),
    add column if not exists emtitle             varchar(40),
    add column if not exists emman               varchar(20),
    add column if not exists emplace             varchar(40),
    add column if not exists emsdate             char(8),
    add column if not exists ematerm             varchar(20),
    add column if not exists emkumk              numeric,
    add column if not exists emvat               numeric,
    add column if not exists emtkumk             numeric,
    add column if not exists emrefer             text,
    add column if not exists stdelicon_stdecode  varchar(3),
    add column if not exists stsetcon_stsecode   varchar(3),
    add column if not exists emrefer1            varchar(255),
    add column if not exists basecode            varchar(12);

create table if not exists estdetail (
    estmast_member_mid  varchar(10) not null,
    estmast_emdate      char(8) not null,
    estmast_emno        varchar(4) not null,
    edsno               numeric not null,
    primary key (estmast_member_mid, estmast_emdate, estmast_emno, edsno)
);
alter table estdetail
    add column if not exists edseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists edicode        varchar(3),
    add column if not exists edqty          numeric,
    add column if not exists edupr          numeric,
    add column if not exists edkumk         numeric,
    add column if not exists edremark       varchar(40),
    add column if not exists edchk          char(1),
    add column if not exists edbrand        varchar(40);

-- Transaction statements (12), the supplier's delivery slips.
create table if not exists supmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    smdate           char(8) not null,
    smno             varchar(4) not null,
    primary key (site_member_mid, site_scode, smdate, smno)
);
alter table supmast
    add column if not exists smsucode            varchar(10),
    add column if not exists smccode             varchar(4),
    add column if not exists smman               varchar(20),
    add column if not exists smplace             varchar(40),
    add column if not exists smkumk              numeric,
    add column if not exists smvat               numeric,
    add column if not exists smtkumk             numeric,
    add column if not exists smrefer             text,
    add column if not exists stdelicon_stdecode  varchar(3),
    add column if not exists stsetcon_stsecode   varchar(3),
    add column if not exists smmid               varchar(10),
    add column if not exists smscode             varchar(10),
    add column if not exists smcman              varchar(20),
    add column if not exists smchk               char(1),
    add column if not exists smrefer1            varchar(255),
    add column if not exists basecode            varchar(12);

create table if not exists supdetail (
    supmast_site_member_mid  varchar(10) not null,
    supmast_site_scode       varchar(10) not null,
    supmast_smdate           char(8) not null,
    supmast_smno             varchar(4) not null,
    sdsno                    numeric not null,
    primary key (supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno, sdsno)
);
alter table supdetail
    add column if not exists sdseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists sdicode        varchar(3),
    add column if not exists sdqty          numeric,
    add column if not exists sdupr          numeric,
    add column if not exists sdkumk         numeric,
    add column if not exists sdremark       varchar(40),
    add column if not exists sdchk          char(1),
    add column if not exists sdbrand        varchar(40);

-- History of sent statements opened for modification: the header and line rows as they were,
-- with who changed them and when; no key, a statement may be modified more than once.
create table if not exists sup2mast (like supmast including defaults);
select pg_temp.copy_columns('supmast', 'sup2mast');
alter table sup2mast
    add column if not exists smupdateid    varchar(10),
    add column if not exists smupdatedate  timestamp;
create index if not exists sup2mast_key on sup2mast (site_member_mid, site_scode, smdate, smno, smsucode);

create table if not exists sup2detail (like supdetail including defaults);
select pg_temp.copy_columns('supdetail', 'sup2detail');
alter table sup2detail
    add column if not exists sduserid      varchar(10),
    add column if not exists sdupdatedate  timestamp;
create index if not exists sup2detail_key
    on sup2detail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno);

-- Requests for quotation (07): keyed by member, warehouse, date and number; lines carry
-- quantities and the date needed, no prices.
create table if not exists favmast (
    member_mid  varchar(10) not null,
    fmscode     varchar(10) not null,
    fmdate      char(8) not null,
    fmno        varchar(4) not null,
    primary key (member_mid, fmscode, fmdate, fmno)
);
alter table favmast
    add column if not exists fmsucode            varchar(10),
    add column if not exists fmchk               char(1),
    add column if not exists fmtitle             varchar(40),
    add column if not exists fmman               varchar(20),
    add column if not exists fmsdate             char(8),
    add column if not exists fmplace             varchar(40),
    add column if not exists fmedate             char(8),
    add column if not exists fmrefer             text,
    add column if not exists stdelicon_stdecode  varchar(3),
    add column if not exists stsetcon_stsecode   varchar(3),
    add column if not exists fmrefer1            varchar(255),
    add column if not exists basecode            varchar(12);

create table if not exists favdetail (
    favmast_member_mid  varchar(10) not null,
    favmast_fmscode     varchar(10) not null,
    favmast_fmdate      char(8) not null,
    favmast_fmno        varchar(4) not null,
    fdsno               numeric not null,
    primary key (favmast_member_mid, favmast_fmscode, favmast_fmdate, favmast_fmno, fdsno)
);
alter table favdetail
    add column if not exists fdseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists fdicode        varchar(3),
    add column if not exists fdqty          numeric,
    add column if not exists fdudate        char(8),
    add column if not exists fdremark       varchar(40),
    add column if not exists fdchk          char(1),
    add column if not exists fdbrand        varchar(40);

-- Recipients of requests for quotation: one row per request and chosen customer, in the
-- requester's database and, copied, in the databases of recipients on other servers.
create table if not exists assest (
    aefmid   varchar(10) not null,
    aescode  varchar(10) not null,
    aedate   char(8) not null,
    aeno     varchar(4) not null,
    aeccode  varchar(4) not null,
    primary key (aefmid, aescode, aedate, aeno, aeccode)
);
alter table assest
    add column if not exists aetmid    varchar(10),
    add column if not exists aetitle   varchar(40),
    add column if not exists aeedate   char(8),
    add column if not exists aechk     char(1),
    add column if not exists basecode  varchar(12),
    add column if not exists aenum     char(1),
    add column if not exists aeend     char(1);
-- The receiver's index of assest is made with its inbox (51_received_lines.sql).

-- Purchase orders (11).
create table if not exists ordmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    omdate           char(8) not null,
    omno             varchar(4) not null,
    primary key (site_member_mid, site_scode, omdate, omno)
);
alter table ordmast
    add column if not exists omsucode            varchar(10),
    add column if not exists omccode             varchar(4),
    add column if not exists ommid               varchar(10),
    add column if not exists omchk               char(1),
    add column if not exists omman               varchar(20),
    add column if not exists omcman              varchar(20),
    add column if not exists omkumk              numeric,
    add column if not exists omvat               numeric,
    add column if not exists omtkumk             numeric,
    add column if not exists omrefer             text,
    add column if not exists stdelicon_stdecode  varchar(3),
    add column if not exists stsetcon_stsecode   varchar(3),
    add column if not exists omsdate             char(8),
    add column if not exists omscode             varchar(10),
    add column if not exists omrefer1            varchar(255),
    add column if not exists basecode            varchar(12),
    add column if not exists senddate            varchar(8),
    add column if not exists omsign              varchar(1);
create index if not exists ordmast_supplier on ordmast (ommid, omchk);

create table if not exists orddetail (
    ordmast_site_member_mid  varchar(10) not null,
    ordmast_site_scode       varchar(10) not null,
    ordmast_omdate           char(8) not null,
    ordmast_omno             varchar(4) not null,
    odsno                    numeric not null,
    primary key (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, ordmast_omno, odsno)
);
alter table orddetail
    add column if not exists odseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists odicode        varchar(3),
    add column if not exists odqty          numeric,
    add column if not exists odupr          numeric,
    add column if not exists odkumk         numeric,
    add column if not exists odremark       varchar(40),
    add column if not exists odchk          char(1),
    add column if not exists odndate        char(8),
    add column if not exists odbrand        varchar(40);

-- The supplier's confirmed copies of received order requests (same shape and key as the
-- orders) and the copies the supplier deleted, with when, by whom and why.
create table if not exists ord2mast (like ordmast including all);
select pg_temp.copy_columns('ordmast', 'ord2mast');
create table if not exists ord2detail (like orddetail including all);
select pg_temp.copy_columns('orddetail', 'ord2detail');

create table if not exists ord2history (like ordmast including defaults);
select pg_temp.copy_columns('ordmast', 'ord2history');
alter table ord2history
    add column if not exists ohregdate  timestamp,
    add column if not exists ohdeluser  varchar(10),
    add column if not exists ohdumy1    varchar(20);
create index if not exists ord2history_key on ord2history (site_member_mid, site_scode, omdate, omno);

-- Goods receipts (13).
create table if not exists warmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    wmdate           char(8) not null,
    wmno             varchar(4) not null,
    primary key (site_member_mid, site_scode, wmdate, wmno)
);
alter table warmast
    add column if not exists wmsucode            varchar(10),
    add column if not exists wmccode             varchar(4),
    add column if not exists wmman               varchar(20),
    add column if not exists wmcman              varchar(20),
    add column if not exists wmkumk              numeric,
    add column if not exists wmvat               numeric,
    add column if not exists wmtkumk             numeric,
    add column if not exists stdelicon_stdecode  varchar(3),
    add column if not exists stsetcon_stsecode   varchar(3),
    add column if not exists wmchk               char(1),
    add column if not exists wmsign              varchar(1),
    add column if not exists wmrefer             text,
    add column if not exists wmrefer1            varchar(255),
    add column if not exists basecode            varchar(12);

create table if not exists wardetail (
    warmast_site_member_mid  varchar(10) not null,
    warmast_site_scode       varchar(10) not null,
    warmast_wmdate           char(8) not null,
    warmast_wmno             varchar(4) not null,
    wdsno                    numeric not null,
    primary key (warmast_site_member_mid, warmast_site_scode, warmast_wmdate, warmast_wmno, wdsno)
);
alter table wardetail
    add column if not exists wdseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists wdicode        varchar(3),
    add column if not exists wdqty          numeric,
    add column if not exists wdupr          numeric,
    add column if not exists wdkumk         numeric,
    add column if not exists wdremark       varchar(40),
    add column if not exists wdchk          char(1),
    add column if not exists wdbrand        varchar(40);

-- Return-out (14) and return-in (15): a customer and the customer's site, amounts with tax.
create table if not exists givmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    gmdate           char(8) not null,
    gmno             varchar(4) not null,
    primary key (site_member_mid, site_scode, gmdate, gmno)
);
alter table givmast
    add column if not exists gmccode   varchar(4),
    add column if not exists gmmid     varchar(10),
    add column if not exists gmscode   varchar(10),
    add column if not exists gmkumk    numeric,
    add column if not exists gmvat     numeric,
    add column if not exists gmtkumk   numeric,
    add column if not exists gmsucode  varchar(10),
    add column if not exists gmchk     char(1),
    add column if not exists gmman     varchar(20),
    add column if not exists gmrefer   text,
    add column if not exists gmrefer1  varchar(255);

create table if not exists givdetail (
    givmast_site_member_mid  varchar(10) not null,
    givmast_site_scode       varchar(10) not null,
    givmast_gmdate           char(8) not null,
    givmast_gmno             varchar(4) not null,
    gdsno                    numeric not null,
    primary key (givmast_site_member_mid, givmast_site_scode, givmast_gmdate, givmast_gmno, gdsno)
);
alter table givdetail
    add column if not exists gdseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists gdicode        varchar(3),
    add column if not exists gdqty          numeric,
    add column if not exists gdupr          numeric,
    add column if not exists gdkumk         numeric,
    add column if not exists gdremark       varchar(40),
    add column if not exists gdchk          char(1),
    add column if not exists gdbrand        varchar(40);

create table if not exists hinmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    hmdate           char(8) not null,
    hmno             varchar(4) not null,
    primary key (site_member_mid, site_scode, hmdate, hmno)
);
alter table hinmast
    add column if not exists hmccode   varchar(4),
    add column if not exists hmmid     varchar(10),
    add column if not exists hmscode   varchar(10),
    add column if not exists hmkumk    numeric,
    add column if not exists hmvat     numeric,
    add column if not exists hmtkumk   numeric,
    add column if not exists hmsucode  varchar(10),
    add column if not exists hmchk     char(1),
    add column if not exists hmman     varchar(20),
    add column if not exists hmrefer   text,
    add column if not exists hmrefer1  varchar(255);

create table if not exists hindetail (
    hinmast_site_member_mid  varchar(10) not null,
    hinmast_site_scode       varchar(10) not null,
    hinmast_hmdate           char(8) not null,
    hinmast_hmno             varchar(4) not null,
    hdsno                    numeric not null,
    primary key (hinmast_site_member_mid, hinmast_site_scode, hinmast_hmdate, hinmast_hmno, hdsno)
);
alter table hindetail
    add column if not exists hdseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists hdicode        varchar(3),
    add column if not exists hdqty          numeric,
    add column if not exists hdupr          numeric,
    add column if not exists hdkumk         numeric,
    add column if not exists hdremark       varchar(40),
    add column if not exists hdchk          char(1),
    add column if not exists hdbrand        varchar(40);

-- Disposal (17) and damage (18): no customer and no tax; the total is the sum of the lines.
create table if not exists junmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    jmdate           char(8) not null,
    jmno             varchar(4) not null,
    primary key (site_member_mid, site_scode, jmdate, jmno)
);
alter table junmast
    add column if not exists jmkumk    numeric,
    add column if not exists jmsucode  varchar(10),
    add column if not exists jmchk     char(1),
    add column if not exists jmman     varchar(20),
    add column if not exists jmvat     numeric,
    add column if not exists jmtkumk   numeric,
    add column if not exists jmrefer   text,
    add column if not exists jmrefer1  varchar(255);

create table if not exists jundetail (
    junmast_site_member_mid  varchar(10) not null,
    junmast_site_scode       varchar(10) not null,
    junmast_jmdate           char(8) not null,
    junmast_jmno             varchar(4) not null,
    jdsno                    numeric not null,
    primary key (junmast_site_member_mid, junmast_site_scode, junmast_jmdate, junmast_jmno, jdsno)
);
alter table jundetail
    add column if not exists jdseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists jdicode        varchar(3),
    add column if not exists jdqty          numeric,
    add column if not exists jdupr          numeric,
    add column if not exists jdkumk         numeric,
    add column if not exists jdsdate        char(8),
    add column if not exists jdremark       varchar(40),
    add column if not exists jdchk          char(1),
    add column if not exists jdbrand        varchar(40);

create table if not exists losmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    lmdate           char(8) not null,
    lmno             varchar(4) not null,
    primary key (site_member_mid, site_scode, lmdate, lmno)
);
alter table losmast
    add column if not exists lmkumk    numeric,
    add column if not exists lmsucode  varchar(10),
    add column if not exists lmchk     char(1),
    add column if not exists lmman     varchar(20),
    add column if not exists lmvat     numeric,
    add column if not exists lmtkumk   numeric,
    add column if not exists lmrefer   text,
    add column if not exists lmrefer1  varchar(255);

create table if not exists losdetail (
    losmast_site_member_mid  varchar(10) not null,
    losmast_site_scode       varchar(10) not null,
    losmast_lmdate           char(8) not null,
    losmast_lmno             varchar(4) not null,
    ldsno                    numeric not null,
    primary key (losmast_site_member_mid, losmast_site_scode, losmast_lmdate, losmast_lmno, ldsno)
);
alter table losdetail
    add column if not exists ldseq          numeric,
    add column if not exists stitem_stcode  varchar(12),
    add column if not exists ldicode        varchar(3),
    add column if not exists ldqty          numeric,
    add column if not exists ldupr          numeric,
    add column if not exists ldkumk         numeric,
    add column if not exists ldsdate        char(8),
    add column if not exists ldremark       varchar(40),
    add column if not exists ldchk          char(1),
    add column if not exists ldbrand        varchar(40);

-- Tax invoices (24): the key adds the trade side tmkind ("1" sales, "0" purchase).
create table if not exists taxmast (
    member_mid  varchar(10) not null,
    tmscode     varchar(10) not null,
    tmdate      char(8) not null,
    tmno        varchar(4) not null,
    tmkind      char(1) not null,
    tmccode     varchar(4),
    tmchk       char(1),
    tmman       varchar(20),
    tmkumk      numeric,
    tmvat       numeric,
    tmtkumk     numeric,
    tmrefer     text,
    primary key (member_mid, tmscode, tmdate, tmno, tmkind)
);

create table if not exists taxdetail (
    taxmast_member_mid  varchar(10) not null,
    taxmast_tmscode     varchar(10) not null,
    taxmast_tmdate      char(8) not null,
    taxmast_tmno        varchar(4) not null,
    taxmast_tmkind      char(1) not null,
    tdsno               numeric not null,
    tdseq               numeric,
    stitem_stcode       varchar(12),
    tdicode             varchar(3),
    tdqty               numeric,
    tdupr               numeric,
    tdkumk              numeric,
    tdremark            varchar(40),
    tdchk               char(1),
    primary key (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno, taxmast_tmkind,
                 tdsno)
);

-- Links from a slip line to the line it was carried into (kinds as two-digit text).
create table if not exists relslip (
    rmid                    varchar(10) not null,
    slipkind_slcode         varchar(2) not null,
    rpscode                 varchar(10),
    rpdate                  varchar(8),
    rpno                    varchar(4),
    rpsucode                varchar(10),
    rpccode                 varchar(4),
    rpstcode                varchar(12),
    rpicode                 varchar(3),
    rpsno                   numeric,
    slipkind_slcode_rnkind  varchar(2) not null,
    rnscode                 varchar(10),
    rndate                  varchar(8),
    rnno                    varchar(4),
    rnsucode                varchar(10),
    rnccode                 varchar(4),
    rnstcode                varchar(12),
    rnicode                 varchar(3),
    rnsno                   numeric
);
create index if not exists relslip_source on relslip (rmid, slipkind_slcode, rpdate, rpno);
create index if not exists relslip_target on relslip (rmid, slipkind_slcode_rnkind, rndate, rnno);

-- Links from a slip to the tax invoice made from it; one row per slip.
create table if not exists taxrslip (
    trmid     text not null,
    trslcode  text not null,
    trscode   text not null,
    trdate    text not null,
    trno      text not null,
    trtdate   text,
    trtno     text,
    trtgubn   text,
    primary key (trmid, trscode, trslcode, trdate, trno)
);
create index if not exists taxrslip_invoice on taxrslip (trmid, trtdate, trtno, trtgubn);

-- Print selections per member and user: tm_chk "0" chosen, "1" not chosen.
create table if not exists tm_site (
    tm_mid      varchar(10) not null,
    tm_prgcode  varchar(2),
    tm_uid      varchar(10) not null,
    scode       varchar(10) not null,
    tm_chk      char(1),
    primary key (tm_mid, tm_uid, scode)
);

create table if not exists tm_customer (
    tm_mid      varchar(10) not null,
    tm_prgcode  varchar(2),
    tm_uid      varchar(10) not null,
    ccode       varchar(4) not null,
    tm_chk      char(1),
    primary key (tm_mid, tm_uid, ccode)
);

create table if not exists tm_item (
    tm_mid      varchar(10) not null,
    tm_prgcode  varchar(2),
    tm_uid      varchar(10) not null,
    icode       varchar(3) not null,
    tm_chk      char(1),
    primary key (tm_mid, tm_uid, icode)
);

create table if not exists tm_meitem (
    tm_mid         varchar(10) not null,
    tm_uid         varchar(10) not null,
    stitem_stcode  varchar(12) not null,
    stname         varchar(40),
    stsize         varchar(30),
    stunit         varchar(10),
    primary key (tm_mid, tm_uid, stitem_stcode)
);

create or replace view vw_tm_site as
    select t.*, s.sname
      from tm_site t join site s on s.member_mid = t.tm_mid and s.scode = t.scode;

create or replace view vw_tm_customer as
    select t.*, c.cname
      from tm_customer t join customer c on c.member_mid = t.tm_mid and c.ccode = t.ccode;

-- Notices between members: per sender member, sender user and day a running number.
create table if not exists usernotice (
    mid       varchar(10) not null,
    sid       varchar(10) not null,
    sdate     char(8) not null,
    no        varchar(5) not null,
    fid       varchar(10) not null,
    tmid      varchar(10) not null,
    userdesc  varchar(255),
    viewchk   char(1),
    fgroup    char(1),
    pgubn     char(1),
    edate     char(8),
    remark    varchar(24),
    primary key (mid, sid, sdate, no, fid, tmid)
);
create index if not exists usernotice_to on usernotice (tmid, fid, viewchk);

-- Read log of the notices (written by the server side, only read by the client).
create table if not exists usernoticelog (
    mid       varchar(10),
    fid       varchar(10),
    no        varchar(5),
    sdate     char(8),
    sid       varchar(10),
    tmid      varchar(10),
    gubun     varchar(1),
    worktime  timestamp
);
create index if not exists usernoticelog_key on usernoticelog (mid, sid, sdate, no, tmid);

-- Sub-contract codes: the work code of a builder's site, ten "#" when the slip has none.
do $$
declare
    c record;
begin
    for c in select t.relname, a.attname
               from pg_attribute a join pg_class t on t.oid = a.attrelid
              where t.relname in ('favmast', 'supmast', 'sup2mast', 'ordmast', 'ord2mast',
                                  'ord2history', 'warmast', 'givmast', 'hinmast', 'junmast',
                                  'losmast')
                and t.relnamespace = 'public'::regnamespace
                and a.attname like '_msucode' and not a.attisdropped
    loop
        execute format('alter table %I alter column %I set default %L', c.relname, c.attname,
                       '##########');
        execute format('comment on column %I.%I is %L', c.relname, c.attname,
                       'Sub-contract code: work code of a builder''s site (subconst), "##########" when the slip belongs to no sub-contract.');
    end loop;
end $$;

-- The codes of the coded columns. One text per code set, written on every column that holds it.
do $$
declare
    slip_status constant text := 'Slip state: "3" written, not sent; "4" sent by e-mail; "1" sent to the partner with prices, not confirmed; "5" sent without prices, not confirmed; "0" confirmed by the partner; "6" confirmed after a send without prices.';
    slip_kind constant text := 'Slip kind: "07" request for quotation, "08" estimate, "11" purchase order, "12" transaction statement, "13" goods receipt, "14" return-out, "15" return-in, "17" disposal, "18" damage, "24" tax invoice.';
    trade_side constant text := 'Trade side: "1" sales, "0" purchase.';
    carried constant text := 'Carried-on flag: "1" once the line was carried into the next document, "0" or empty otherwise.';
    c record;
begin
    for c in select * from (values
        ('estmast', 'emchk', slip_status),
        ('supmast', 'smchk', slip_status),
        ('sup2mast', 'smchk', slip_status),
        ('ordmast', 'omchk', slip_status),
        ('ord2mast', 'omchk', 'State of the confirmed copy: "3" copy of a request sent with prices, "5" of one sent without prices.'),
        ('ord2history', 'omchk', 'State of the deleted copy: "3" copy of a request sent with prices, "5" of one sent without prices.'),
        ('favmast', 'fmchk', 'Request state: "1" from creation on; the state of each recipient is assest.aechk.'),
        ('warmast', 'wmchk', 'Receipt state: "3" written and editable; any other value locks the receipt, "0" (confirmed) also forbids deleting its lines.'),
        ('givmast', 'gmchk', 'Slip state: "3" written (return slips are made so and keep it).'),
        ('hinmast', 'hmchk', 'Slip state: "3" written (return slips are made so and keep it).'),
        ('junmast', 'jmchk', 'Slip state: not written by the disposal window (empty).'),
        ('losmast', 'lmchk', 'Slip state: not written by the damage window (empty).'),
        ('warmast', 'wmsign', 'Not blank when approval entries (signlist) exist for the receipt.'),
        ('assest', 'aechk', 'Recipient state: "3" written, not sent or copy failed; "1" sent, not answered; "0" answered by an estimate; "2" deleted by the recipient.'),
        ('assest', 'aetmid', 'Recipient''s member id; empty when the customer is no member; "X" after a failed copy.'),
        ('estdetail', 'edchk', 'Carried-on flag: "1" once the line was carried into a transaction statement, "0" or empty otherwise.'),
        ('supdetail', 'sdchk', 'Carried-on flag: "1" once the line was carried into a tax invoice, "0" or empty otherwise.'),
        ('sup2detail', 'sdchk', 'Carried-on flag: "1" once the line was carried into a tax invoice, "0" or empty otherwise.'),
        ('favdetail', 'fdchk', 'Carried-on flag: "1" once the line was carried into a purchase order; "0" again when that order line is deleted.'),
        ('orddetail', 'odchk', 'Carried-on flag: "1" once the line was carried into a goods receipt, "0" or empty otherwise.'),
        ('ord2detail', 'odchk', 'Carried-on flag: "0" when the copy is made, "1" once the line was carried into a delivery statement.'),
        ('wardetail', 'wdchk', 'Carried-on flag: "1" once the line was carried into a tax invoice, empty otherwise.'),
        ('givdetail', 'gdchk', carried),
        ('hindetail', 'hdchk', carried),
        ('jundetail', 'jdchk', carried),
        ('losdetail', 'ldchk', carried),
        ('estmast', 'basecode', 'Key (date 8 + number 4) of the request for quotation the estimate answers; empty otherwise.'),
        ('supmast', 'basecode', 'Date (8) and number (4) of the received order request the statement was made from; empty for a statement written directly.'),
        ('favmast', 'basecode', 'Empty until the request is sent, then fmdate followed by fmno.'),
        ('ordmast', 'basecode', 'Key of the source document: the request for quotation for an order made from a quotation; the order''s own date and number once sent.'),
        ('ord2mast', 'basecode', 'The received request''s basecode (the orderer''s date and number).'),
        ('warmast', 'basecode', 'Date and number of the purchase order, for a receipt made from a received delivery statement.'),
        ('assest', 'basecode', 'Empty until sent; aedate followed by aeno once sent; emptied again when the copy failed.'),
        ('relslip', 'slipkind_slcode', slip_kind),
        ('relslip', 'slipkind_slcode_rnkind', slip_kind),
        ('taxrslip', 'trslcode', slip_kind),
        ('taxrslip', 'trtgubn', trade_side),
        ('taxmast', 'tmkind', trade_side),
        ('ord2history', 'ohdumy1', 'Why the copy went: "삭제" (deleted by the member).'))
        as t(tab, col, txt)
    loop
        execute format('comment on column %I.%I is %L', c.tab, c.col, c.txt);
    end loop;
end $$;
