-- Tables of the base server: the access log, the message-gateway queue and the maker's notices.
-- Loaded on every server (harmless where unused). Idempotent.

-- One access row per user and server day.
create table if not exists logdata (
    logdate  varchar(8) not null,
    logmid   varchar(10) not null,
    loguid   varchar(10) not null,
    logip    varchar(40),
    logtime  varchar(20),
    primary key (logdate, logmid, loguid)
);

-- Queue of text and template messages that the message gateway delivers.
create table if not exists suredata (
    intime        varchar(14),
    usercode      varchar(20),
    biztype       varchar(2),
    yellowid_key  varchar(40),
    reqname       varchar(40),
    reqphone      varchar(20),
    callname      varchar(40),
    callphone     varchar(20),
    msg           text,
    reqtime       varchar(14),
    result        varchar(1),
    kind          varchar(1),
    resend        varchar(1),
    button_name   text,
    button_url    text,
    templatecode  varchar(20),
    retext        text
);
create index if not exists suredata_intime on suredata (intime);

-- The maker's notices per program, shown at sign-in up to their last day.
create table if not exists notice (
    ntdate           varchar(8) not null,
    ntno             varchar(5) not null,
    ntedate          varchar(8),
    program_prgcode  varchar(2) not null,
    ntdesc           text,
    primary key (program_prgcode, ntdate, ntno)
);

-- The maker's fee notices per member and month; inchknal stays empty while open.
create table if not exists zrmnotice (
    member_mid  varchar(10) not null,
    innal       varchar(6) not null,
    incontents  text,
    inchknal    varchar(8),
    primary key (member_mid, innal)
);

-- General notices with a picture; pgubn "00" and "11" are shown to this program.
create table if not exists viwgong (
    seqno     varchar(5) primary key,
    sdate     varchar(8),
    edate     varchar(8),
    userdesc  bytea,
    pgubn     varchar(2),
    remark    varchar(100),
    hanchk    varchar(1)
);

-- Per member, user and day: the user chose not to see the general notice again that day.
create table if not exists viwgongsee (
    member_mid  varchar(10) not null,
    vguid       varchar(10) not null,
    vgdate      varchar(8) not null,
    vgsee       varchar(1),
    vggubn      varchar(1),
    primary key (member_mid, vguid, vgdate)
);
