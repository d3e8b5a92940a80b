-- Tables the sales windows read besides the slips: payment and delivery terms, customer unit
-- prices and the settlement rows of the receivables pane.
-- Idempotent: loaded into every server's template database.

-- Payment terms and delivery terms: one list for every member.
create table if not exists stsetcon (
    stsecode  varchar(3) not null primary key,
    stsename  varchar(40)
);

create table if not exists stdelicon (
    stdecode  varchar(3) not null primary key,
    stdename  varchar(40)
);

-- The terms every server offers from the start; an operator may add more.
insert into stsetcon (stsecode, stsename) values
    ('001', '현금'), ('002', '어음'), ('003', '현금/어음'), ('004', '카드'), ('005', '월말결제')
on conflict do nothing;
insert into stdelicon (stdecode, stdename) values
    ('001', '현장도착도'), ('002', '상차도'), ('003', '공장도'), ('004', '창고도')
on conflict do nothing;

-- Customer unit prices: seven kinds per member, customer, warehouse and material.
create table if not exists custupr (
    customer_member_mid  varchar(10) not null,
    cuscode              varchar(10) not null,
    stitem_stcode        varchar(12) not null,
    customer_ccode       varchar(4) not null,
    cuupr1               numeric,
    cuupr2               numeric,
    cuupr3               numeric,
    cuupr4               numeric,
    cuupr5               numeric,
    cuupr6               numeric,
    cuupr7               numeric,
    primary key (customer_member_mid, customer_ccode, cuscode, stitem_stcode)
);
comment on column custupr.cuupr1 is '견적단가 (estimate price)';
comment on column custupr.cuupr2 is '계약단가 (contract price)';
comment on column custupr.cuupr3 is '발주단가 (order price)';
comment on column custupr.cuupr4 is '입고단가 (receipt price)';
comment on column custupr.cuupr5 is '협정단가 (agreed price)';
comment on column custupr.cuupr6 is '임시단가 (temporary price)';
comment on column custupr.cuupr7 is '납품단가 (delivery price)';

-- Settlement rows (payments to suppliers, collections from buyers); each row carries its
-- month's key itself.
create table if not exists adjdetail (
    adjmast_member_mid  varchar(10) not null,
    adjmast_admyyyy     varchar(4) not null,
    adjmast_admmm       varchar(2) not null,
    adjmast_admscode    varchar(10) not null,
    adjmast_admkind     char(1) not null,
    adjmast_admccode    varchar(4) not null,
    adjmast_admsucode   varchar(10) not null,
    addday              varchar(2) not null,
    addgubn             char(1) not null,
    addhkumk            numeric(15),
    addnkumk            numeric(15),
    addremark           varchar(40),
    addukumk            numeric(15),
    addno               varchar(20),
    addbcode            varchar(2),
    addbrcode           varchar(3),
    addedate            varchar(8),
    addpdate            varchar(8),
    addchk              char(1),
    addinym             varchar(6),
    primary key (adjmast_member_mid, adjmast_admyyyy, adjmast_admmm, adjmast_admscode,
                 adjmast_admkind, adjmast_admccode, adjmast_admsucode, addday, addgubn)
);
comment on column adjdetail.adjmast_admkind is '"0" payment to a supplier, "1" collection from a buyer';
comment on column adjdetail.addchk is '"0" complete, "1" not complete';
create index if not exists adjdetail_customer
    on adjdetail (adjmast_member_mid, adjmast_admkind, adjmast_admccode);
create index if not exists taxmast_customer on taxmast (member_mid, tmkind, tmccode);

-- Sites of the companies with the given business numbers, as the central database keeps them
-- (the receiving end of korvo_customer_sites).
create or replace function korvo_peer_company_sites(p_cnos text[])
returns table (eno varchar(15), sname varchar(40), scode varchar(10), scuse char(1))
language sql stable security definer set search_path = public, pg_temp as $$
    select e.eno, s.sname, s.scode, s.scuse
      from enter e join site s on s.member_mid = e.member_mid
     where e.eno = any (p_cnos)
$$;

-- Sites of the companies behind the session member's customers: for each customer whose
-- business number is a company's in the central database, that company's site rows. The member
-- is the session's (p_mid must name it, else nothing is answered) and the central database the
-- server's own setting (p_base is not used).
create or replace function korvo_customer_sites(p_base text, p_mid text)
returns table (ccode varchar(4), sname varchar(40), scode varchar(10), scuse char(1))
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_cnos text[];
    v_central text := korvo_central_address();
begin
    if korvo_mid() is null or p_mid is distinct from korvo_mid() or v_central = '' then
        return;
    end if;
    select array_agg(distinct c.cno) into v_cnos
      from customer c
     where c.member_mid = p_mid and coalesce(trim(c.cno), '') <> '';
    if v_cnos is null then
        return;
    end if;
    return query
        select c.ccode, b.sname, b.scode, b.scuse
          from customer c
          join json_to_recordset(korvo_link_json(
                   v_central, 'central',
                   format('select * from korvo_peer_company_sites(%L::text[])', v_cnos)))
               as b(eno varchar(15), sname varchar(40), scode varchar(10), scuse char(1))
            on b.eno = c.cno
         where c.member_mid = p_mid;
end $$;
