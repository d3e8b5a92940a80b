-- Customers: where a customer is still used, and the company record of a member company of the
-- network that a member adds as a customer. Loaded on every server; idempotent. Tables that a
-- server does not hold (yet) are passed over.
set check_function_bodies = false;

-- The places that name a customer: label shown to the user, table, member column, customer
-- column, in the order the labels are listed.
create or replace function korvo_customer_places()
returns table (ord integer, label text, tab text, member_col text, code_col text)
language sql immutable as $$
    select * from (values
        ( 1, '견적',         'estmast',     'member_mid',          'emccode'),
        ( 2, '발주',         'ordmast',     'site_member_mid',     'omccode'),
        ( 3, '거래명세서',   'supmast',     'site_member_mid',     'smccode'),
        ( 4, '입고',         'warmast',     'site_member_mid',     'wmccode'),
        ( 5, '반입',         'hinmast',     'site_member_mid',     'hmccode'),
        ( 6, '견적의뢰',     'assest',      'aefmid',              'aeccode'),
        ( 7, '반출',         'givmast',     'site_member_mid',     'gmccode'),
        ( 8, '거래처단가',   'custupr',     'customer_member_mid', 'customer_ccode'),
        ( 9, '세금계산서',   'taxmast',     'member_mid',          'tmccode'),
        (10, '결제',         'adjdetail',   'adjmast_member_mid',  'adjmast_admccode'),
        (11, '거래명세서이력', 'sup2mast',  'site_member_mid',     'smccode'),
        (12, '발주이력',     'ord2history', 'site_member_mid',     'omccode')
    ) as v(ord, label, tab, member_col, code_col)
$$;

-- The labels of the places where customer p_ccode of member p_mid is used, in the order above;
-- no rows when it is used nowhere. Runs with the caller's rights, so a member role sees only
-- its own rows.
create or replace function korvo_customer_usage(p_mid text, p_ccode text)
returns setof text
language plpgsql stable set search_path = public, pg_temp as $$
declare
    p record;
    v_used boolean;
begin
    for p in select * from korvo_customer_places() order by ord loop
        if to_regclass('public.' || p.tab) is null
           or not exists (select 1 from information_schema.columns c
                           where c.table_schema = 'public' and c.table_name = p.tab
                             and c.column_name in (p.member_col, p.code_col)
                          having count(*) = 2) then
            continue;
        end if;
        execute format('select exists (select 1 from %I where %I = $1 and %I = $2)',
                       p.tab, p.member_col, p.code_col)
           into v_used using p_mid, p_ccode;
        if v_used then
            return next p.label;
        end if;
    end loop;
end $$;

-- The company record of the member company of kind p_mchk ("0" seller, "1" construction
-- company) whose registration number is p_eno, as the central database holds it (the receiving
-- end of korvo_customer_company). No password, key or account column leaves the server.
create or replace function korvo_peer_company_record(p_mchk text, p_eno text)
returns table (egubn char(1), eowner varchar(20), eman varchar(20), ezipcode varchar(7),
               eaddr1 varchar(60), eaddr2 varchar(40), ddd_ddno varchar(4), etel varchar(10),
               ddd_ddno_efax varchar(4), efax varchar(10), estatus varchar(40),
               eitem varchar(20), eemail varchar(40), eurl varchar(50), eremark varchar(40),
               ddd_ddno_ectel varchar(4), ectel varchar(10), etemail varchar(40),
               etman varchar(20), ethp varchar(13), esmshp varchar(13))
language sql stable security definer set search_path = public, pg_temp as $$
    select e.egubn, e.eowner, e.eman, e.ezipcode, e.eaddr1, e.eaddr2, e.ddd_ddno, e.etel,
           e.ddd_ddno_efax, e.efax, e.estatus, e.eitem, e.eemail, e.eurl, e.eremark,
           e.ddd_ddno_ectel, e.ectel, e.etemail, e.etman, e.ethp, e.esmshp
      from enter e join member m on m.mid = e.member_mid
     where m.mchk = p_mchk and e.eno = p_eno
     order by e.member_mid, e.ecode
     limit 1
$$;

-- The same, asked from a member's server of the central database at p_base (a server of the
-- network: korvo_link refuses any other address).
create or replace function korvo_customer_company(p_base text, p_mchk text, p_eno text)
returns table (egubn char(1), eowner varchar(20), eman varchar(20), ezipcode varchar(7),
               eaddr1 varchar(60), eaddr2 varchar(40), ddd_ddno varchar(4), etel varchar(10),
               ddd_ddno_efax varchar(4), efax varchar(10), estatus varchar(40),
               eitem varchar(20), eemail varchar(40), eurl varchar(50), eremark varchar(40),
               ddd_ddno_ectel varchar(4), ectel varchar(10), etemail varchar(40),
               etman varchar(20), ethp varchar(13), esmshp varchar(13))
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
begin
    if coalesce(trim(p_eno), '') = '' or coalesce(trim(p_mchk), '') = '' then
        return;
    end if;
    return query
        select * from json_to_recordset(korvo_link_json(
                          p_base, 'central',
                          format('select * from korvo_peer_company_record(%L, %L)', p_mchk, p_eno)))
            as b(egubn char(1), eowner varchar(20), eman varchar(20), ezipcode varchar(7),
                 eaddr1 varchar(60), eaddr2 varchar(40), ddd_ddno varchar(4), etel varchar(10),
                 ddd_ddno_efax varchar(4), efax varchar(10), estatus varchar(40),
                 eitem varchar(20), eemail varchar(40), eurl varchar(50), eremark varchar(40),
                 ddd_ddno_ectel varchar(4), ectel varchar(10), etemail varchar(40),
                 etman varchar(20), ethp varchar(13), esmshp varchar(13));
end $$;
