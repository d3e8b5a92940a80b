-- Report catalogue, per-member print options and the views the report output centre reads.
-- Loaded into every server's template database; every statement is idempotent.

-- One row per report the output centre can print. The key is category (1), group (2),
-- sub-report (2) and total kind (1); risource names the print form ("Tfrm" + risource).
create table if not exists rptinfos (
    ricode     varchar(6) primary key,
    riname     varchar(60),
    ricode1    varchar(1),
    riname1    varchar(30),
    ricode2    varchar(2),
    riname2    varchar(60),
    ricode3    varchar(2),
    riname3    varchar(60),
    ricode4    varchar(1),
    riname4    varchar(30),
    ricode5    varchar(2),
    riname5    varchar(30),
    risource   varchar(20),
    rifdate    varchar(4),     -- from-part of the period: year, month, day, number ("1" shown)
    ritdate    varchar(4),     -- to-part likewise
    risfdate   varchar(8),
    ristdate   varchar(8),
    ricselect  varchar(4)      -- filter buttons: warehouses, customers, classes, materials
);

-- A member's print options of one catalogue row.
create table if not exists rptoptions (
    member_mid      varchar(10) not null,
    rptinfo_ricode  varchar(6) not null references rptinfos (ricode),
    rotitle         varchar(60),
    rolmargin       integer,
    rotmargin       integer,
    robmargin       integer,
    roisono         varchar(60),
    ropsize         varchar(30),
    rosicode1       varchar(3),
    rosicode2       varchar(3),
    rosample        varchar(60),
    roposiso        varchar(1),
    roposename      varchar(1),
    ropospsize      varchar(1),
    rochk           varchar(1),
    roschk          varchar(1),
    roremark        varchar(100),
    primary key (member_mid, rptinfo_ricode)
);
create index if not exists rptoptions_list on rptoptions (member_mid, rochk, rptinfo_ricode);

-- The catalogue. Rows are replaced by key on every load, so a corrected name or flag reaches
-- every server; a member's option rows are never touched here.
insert into rptinfos (ricode, riname, ricode1, riname1, ricode2, riname2, ricode3, riname3,
                      ricode4, riname4, ricode5, riname5, risource, rifdate, ritdate,
                      risfdate, ristdate, ricselect)
select v.ricode, v.riname, substr(v.ricode, 1, 1), c.name, substr(v.ricode, 2, 2), v.riname2,
       substr(v.ricode, 4, 2), v.riname3, substr(v.ricode, 6, 1), v.riname4, '', '',
       v.risource, v.rifdate, v.ritdate, '', '', v.ricselect
from (values
    ('101000', '건설사 정보',          '건설사 정보',          '거래처 목록',    '전체',   'Q101000', '0000', '0000', '0100'),
    ('102000', '자재단가표',           '자재단가표',           '기준/공시단가',  '전체',   'Q102000', '0000', '0000', '0000'),
    ('102010', '자재단가표',           '자재단가표',           '단가별',         '전체',   'Q102010', '0000', '0000', '0010'),
    ('103000', '비목리스트',           '비목리스트',           '비목 목록',      '전체',   'Q103000', '0000', '0000', '0010'),
    ('201000', '거래명세서',           '거래명세서',           'A4',             '전체',   'Q201000', '1111', '1111', '1100'),
    ('201010', '거래명세서',           '거래명세서',           'A4 1/2',         '전체',   'Q201010', '1111', '1111', '1100'),
    ('202000', '견적서',               '견적서',               '견적서',         '전체',   'Q202000', '1111', '1111', '0100'),
    ('203000', '견적대비표',           '견적대비표',           '견적대비표',     '전체',   'Q203000', '1111', '1111', '1100'),
    ('204000', '거래처별 납품집계',    '거래처별 납품',        '납품집계',       '전체',   'Q204000', '1111', '1111', '1100'),
    ('204001', '거래처별 납품집계',    '거래처별 납품',        '납품집계',       '창고별', 'Q204001', '1111', '1111', '1100'),
    ('204010', '거래처별 납품현황',    '거래처별 납품',        '납품현황',       '전체',   'Q204010', '1111', '1111', '1100'),
    ('204011', '거래처별 납품현황',    '거래처별 납품',        '납품현황',       '창고별', 'Q204011', '1111', '1111', '1100'),
    ('205000', '거래처별 납품집계',    '거래처별 총납품집계',  '총납품집계',     '전체',   'Q205000', '1110', '1110', '1100'),
    ('205001', '거래처별 납품집계',    '거래처별 총납품집계',  '총납품집계',     '창고별', 'Q205001', '1110', '1110', '1100'),
    ('206000', '거래처별 년간 납품현황', '거래처별 년간 납품현황', '년간 납품현황', '전체', 'Q206000', '1000', '0000', '1100'),
    ('206001', '거래처별 년간 납품현황', '거래처별 년간 납품현황', '년간 납품현황', '창고별', 'Q206001', '1000', '0000', '1100'),
    ('207000', '납품전표',             '전표',                 '납품전표',       '전체',   'Q307004', '1111', '1111', '1100'),
    ('207010', '견적전표',             '전표',                 '견적전표',       '전체',   'Q307004', '1111', '1111', '1100'),
    ('207020', '반품입고전표',         '전표',                 '반품입고전표',   '전체',   'Q307004', '1111', '1111', '1100'),
    ('207030', '파손전표',             '전표',                 '파손전표',       '전체',   'Q307004', '1111', '1111', '1100'),
    ('207040', '폐기전표',             '전표',                 '폐기전표',       '전체',   'Q307004', '1111', '1111', '1100'),
    ('301000', '발주서',               '발주서',               '발주서',         '전체',   'Q301000', '1111', '1111', '1100'),
    ('302000', '견적의뢰서',           '견적의뢰서',           '견적의뢰서',     '전체',   'Q302000', '1111', '1111', '1100'),
    ('304000', '거래처별 발주집계',    '거래처별 발주',        '발주집계',       '전체',   'Q304000', '1111', '1111', '1100'),
    ('304001', '거래처별 발주집계',    '거래처별 발주',        '발주집계',       '창고별', 'Q304001', '1111', '1111', '1100'),
    ('304010', '거래처별 발주현황',    '거래처별 발주',        '발주현황',       '전체',   'Q304010', '1111', '1111', '1100'),
    ('304011', '거래처별 발주현황',    '거래처별 발주',        '발주현황',       '창고별', 'Q304011', '1111', '1111', '1100'),
    ('305000', '거래처별 발주집계',    '거래처별 총발주집계',  '총발주집계',     '전체',   'Q305000', '1110', '1110', '1100'),
    ('305001', '거래처별 발주집계',    '거래처별 총발주집계',  '총발주집계',     '창고별', 'Q305001', '1110', '1110', '1100'),
    ('306000', '거래처별 년간 발주현황', '거래처별 년간 발주현황', '년간 발주현황', '전체', 'Q306000', '1000', '0000', '1100'),
    ('306001', '거래처별 년간 발주현황', '거래처별 년간 발주현황', '년간 발주현황', '창고별', 'Q306001', '1000', '0000', '1100'),
    ('307000', '거래처별 매입집계',    '거래처별 매입',        '매입집계',       '전체',   'Q307000', '1111', '1111', '1100'),
    ('307001', '거래처별 매입집계',    '거래처별 매입',        '매입집계',       '창고별', 'Q307001', '1111', '1111', '1100'),
    ('307010', '거래처별 매입현황',    '거래처별 매입',        '매입현황',       '전체',   'Q307010', '1111', '1111', '1100'),
    ('307011', '거래처별 매입현황',    '거래처별 매입',        '매입현황',       '창고별', 'Q307011', '1111', '1111', '1100'),
    ('308000', '거래처별 매입집계',    '거래처별 총매입집계',  '총매입집계',     '전체',   'Q308000', '1110', '1110', '1100'),
    ('308001', '거래처별 매입집계',    '거래처별 총매입집계',  '총매입집계',     '창고별', 'Q308001', '1110', '1110', '1100'),
    ('309000', '거래처별 년간 매입현황', '거래처별 년간 매입현황', '년간 매입현황', '전체', 'Q309000', '1000', '0000', '1100'),
    ('309001', '거래처별 년간 매입현황', '거래처별 년간 매입현황', '년간 매입현황', '창고별', 'Q309001', '1000', '0000', '1100'),
    ('310000', '발주전표',             '전표',                 '발주전표',       '전체',   'Q307004', '1111', '1111', '1100'),
    ('310010', '입고전표',             '전표',                 '입고전표',       '전체',   'Q307004', '1111', '1111', '1100'),
    ('310020', '견적의뢰전표',         '전표',                 '견적의뢰전표',   '전체',   'Q307004', '1111', '1111', '1100'),
    ('310030', '반품출고전표',         '전표',                 '반품출고전표',   '전체',   'Q307004', '1111', '1111', '1100'),
    ('401000', '수불집계',             '수불집계',             '수불집계',       '전체',   'Q401000', '1111', '1111', '1001'),
    ('401001', '수불집계',             '수불집계',             '수불집계',       '창고별', 'Q401001', '1111', '1111', '1001'),
    ('402000', '수불대장',             '수불대장',             '수불대장',       '전체',   'Q402000', '1111', '1111', '1001'),
    ('402001', '수불대장',             '수불대장',             '수불대장',       '창고별', 'Q402001', '1111', '1111', '1001'),
    ('501000', '세금계산서',           '세금계산서',           '세금계산서',     '전체',   'Q501000', '1111', '1111', '0100'),
    ('502000', '세금계산서대장',       '세금계산서대장',       '세금계산서대장', '전체',   'Q502000', '1111', '1111', '0100'),
    ('503000', '세금계산서집계표',     '세금계산서집계표',     '세금계산서집계표', '전체', 'Q503000', '1110', '1110', '0100'),
    ('504000', '거래처결제집계표',     '거래처결제집계표',     '결제집계',       '매입',   'Q504000', '1110', '1110', '0100'),
    ('504001', '거래처결제집계표',     '거래처결제집계표',     '결제집계',       '매출',   'Q504000', '1110', '1110', '0100'),
    ('505000', '거래처별결제현황',     '거래처별결제현황',     '결제현황',       '매입',   'Q505000', '1110', '1110', '0100'),
    ('505001', '거래처별결제현황',     '거래처별결제현황',     '결제현황',       '매출',   'Q505000', '1110', '1110', '0100')
) as v(ricode, riname, riname2, riname3, riname4, risource, rifdate, ritdate, ricselect)
join (values ('1', '기초'), ('2', '매출'), ('3', '매입'), ('4', '수불'), ('5', '계산서'))
    as c(code, name) on c.code = substr(v.ricode, 1, 1)
on conflict (ricode) do update set
    riname = excluded.riname, ricode1 = excluded.ricode1, riname1 = excluded.riname1,
    ricode2 = excluded.ricode2, riname2 = excluded.riname2, ricode3 = excluded.ricode3,
    riname3 = excluded.riname3, ricode4 = excluded.ricode4, riname4 = excluded.riname4,
    risource = excluded.risource, rifdate = excluded.rifdate, ritdate = excluded.ritdate,
    ricselect = excluded.ricselect;

-- A member's option rows with their catalogue rows and the company name and logo. A catalogue
-- row without an option row of the member is not listed.
create or replace view vw_rpt_optinfos as
    select o.member_mid, o.rptinfo_ricode, o.rotitle, o.rolmargin, o.rotmargin, o.robmargin,
           o.roisono, o.ropsize, o.rosicode1, o.rosicode2, o.rosample, o.roposiso, o.ropospsize,
           o.roposename, o.rochk, o.roschk, o.roremark,
           i.riname, i.ricode1, i.ricode2, i.ricode3, i.ricode4, i.ricode5,
           i.riname1, i.riname2, i.riname3, i.riname4, i.riname5,
           i.risource, i.rifdate, i.ritdate, i.risfdate, i.ristdate, i.ricselect,
           e.ename, e.elogo
      from rptoptions o
      join rptinfos i on i.ricode = o.rptinfo_ricode
      join enter e on e.member_mid = o.member_mid and e.ecode = '00';

-- The approvers of the approval lines in use, one row per approver in the line's order.
create or replace view vw_signc as
    select s.member_mid, s.sicode, s.siname, s.sicuse, d.sdname
      from sign s
      join signdetail d on d.sign_member_mid = s.member_mid and d.sign_sicode = s.sicode
     where s.sicuse = '0'
     order by s.member_mid, s.sicode, d.sdseq;
