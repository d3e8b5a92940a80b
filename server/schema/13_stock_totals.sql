-- Daily movement totals per warehouse (sudtotal) and per customer (cudtotal). Each movement kind
-- kk has a quantity, an amount and a second quantity and amount: <prefix><kk>qty, kumk, nqty,
-- nkumk. Every total may be null; readers count null as 0. Idempotent.

create table if not exists sudtotal (
    sudtmid     varchar(10) not null,
    sudtdate    varchar(8) not null,
    sudtscode   varchar(10) not null,
    sudtsucode  varchar(10) not null,
    sudtstcode  varchar(12) not null,
    sudticode   varchar(3) not null,
    primary key (sudtmid, sudtdate, sudtscode, sudtsucode, sudtstcode, sudticode)
);
create index if not exists sudtotal_item on sudtotal (sudtmid, sudtstcode);

create table if not exists cudtotal (
    cudtmid     varchar(10) not null,
    cudtdate    varchar(8) not null,
    cudtscode   varchar(10) not null,
    cudtsucode  varchar(10) not null,
    cudtccode   varchar(4) not null,
    cudtstcode  varchar(12) not null,
    cudticode   varchar(3) not null,
    primary key (cudtmid, cudtdate, cudtscode, cudtsucode, cudtccode, cudtstcode, cudticode)
);
create index if not exists cudtotal_customer on cudtotal (cudtmid, cudtccode);
create index if not exists cudtotal_item on cudtotal (cudtmid, cudtstcode);

-- The total columns: kinds 04 to 24 per warehouse, 07 to 16 per customer. The names come from
-- the fixed ranges below only.
do $$
declare
    k integer;
    s text;
begin
    for k in 4..24 loop
        foreach s in array array['qty', 'kumk', 'nqty', 'nkumk'] loop
            execute format('alter table sudtotal add column if not exists %I numeric',
                           'sudt' || lpad(k::text, 2, '0') || s);
        end loop;
    end loop;
    for k in 7..16 loop
        foreach s in array array['qty', 'kumk', 'nqty', 'nkumk'] loop
            execute format('alter table cudtotal add column if not exists %I numeric',
                           'cudt' || lpad(k::text, 2, '0') || s);
        end loop;
    end loop;
end $$;

comment on column sudtotal.sudtsucode is 'Sub-contract code of the slip header, "##########" when none.';
comment on column cudtotal.cudtsucode is 'Sub-contract code of the slip header, "##########" when none.';
comment on column sudtotal.sudticode is 'Cost item of the slip line (empty when the line has none).';
comment on column cudtotal.cudticode is 'Cost item of the slip line (empty when the line has none).';
comment on column cudtotal.cudtccode is 'Customer code of the slip header (empty when the header has none).';

-- Opening and target stock per member, material, warehouse and location; the stock views add
-- the opening stock to the movements of the totals.
create table if not exists meitemjaego (
    member_mid  varchar(10) not null,
    scode       varchar(10) not null,
    stcode      varchar(12) not null,
    hno         varchar(10) not null,
    primary key (member_mid, stcode, scode, hno)
);
alter table meitemjaego
    add column if not exists jaego1  numeric,
    add column if not exists jaego2  numeric,
    add column if not exists jaego3  numeric,
    add column if not exists jaego4  numeric,
    add column if not exists jaego5  numeric;
comment on column meitemjaego.jaego1 is 'Opening stock (기초재고).';
comment on column meitemjaego.jaego2 is 'Target stock (적정재고).';
