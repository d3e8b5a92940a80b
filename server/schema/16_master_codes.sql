-- Where a member's location, category or bank code is still used. The code windows refuse to
-- delete a code that rows of the member still name, and say where.
-- Loaded on every server; idempotent. Tables that a server does not hold (yet) are passed over.
set check_function_bodies = false;

-- The places that name a code of each kind: table, its member column, its code column, and the
-- place as users call it. Only the member's own documents count (received copies do not).
create or replace function korvo_code_places(p_kind text)
returns table (tab text, member_col text, code_col text, place text)
language sql immutable as $$
    select v.tab, v.member_col, v.code_col, v.place
      from (values
        ('bank',  1, 'customer',    'member_mid',              'cbank',   '거래처'),
        ('hcode', 1, 'meitemjaego', 'member_mid',              'hno',     '취급자재 기초재고'),
        ('item',  1, 'meitem',      'member_mid',              'meicode', '취급자재'),
        ('item',  2, 'estdetail',   'estmast_member_mid',      'edicode', '견적서'),
        ('item',  3, 'supdetail',   'supmast_site_member_mid', 'sdicode', '거래명세서'),
        ('item',  4, 'favdetail',   'favmast_member_mid',      'fdicode', '견적의뢰서'),
        ('item',  5, 'orddetail',   'ordmast_site_member_mid', 'odicode', '발주서'),
        ('item',  6, 'wardetail',   'warmast_site_member_mid', 'wdicode', '입고전표'),
        ('item',  7, 'givdetail',   'givmast_site_member_mid', 'gdicode', '반품출고전표'),
        ('item',  8, 'hindetail',   'hinmast_site_member_mid', 'hdicode', '반품입고전표'),
        ('item',  9, 'jundetail',   'junmast_site_member_mid', 'jdicode', '폐기전표'),
        ('item', 10, 'losdetail',   'losmast_site_member_mid', 'ldicode', '파손전표'),
        ('item', 11, 'taxdetail',   'taxmast_member_mid',      'tdicode', '세금계산서')
      ) as v(kind, ord, tab, member_col, code_col, place)
     where v.kind = p_kind
     order by v.ord
$$;

-- The first place where the member's code of that kind ("bank", "hcode", "item") is used, or
-- NULL when none. Runs with the caller's rights, so a member role sees only its own rows.
create or replace function korvo_code_usage(p_kind text, p_mid text, p_code text)
returns text
language plpgsql stable set search_path = public, pg_temp as $$
declare
    p record;
    v_used boolean;
begin
    for p in select * from korvo_code_places(p_kind) loop
        if to_regclass('public.' || p.tab) is null
           or not exists (select 1 from information_schema.columns c
                           where c.table_schema = 'public' and c.table_name = p.tab
                             and c.column_name in (p.member_col, p.code_col)
                          having count(*) = 2) then
            continue;
        end if;
        execute format('select exists (select 1 from %I where %I = $1 and %I = $2)',
                       p.tab, p.member_col, p.code_col)
           into v_used using p_mid, p_code;
        if v_used then
            return p.place;
        end if;
    end loop;
    return null;
end $$;
