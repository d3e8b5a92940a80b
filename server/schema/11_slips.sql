-- Slip tables (headers "...mast" and lines "...detail" of every document kind), the links between
-- slips, the print-selection tables and the notices between members.
-- Dates are "yyyymmdd" text, numbers four-digit text per member, warehouse and day.
-- Idempotent: loaded into every server's template database. Kinds whose own windows need more
-- columns add them with "alter table ... add column if not exists".

-- Estimates (08): keyed by member, date and number, no warehouse.
create table if not exists estmast (
    member_mid          varchar(10) not null,
    emdate              char(8) not null,
    emno                varchar(4) not null,
    emccode             varchar(4),
    emfmid              varchar(10),
    emfscode            varchar(10),
    emfdate             char(8),
    emfno               varchar(4),
    emchk               char(1),
    emtitle             varchar(40),
    emman               varchar(20),
    emplace             varchar(40),
    emsdate             char(8),
    ematerm             varchar(20),
    emkumk              numeric,
    emvat               numeric,
    emtkumk             numeric,
    emrefer             text,
    stdelicon_stdecode  varchar(3),
    stsetcon_stsecode   varchar(3),
    emrefer1            varchar(255),
    basecode            varchar(12),
    primary key (member_mid, emdate, emno)
);

create table if not exists estdetail (
    estmast_member_mid  varchar(10) not null,
    estmast_emdate      char(8) not null,
    estmast_emno        varchar(4) not null,
    edsno               numeric not null,
    edseq               numeric,
    stitem_stcode       varchar(12),
    edicode             varchar(3),
    edqty               numeric,
    edupr               numeric,
    edkumk              numeric,
    edremark            varchar(40),
    edchk               char(1),
    edbrand             varchar(40),
    primary key (estmast_member_mid, estmast_emdate, estmast_emno, edsno)
);

-- Transaction statements (12), the supplier's delivery slips.
create table if not exists supmast (
    site_member_mid     varchar(10) not null,
    site_scode          varchar(10) not null,
    smdate              char(8) not null,
    smno                varchar(4) not null,
    smsucode            varchar(10),
    smccode             varchar(4),
    smman               varchar(20),
    smplace             varchar(40),
    smkumk              numeric,
    smvat               numeric,
    smtkumk             numeric,
    smrefer             text,
    stdelicon_stdecode  varchar(3),
    stsetcon_stsecode   varchar(3),
    smmid               varchar(10),
    smscode             varchar(10),
    smcman              varchar(20),
    smchk               char(1),
    smrefer1            varchar(255),
    basecode            varchar(12),
    primary key (site_member_mid, site_scode, smdate, smno)
);

create table if not exists supdetail (
    supmast_site_member_mid  varchar(10) not null,
    supmast_site_scode       varchar(10) not null,
    supmast_smdate           char(8) not null,
    supmast_smno             varchar(4) not null,
    sdsno                    numeric not null,
    sdseq                    numeric,
    stitem_stcode            varchar(12),
    sdicode                  varchar(3),
    sdqty                    numeric,
    sdupr                    numeric,
    sdkumk                   numeric,
    sdremark                 varchar(40),
    sdchk                    char(1),
    sdbrand                  varchar(40),
    primary key (supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno, sdsno)
);

-- History of sent statements opened for modification: the header and line rows as they were, with
-- who changed them and when.
create table if not exists sup2mast (
    site_member_mid     varchar(10) not null,
    site_scode          varchar(10) not null,
    smdate              char(8) not null,
    smno                varchar(4) not null,
    smsucode            varchar(10),
    smccode             varchar(4),
    smman               varchar(20),
    smplace             varchar(40),
    smkumk              numeric,
    smvat               numeric,
    smtkumk             numeric,
    smrefer             text,
    stdelicon_stdecode  varchar(3),
    stsetcon_stsecode   varchar(3),
    smmid               varchar(10),
    smscode             varchar(10),
    smcman              varchar(20),
    smchk               char(1),
    smrefer1            varchar(255),
    basecode            varchar(12),
    smupdateid          varchar(10),
    smupdatedate        timestamp
);
create index if not exists sup2mast_key on sup2mast (site_member_mid, site_scode, smdate, smno, smsucode);

create table if not exists sup2detail (
    supmast_site_member_mid  varchar(10) not null,
    supmast_site_scode       varchar(10) not null,
    supmast_smdate           char(8) not null,
    supmast_smno             varchar(4) not null,
    sdsno                    numeric not null,
    sdseq                    numeric,
    stitem_stcode            varchar(12),
    sdicode                  varchar(3),
    sdqty                    numeric,
    sdupr                    numeric,
    sdkumk                   numeric,
    sdremark                 varchar(40),
    sdchk                    char(1),
    sdbrand                  varchar(40),
    sduserid                 varchar(10),
    sdupdatedate             timestamp
);
create index if not exists sup2detail_key
    on sup2detail (supmast_site_member_mid, supmast_site_scode, supmast_smdate, supmast_smno);

-- Requests for quotation (07): keyed by member, warehouse, date and number.
create table if not exists favmast (
    member_mid          varchar(10) not null,
    fmscode             varchar(10) not null,
    fmdate              char(8) not null,
    fmno                varchar(4) not null,
    fmsucode            varchar(10),
    fmchk               char(1),
    fmman               varchar(20),
    fmrefer             text,
    fmrefer1            varchar(255),
    basecode            varchar(12),
    primary key (member_mid, fmscode, fmdate, fmno)
);

create table if not exists favdetail (
    favmast_member_mid  varchar(10) not null,
    favmast_fmscode     varchar(10) not null,
    favmast_fmdate      char(8) not null,
    favmast_fmno        varchar(4) not null,
    fdsno               numeric not null,
    fdseq               numeric,
    stitem_stcode       varchar(12),
    fdicode             varchar(3),
    fdqty               numeric,
    fdremark            varchar(40),
    fdchk               char(1),
    fdbrand             varchar(40),
    primary key (favmast_member_mid, favmast_fmscode, favmast_fmdate, favmast_fmno, fdsno)
);

-- Purchase orders (11) and the member's confirmed copies of received order requests.
create table if not exists ordmast (
    site_member_mid     varchar(10) not null,
    site_scode          varchar(10) not null,
    omdate              char(8) not null,
    omno                varchar(4) not null,
    omsucode            varchar(10),
    omccode             varchar(4),
    ommid               varchar(10),
    omchk               char(1),
    omman               varchar(20),
    omcman              varchar(20),
    omkumk              numeric,
    omvat               numeric,
    omtkumk             numeric,
    omrefer             text,
    stdelicon_stdecode  varchar(3),
    stsetcon_stsecode   varchar(3),
    omsdate             char(8),
    omscode             varchar(10),
    omrefer1            varchar(255),
    basecode            varchar(12),
    senddate            varchar(8),
    omsign              varchar(1),
    primary key (site_member_mid, site_scode, omdate, omno)
);

create table if not exists orddetail (
    ordmast_site_member_mid  varchar(10) not null,
    ordmast_site_scode       varchar(10) not null,
    ordmast_omdate           char(8) not null,
    ordmast_omno             varchar(4) not null,
    odsno                    numeric not null,
    odseq                    numeric,
    stitem_stcode            varchar(12),
    odicode                  varchar(3),
    odqty                    numeric,
    odupr                    numeric,
    odkumk                   numeric,
    odremark                 varchar(40),
    odchk                    char(1),
    odbrand                  varchar(40),
    primary key (ordmast_site_member_mid, ordmast_site_scode, ordmast_omdate, ordmast_omno, odsno)
);

create table if not exists ord2mast (like ordmast including all);
create table if not exists ord2detail (like orddetail including all);

-- Goods receipts (13), return-out (14), return-in (15), disposal (17), damage (18): keyed by
-- member, warehouse, date and number, with the columns every slip of a customer carries.
create table if not exists warmast (
    site_member_mid     varchar(10) not null,
    site_scode          varchar(10) not null,
    wmdate              char(8) not null,
    wmno                varchar(4) not null,
    wmsucode            varchar(10),
    wmccode             varchar(4),
    wmchk               char(1),
    wmman               varchar(20),
    wmcman              varchar(20),
    wmkumk              numeric,
    wmvat               numeric,
    wmtkumk             numeric,
    wmrefer             text,
    wmrefer1            varchar(255),
    stdelicon_stdecode  varchar(3),
    stsetcon_stsecode   varchar(3),
    basecode            varchar(12),
    primary key (site_member_mid, site_scode, wmdate, wmno)
);

create table if not exists wardetail (
    warmast_site_member_mid  varchar(10) not null,
    warmast_site_scode       varchar(10) not null,
    warmast_wmdate           char(8) not null,
    warmast_wmno             varchar(4) not null,
    wdsno                    numeric not null,
    wdseq                    numeric,
    stitem_stcode            varchar(12),
    wdicode                  varchar(3),
    wdqty                    numeric,
    wdupr                    numeric,
    wdkumk                   numeric,
    wdremark                 varchar(40),
    wdchk                    char(1),
    wdbrand                  varchar(40),
    primary key (warmast_site_member_mid, warmast_site_scode, warmast_wmdate, warmast_wmno, wdsno)
);

create table if not exists givmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    gmdate           char(8) not null,
    gmno             varchar(4) not null,
    gmsucode         varchar(10),
    gmccode          varchar(4),
    gmscode          varchar(10),
    gmchk            char(1),
    gmman            varchar(20),
    gmkumk           numeric,
    gmvat            numeric,
    gmtkumk          numeric,
    gmrefer          text,
    gmrefer1         varchar(255),
    primary key (site_member_mid, site_scode, gmdate, gmno)
);

create table if not exists givdetail (
    givmast_site_member_mid  varchar(10) not null,
    givmast_site_scode       varchar(10) not null,
    givmast_gmdate           char(8) not null,
    givmast_gmno             varchar(4) not null,
    gdsno                    numeric not null,
    gdseq                    numeric,
    stitem_stcode            varchar(12),
    gdicode                  varchar(3),
    gdqty                    numeric,
    gdupr                    numeric,
    gdkumk                   numeric,
    gdremark                 varchar(40),
    gdchk                    char(1),
    gdbrand                  varchar(40),
    primary key (givmast_site_member_mid, givmast_site_scode, givmast_gmdate, givmast_gmno, gdsno)
);

create table if not exists hinmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    hmdate           char(8) not null,
    hmno             varchar(4) not null,
    hmsucode         varchar(10),
    hmccode          varchar(4),
    hmscode          varchar(10),
    hmchk            char(1),
    hmman            varchar(20),
    hmkumk           numeric,
    hmvat            numeric,
    hmtkumk          numeric,
    hmrefer          text,
    hmrefer1         varchar(255),
    primary key (site_member_mid, site_scode, hmdate, hmno)
);

create table if not exists hindetail (
    hinmast_site_member_mid  varchar(10) not null,
    hinmast_site_scode       varchar(10) not null,
    hinmast_hmdate           char(8) not null,
    hinmast_hmno             varchar(4) not null,
    hdsno                    numeric not null,
    hdseq                    numeric,
    stitem_stcode            varchar(12),
    hdicode                  varchar(3),
    hdqty                    numeric,
    hdupr                    numeric,
    hdkumk                   numeric,
    hdremark                 varchar(40),
    hdchk                    char(1),
    hdbrand                  varchar(40),
    primary key (hinmast_site_member_mid, hinmast_site_scode, hinmast_hmdate, hinmast_hmno, hdsno)
);

create table if not exists junmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    jmdate           char(8) not null,
    jmno             varchar(4) not null,
    jmsucode         varchar(10),
    jmchk            char(1),
    jmman            varchar(20),
    jmkumk           numeric,
    jmvat            numeric,
    jmtkumk          numeric,
    jmrefer          text,
    jmrefer1         varchar(255),
    primary key (site_member_mid, site_scode, jmdate, jmno)
);

create table if not exists jundetail (
    junmast_site_member_mid  varchar(10) not null,
    junmast_site_scode       varchar(10) not null,
    junmast_jmdate           char(8) not null,
    junmast_jmno             varchar(4) not null,
    jdsno                    numeric not null,
    jdseq                    numeric,
    stitem_stcode            varchar(12),
    jdicode                  varchar(3),
    jdqty                    numeric,
    jdupr                    numeric,
    jdkumk                   numeric,
    jdremark                 varchar(40),
    jdchk                    char(1),
    jdbrand                  varchar(40),
    primary key (junmast_site_member_mid, junmast_site_scode, junmast_jmdate, junmast_jmno, jdsno)
);

create table if not exists losmast (
    site_member_mid  varchar(10) not null,
    site_scode       varchar(10) not null,
    lmdate           char(8) not null,
    lmno             varchar(4) not null,
    lmsucode         varchar(10),
    lmchk            char(1),
    lmman            varchar(20),
    lmkumk           numeric,
    lmvat            numeric,
    lmtkumk          numeric,
    lmrefer          text,
    lmrefer1         varchar(255),
    primary key (site_member_mid, site_scode, lmdate, lmno)
);

create table if not exists losdetail (
    losmast_site_member_mid  varchar(10) not null,
    losmast_site_scode       varchar(10) not null,
    losmast_lmdate           char(8) not null,
    losmast_lmno             varchar(4) not null,
    ldsno                    numeric not null,
    ldseq                    numeric,
    stitem_stcode            varchar(12),
    ldicode                  varchar(3),
    ldqty                    numeric,
    ldupr                    numeric,
    ldkumk                   numeric,
    ldremark                 varchar(40),
    ldchk                    char(1),
    ldbrand                  varchar(40),
    primary key (losmast_site_member_mid, losmast_site_scode, losmast_lmdate, losmast_lmno, ldsno)
);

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
