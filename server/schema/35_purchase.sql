-- Tables the purchase windows read besides the slips: the approval entries of a document.
-- Idempotent: loaded into every server's template database.

-- One row per approver of a document; the goods-receipt window reads them before a receipt is
-- deleted and removes them with it.
create table if not exists signlist (
    member_mid  varchar(10) not null,
    sltype      varchar(3) not null,
    slscode     varchar(10) not null,
    sldate      char(8) not null,
    slno        varchar(4) not null,
    sluser      varchar(10) not null,
    primary key (member_mid, sltype, slscode, sldate, slno, sluser)
);
alter table signlist
    add column if not exists slsign  varchar(1);
comment on column signlist.sltype is '"C" followed by the slip kind of the document ("C13" goods receipt)';
comment on column signlist.slsign is 'Null until the approver signed; set once signed';
