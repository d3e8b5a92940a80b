-- Members, users, settings and master data: the tables that every member database holds for the
-- companies it serves (and, on the base server, the central member records).
-- Idempotent: loaded into every server's template database.

-- Member companies. The password columns hold salted hashes (crypt() of pgcrypto), so they are
-- text rather than the ten characters a typed password may have.
create table if not exists member (
    mid       varchar(10) primary key,
    mpw       text,
    mmsid     varchar(10),
    mmspw     text,
    mchk      char(1),
    mgubn     char(1),
    mintrest  numeric,
    mopport   numeric,
    mcomm     numeric,
    mmail     char(1),
    mopen     char(1),
    medate    varchar(8),
    mauthkey  varchar(10),
    mtchk     char(1),
    mgchk     char(1),
    msdate    varchar(8),
    modate    varchar(8),
    mkumk     numeric,
    mkchk     char(1),
    mserver   varchar(60),
    mwebpage  text
);

-- Company record of a member (ecode "00").
create table if not exists enter (
    member_mid      varchar(10) not null,
    ecode           varchar(2) not null default '00',
    egubn           char(1),
    eno             varchar(15),
    ename           varchar(40),
    eename          varchar(40),
    esname          varchar(10),
    erno            varchar(14),
    eowner          varchar(20),
    eman            varchar(20),
    ezipcode        varchar(7),
    eaddr1          varchar(60),
    eaddr2          varchar(40),
    eaddr3          varchar(30),
    eaddrold1       varchar(60),
    eaddrold2       varchar(40),
    ezipcodeold     varchar(7),
    ddd_ddno        varchar(4),
    etel            varchar(10),
    ddd_ddno_efax   varchar(4),
    efax            varchar(10),
    ddd_ddno_ectel  varchar(4),
    ectel           varchar(10),
    estatus         varchar(40),
    eitem           varchar(20),
    eemail          varchar(40),
    eurl            varchar(50),
    etno            varchar(10),
    etname          varchar(40),
    edate           varchar(8),
    erank           numeric,
    efund           numeric,
    esale           numeric,
    cgroup_cgcode   varchar(2),
    area_acode      varchar(2),
    ifield_ifcode   varchar(2),
    eremark         varchar(40),
    esmshp          varchar(13),
    taxid           varchar(20),
    taxname         varchar(30),
    taxbuseo        varchar(30),
    taxtel          varchar(15),
    ehost           varchar(50),
    ehostid         varchar(20),
    ehostpw         varchar(20),
    etman           varchar(20),
    etemail         varchar(40),
    ethp            varchar(13),
    elogo           bytea,
    primary key (member_mid, ecode)
);
create index if not exists enter_eno on enter (eno);

-- The member's seal picture: "J" JPEG, "B" bitmap.
create table if not exists stamp (
    member_mid  varchar(10) primary key,
    stamp       bytea,
    gubn        char(1)
);

-- Users of a member. pupw holds a salted hash (see member).
create table if not exists puser (
    member_mid       varchar(10) not null,
    program_prgcode  varchar(2) not null default '11',
    puid             varchar(10) not null,
    pupw             text,
    puname           text,
    pcuse            varchar(1),
    pustate          varchar(1),
    puauthkey        varchar(10),
    pbuse            varchar(1),
    pause            varchar(1),
    ppuse            varchar(1),
    pnuse            varchar(1),
    peuse            varchar(1),
    puscode          varchar(10),
    puip             varchar(3),
    enddate          varchar(8),
    pcomcode         varchar(2),
    ptemail          varchar(40),
    pthp             varchar(13),
    primary key (member_mid, program_prgcode, puid)
);

-- The sign-in key that the latest sign-in of each user holds.
create table if not exists pusermulti (
    member_mid  varchar(10) not null,
    puid        varchar(10) not null,
    puauthkey   varchar(10),
    primary key (member_mid, puid)
);

-- Menu entries of a program (kept on the server, read only).
create table if not exists prgmenu (
    program_prgcode  varchar(2) not null,
    pmcode           varchar(10) not null,
    pmname           text,
    primary key (program_prgcode, pmcode)
);

-- Rights of a user per menu entry: "0" read and write, "1" view only, "2" no access.
create table if not exists menulimit (
    puser_member_mid       varchar(10) not null,
    puser_program_prgcode  varchar(2) not null,
    puser_puid             varchar(10) not null,
    mncode                 varchar(10) not null,
    mnlimit                varchar(1),
    primary key (puser_member_mid, puser_program_prgcode, puser_puid, mncode)
);

-- Program settings of a member.
create table if not exists moption (
    member_mid  text primary key,
    moeday      integer check (moeday between 0 and 31),
    mofree      text,
    mupr        text,
    mbchk       text,
    mbupr       text,
    meuprname1  text,
    meuprname2  text,
    meuprname3  text,
    meuprname4  text,
    meuprname5  text,
    meuprname6  text,
    meuprname7  text,
    meuprname8  text,
    motax       text,
    metime      integer,
    motime      integer,
    mgtime      integer
);

-- Approval lines and their boxes.
create table if not exists sign (
    member_mid  varchar(10) not null,
    sicode      varchar(3) not null,
    siname      text,
    sicuse      varchar(1),
    sibuse      varchar(1),
    siause      varchar(1),
    sipuse      varchar(1),
    sinuse      varchar(1),
    sihuse      varchar(1),
    simuse      varchar(1),
    sieuse      varchar(1),
    siremark    varchar(40),
    sichk       varchar(1),
    primary key (member_mid, sicode)
);

create table if not exists signdetail (
    sign_member_mid  varchar(10) not null,
    sign_sicode      varchar(3) not null,
    sdseq            numeric(5) not null,
    sdname           varchar(10),
    sduser           varchar(10),
    primary key (sign_member_mid, sign_sicode, sdseq)
);

-- Customers of a member ("####" is the member's own directly run business).
create table if not exists customer (
    member_mid     varchar(10) not null,
    ccode          varchar(4) not null,
    cgubn          char(1),
    cno            varchar(15),
    cname          varchar(40),
    cdate          char(8),
    cowner         text,
    cman           text,
    czipcode       text,
    caddr1         text,
    caddr2         text,
    caddr3         text,
    caddrold1      text,
    caddrold2      text,
    ddd_ddno       text,
    ctel           text,
    ddd_ddno_cfax  text,
    cfax           text,
    csmshp         text,
    cstatus        text,
    citem          text,
    cemail         text,
    curl           text,
    cremark        text,
    cbank          text,
    cbranch        text,
    cbankno        text,
    cbankname      text,
    ctman          text,
    cthp           text,
    ctemail        text,
    cchk           char(1),
    uprchk         char(1),
    primary key (member_mid, ccode)
);
create index if not exists customer_cno on customer (member_mid, cno);

-- Warehouses of a member ("$$$$" is the head-office warehouse). The column order is the one the
-- copy into a partner's database relies on; the two old-address columns come last.
create table if not exists site (
    member_mid    varchar(10) not null,
    scode         varchar(10) not null,
    sname         varchar(40),
    sccode        varchar(4),
    sadate        char(8),
    ssdate        char(8),
    scdate        char(8),
    sdcdate       char(8),
    sskumk        numeric,
    svat          numeric,
    sakumk        numeric,
    spkumk        numeric,
    smanager      varchar(20),
    szipcode      varchar(7),
    saddr1        varchar(60),
    saddr2        varchar(40),
    saddr3        varchar(30),
    ddd_ddno      varchar(4),
    stel          varchar(10),
    ddd_ddno_fax  varchar(4),
    sfax          varchar(10),
    swcode        varchar(2),
    sframe        varchar(40),
    sup           numeric,
    sdn           numeric,
    ssize         numeric,
    sysize        numeric,
    ssunit        varchar(4),
    sbasis        char(1),
    ssect         char(1),
    shire         char(1),
    stotal        char(1),
    stdpay        char(1),
    sbuse         char(1),
    scuse         char(1),
    sause         char(1),
    spuse         char(1),
    snuse         char(1),
    shuse         char(1),
    smuse         char(1),
    seuse         char(1),
    srdate        char(8),
    sremark       varchar(40),
    sbsub         char(1),
    scsub         char(1),
    sasub         char(1),
    spsub         char(1),
    snsub         char(1),
    sesub         char(1),
    siteip        varchar(19),
    syschk        char(1),
    scscode       varchar(10),
    sbcode        varchar(20),
    sbcode2       varchar(20),
    sm_hp1        varchar(13),
    smchk         char(1),
    sadmin        varchar(20),
    sadminjuno    varchar(14),
    spm           varchar(10),
    sbkumk        numeric,
    saddrold1     varchar(60),
    saddrold2     varchar(60),
    primary key (member_mid, scode)
);

-- Location, cost-item category and bank codes.
create table if not exists hcode (
    member_mid  varchar(10) not null,
    hno         varchar(10) not null,
    wcode       text,
    bigo        text,
    primary key (member_mid, hno)
);

create table if not exists item (
    member_mid  varchar(10) not null,
    icode       varchar(3) not null,
    iname       varchar(20),
    primary key (member_mid, icode)
);

create table if not exists bank (
    member_mid  varchar(10) not null,
    bcode       varchar(10) not null,
    bname       text,
    primary key (member_mid, bcode)
);

-- Handled materials. The column order is the one the copy between members relies on.
create table if not exists meitem (
    member_mid     varchar(10) not null,
    stitem_stcode  varchar(12) not null,
    mestore        numeric,
    merstore       numeric,
    mesupr         numeric,
    mepupr         numeric,
    mename         numeric,
    meicode        varchar(3),
    stname         varchar(40),
    stsize         varchar(30),
    stunit         varchar(10),
    baseitem       varchar(12),
    megcode        varchar(11),
    macode         varchar(12),
    uiname         varchar(40),
    uisize         varchar(30),
    uiunit         varchar(10),
    uiupr1         numeric,
    uiupr2         numeric,
    uiupr3         numeric,
    uipcode1       numeric,
    uipgong1       numeric,
    uipcode2       numeric,
    uipgong2       numeric,
    uipcode3       numeric,
    uipgong3       numeric,
    uipcode4       numeric,
    uipgong4       numeric,
    uipcode5       numeric,
    uipgong5       numeric,
    uipcode6       numeric,
    uipgong6       numeric,
    uilcode        varchar(12),
    uibigo         varchar(200),
    uihal1         numeric,
    uihal2         numeric,
    mtname         varchar(255),
    mtsize         varchar(255),
    mtunit         varchar(255),
    uichk1         varchar(3),
    meupr1         numeric,
    meupr2         numeric,
    meupr3         numeric,
    mtbigo         varchar(255),
    meupr4         numeric,
    meupr5         numeric,
    meupr6         numeric,
    firstmid       varchar(10),
    muljapage      varchar(10),
    muljaupr       numeric,
    muljungpage    varchar(10),
    muljungupr     numeric,
    gajungpage     varchar(10),
    gajungupr      numeric,
    cmain          varchar(1),
    megcode0       varchar(2),
    megcode1       varchar(2),
    megcode2       varchar(3),
    megcode3       varchar(3),
    megcode4       varchar(3),
    primary key (member_mid, stitem_stcode)
);
