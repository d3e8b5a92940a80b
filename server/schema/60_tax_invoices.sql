-- Tax invoices of both sides: the remaining columns of the headers and lines, the discarded
-- copies and the one numbering routine of every writer of taxmast. Idempotent.

alter table taxmast
    add column if not exists tmsucode    varchar(10),
    add column if not exists tmhdate     char(8),
    add column if not exists tmkun       numeric,
    add column if not exists tmho        numeric,
    add column if not exists tmino       numeric,
    add column if not exists tmnum       numeric,
    add column if not exists tmgubn      char(1),
    add column if not exists tmckumk     numeric,
    add column if not exists tmskumk     numeric,
    add column if not exists tmnkumk     numeric,
    add column if not exists tmakumk     numeric,
    add column if not exists tmremark    text,
    add column if not exists tmcscode    varchar(10),
    add column if not exists tmrefer1    varchar(255),
    add column if not exists tmhp        varchar(13),
    add column if not exists tmmail      varchar(40),
    add column if not exists tmcman      varchar(20),
    add column if not exists tmchp       varchar(13),
    add column if not exists tmcmail     varchar(40),
    add column if not exists tmtavnetno  numeric,
    add column if not exists tmtaxbill   char(1);

alter table taxdetail
    add column if not exists tddate   char(8),
    add column if not exists tdname   varchar(40),
    add column if not exists tdsize   varchar(30),
    add column if not exists tdvat    numeric,
    add column if not exists tdtkumk  numeric,
    add column if not exists tdhkumk  numeric,
    add column if not exists tdnkumk  numeric,
    add column if not exists tdgubn   char(1);

create index if not exists taxmast_day on taxmast (member_mid, tmkind, tmdate);

-- Discarded invoices: the header as it was, less tmremark and tmtavnetno, under its key plus
-- the discard sequence tmno1; tmdatej is the day of the discard.
create table if not exists taxmastj (
    member_mid  varchar(10) not null,
    tmscode     varchar(10) not null,
    tmdate      char(8) not null,
    tmno        varchar(4) not null,
    tmkind      char(1) not null,
    tmno1       numeric not null,
    tmsucode    varchar(10),
    tmccode     varchar(4),
    tmman       varchar(20),
    tmhdate     char(8),
    tmkun       numeric,
    tmho        numeric,
    tmino       numeric,
    tmnum       numeric,
    tmgubn      char(1),
    tmkumk      numeric,
    tmvat       numeric,
    tmtkumk     numeric,
    tmckumk     numeric,
    tmskumk     numeric,
    tmnkumk     numeric,
    tmakumk     numeric,
    tmchk       char(1),
    tmcmid      varchar(10),
    tmcscode    varchar(10),
    tmcchk      char(1),
    tmrefer1    varchar(255),
    tmhp        varchar(13),
    tmmail      varchar(40),
    tmcman      varchar(20),
    tmchp       varchar(13),
    tmcmail     varchar(40),
    tmtaxbill   char(1),
    tmdatej     char(8),
    primary key (member_mid, tmscode, tmdate, tmno, tmkind, tmno1)
);

-- The lines of a discarded invoice, under the header's key, line number and discard sequence.
create table if not exists taxdetailj (
    taxmast_member_mid  varchar(10) not null,
    taxmast_tmscode     varchar(10) not null,
    taxmast_tmdate      char(8) not null,
    taxmast_tmno        varchar(4) not null,
    taxmast_tmkind      char(1) not null,
    tdsno               numeric not null,
    tdsno1              numeric not null,
    tdseq               numeric,
    tddate              char(8),
    tdname              varchar(40),
    tdsize              varchar(30),
    tdqty               numeric,
    tdupr               numeric,
    tdkumk              numeric,
    tdvat               numeric,
    tdtkumk             numeric,
    tdhkumk             numeric,
    tdnkumk             numeric,
    tdgubn              char(1),
    tdremark            varchar(40),
    stitem_stcode       varchar(12),
    tdicode             varchar(3),
    tdchk               char(1),
    primary key (taxmast_member_mid, taxmast_tmscode, taxmast_tmdate, taxmast_tmno,
                 taxmast_tmkind, tdsno1, tdsno)
);

comment on column taxmast.tmgubn is 'taxation: 0 taxed (10 %), 1 exempt, 2 made from statements or receipts';
comment on column taxmast.tmchk is 'the word of "이 금액을 ... 합니다.": 0 청구 (claim), 1 영수 (receipt)';
comment on column taxmast.tmtaxbill is 'electronic tax invoice: 1 ticked, a blank not ticked';
comment on column taxmastj.tmno1 is 'discard sequence: 1 for the first discarded copy of an invoice key, one more for each further copy';
comment on column taxmastj.tmdatej is 'day of the discard, yyyymmdd';
comment on column taxdetail.tdgubn is 'payment kind: sales 5 외상매출금, 6 수금, 7 선급금; purchase 1 지급, 2 선급금, 3 외상매입금, 4 유보금';
comment on column taxdetailj.tdsno1 is 'the discard sequence of the header (taxmastj.tmno1)';

-- The number a new invoice of the session's member would get now: the day's highest stored
-- number of that warehouse and side plus one, four digits ("0001" on an empty day). A number
-- freed by deleting the last invoice comes back.
create or replace function korvo_tax_peek_no(p_scode text, p_date text, p_kind text)
returns text language sql stable as $$
    select lpad((coalesce(max(tmno::integer), 0) + 1)::text, 4, '0')
      from taxmast
     where member_mid = korvo_mid() and tmscode = p_scode and tmdate = p_date::bpchar
       and tmkind = p_kind and tmno ~ '^[0-9]{1,4}$'
$$;

-- The lock of the session member's invoice numbers of warehouse p_scode, day p_date and side
-- p_kind, until the transaction ends.
create or replace function korvo_tax_lock(p_scode text, p_date text, p_kind text) returns void
language sql volatile security definer set search_path = public, pg_temp as $$
    select korvo_lock_member('taxmast', korvo_mid(), concat_ws('/', p_scode, p_date, p_kind))
$$;

-- Adds one invoice header of the session's member under the next number of its day,
-- warehouse and side (korvo_tax_peek_no), drawn and inserted in one statement: the draw holds a
-- transaction lock on that day, warehouse and side, so two sessions never draw the same number.
-- p_row holds the other columns by name (taxmast's column names; the key columns in it are
-- ignored). Answers the number. Every writer of taxmast adds its invoices through it.
create or replace function korvo_tax_insert(p_scode text, p_date text, p_kind text, p_row jsonb)
returns text language plpgsql volatile as $$
declare
    v_mid text := korvo_mid();
    v_no text;
    v_row taxmast;
begin
    if v_mid is null then
        raise exception 'no member session' using errcode = '42501';
    end if;
    if coalesce(p_kind, '') not in ('0', '1') or coalesce(trim(p_scode), '') = ''
       or p_date !~ '^[0-9]{8}$' then
        raise exception 'invalid tax invoice key (%, %, %)', p_scode, p_date, p_kind
            using errcode = '22023';
    end if;
    perform korvo_tax_lock(p_scode, p_date, p_kind);
    v_no := korvo_tax_peek_no(p_scode, p_date, p_kind);
    v_row := jsonb_populate_record(null::taxmast, coalesce(p_row, '{}'::jsonb));
    v_row.member_mid := v_mid;
    v_row.tmscode := p_scode;
    v_row.tmdate := p_date;
    v_row.tmno := v_no;
    v_row.tmkind := p_kind;
    insert into taxmast select (v_row).*;
    return v_no;
end $$;

-- A document's amounts as it is printed and sent: supply and tax each rounded to the won, halves
-- away from zero, and the total their sum (null counts as 0). Every list, footer and balance
-- that counts invoices sums these per invoice, so that they agree with each other and with the
-- print; the client's wholeWon (app/core) is the same rule, and a test holds the two together.
-- Declared as a table of one row so that the planner inlines it where a statement joins it
-- (cross join lateral korvo_whole_won(m.tmkumk, m.tmvat) w): no call per row.
drop function if exists korvo_whole_won(numeric, numeric);
create or replace function korvo_whole_won(p_supply numeric, p_tax numeric)
returns table (supply numeric, tax numeric, total numeric)
language sql immutable as $$
    select round(coalesce(p_supply, 0)), round(coalesce(p_tax, 0)),
           round(coalesce(p_supply, 0)) + round(coalesce(p_tax, 0))
$$;
