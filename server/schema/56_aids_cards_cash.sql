-- Business aids: business cards with their groups, and the cash book with its accounts.
-- Loaded into every server's template database; every statement is idempotent.

-- Groups of the member's business cards. "00" is the group every new card gets; the card
-- window makes it ("업무") when the member has no group at all.
create table if not exists busigroup (
    member_mid  varchar(10) not null,
    bcgcode     varchar(2) not null,
    bcgname     varchar(40),
    primary key (member_mid, bcgcode)
);
comment on column busigroup.bcgcode is 'group code typed by the user, fixed once saved; "00" is never deleted';

create table if not exists busicard (
    member_mid      varchar(10) not null,
    bcseq           numeric not null,
    bcdate          char(8),
    bcgcode         varchar(2),
    bcname          varchar(40),
    bcposition      varchar(30),
    bccompany       varchar(60),
    ddd_ddno        varchar(4),
    bctel           varchar(15),
    ddd_ddno_bcfax  varchar(4),
    bcfax           varchar(15),
    bcsmshp         varchar(15),
    bczipcode       varchar(7),
    bcaddr1         varchar(100),
    bcaddr2         varchar(100),
    bcaddr3         varchar(100),
    bcaddrold1      varchar(100),
    bcaddrold2      varchar(100),
    bcemail         varchar(60),
    bcurl           varchar(100),
    bcremark        varchar(255),
    primary key (member_mid, bcseq)
);
comment on column busicard.bcseq is 'card number per member, drawn by korvo_aid_seq(''busicard'', '''')';
comment on column busicard.bcdate is 'day of entry, yyyymmdd';
comment on column busicard.bcgcode is 'group (busigroup.bcgcode); "00" for a new card';
comment on column busicard.bcsmshp is 'mobile number: prefix-middle-last, or empty';
create index if not exists busicard_group on busicard (member_mid, bcgcode);

-- Accounts of the cash book, per kind.
create table if not exists cashitem (
    member_mid  varchar(10) not null,
    cigubn      varchar(4) not null,
    cicode      varchar(4) not null,
    ciname      varchar(40),
    primary key (member_mid, cigubn, cicode)
);
comment on column cashitem.cigubn is '지출 expense, 수입 income';
comment on column cashitem.cicode is 'account code within the kind, fixed once saved';

create table if not exists cash (
    member_mid  varchar(10) not null,
    cdate       char(8) not null,
    cseq        numeric not null,
    cgubn       varchar(4),
    cicode      varchar(4),
    cbigo       varchar(255),
    cremark     varchar(255),
    ckumkin     numeric default 0,
    ckumkout    numeric default 0,
    primary key (member_mid, cdate, cseq)
);
comment on column cash.cdate is 'day of the booking, yyyymmdd';
comment on column cash.cseq is 'sequence within the day, drawn by korvo_aid_seq(''cash'', day)';
comment on column cash.cgubn is '지출 expense, 수입 income';
comment on column cash.ckumkin is 'income amount, 0 when none';
comment on column cash.ckumkout is 'expense amount, 0 when none';
