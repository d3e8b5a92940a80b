-- Copying materials into the session member's handled materials: from the standard material
-- list (mainitem) and from the handled materials of a partner member, read on the partner's
-- server. Loaded on every server; idempotent.

-- Copies one material into the session member's handled materials unless the member has one
-- of that name, size and unit already (an empty or blank size or unit compares as empty). The
-- new row gets the member's next code (korvo_meitem_new_code), cost class "000", the standard
-- code p_macode and, when p_gcode is given (a standard material), its classification: megcode
-- = p_gcode and the four levels cut from it, all four empty when p_gcode is blank or starts
-- with "JO". Writers of the member's materials run one at a time (korvo_meitem_lock), so two
-- computers never add the same material twice. Returns the new code, or null when the material
-- was there. Runs with the caller's rights, in the caller's transaction.
create or replace function korvo_meitem_copy(p_name text, p_size text, p_unit text,
                                             p_macode text, p_gcode text)
returns text language plpgsql volatile set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_code text;
    v_levels boolean := coalesce(trim(p_gcode), '') <> '' and p_gcode not like 'JO%';
begin
    if v_mid is null then
        raise exception 'korvo_meitem_copy: no member signed in';
    end if;
    if coalesce(trim(p_name), '') = '' then
        raise exception 'a material needs a name';
    end if;
    perform korvo_meitem_lock(v_mid);
    if exists (select 1 from meitem
                where member_mid = v_mid and stname = p_name
                  and coalesce(trim(stsize), '') = coalesce(trim(p_size), '')
                  and coalesce(trim(stunit), '') = coalesce(trim(p_unit), '')) then
        return null;
    end if;
    v_code := korvo_meitem_new_code(v_mid);
    insert into meitem (member_mid, stitem_stcode, meicode, stname, stsize, stunit, macode,
                        megcode, megcode0, megcode1, megcode2, megcode3, megcode4)
    values (v_mid, v_code, '000', p_name, nullif(p_size, ''), nullif(p_unit, ''),
            nullif(p_macode, ''), nullif(p_gcode, ''), null,
            case when v_levels then nullif(substr(p_gcode, 1, 2), '') end,
            case when v_levels then nullif(substr(p_gcode, 3, 3), '') end,
            case when v_levels then nullif(substr(p_gcode, 6, 3), '') end,
            case when v_levels then nullif(substr(p_gcode, 9, 3), '') end);
    return v_code;
end $$;

-- Receiving end on a partner's server: the handled materials of member p_mid whose name holds
-- p_search (as typed; an empty text finds all), with only what a copy needs (name, size, unit,
-- standard code) and the eight prices only when the member opened its prices (member.mopen
-- "0"); ordered by name and size.
create or replace function korvo_peer_member_items(p_mid text, p_search text)
returns table (stname varchar(40), stsize varchar(30), stunit varchar(10), macode varchar(12),
               mesupr numeric, mepupr numeric, meupr1 numeric, meupr2 numeric, meupr3 numeric,
               meupr4 numeric, meupr5 numeric, meupr6 numeric)
language sql stable security definer set search_path = public, pg_temp as $$
    select m.stname, m.stsize, m.stunit, m.macode,
           case when o.open then m.mesupr end, case when o.open then m.mepupr end,
           case when o.open then m.meupr1 end, case when o.open then m.meupr2 end,
           case when o.open then m.meupr3 end, case when o.open then m.meupr4 end,
           case when o.open then m.meupr5 end, case when o.open then m.meupr6 end
      from meitem m
     cross join (select coalesce((select x.mopen = '0' from member x where x.mid = p_mid),
                                 false) as open) o
     where m.member_mid = p_mid
       and coalesce(m.stname, '') >= ' '
       and strpos(m.stname, coalesce(p_search, '')) > 0
     order by m.stname, m.stsize
$$;

-- The handled materials of the company behind the session member's customer p_ccode whose name
-- holds p_search, read on that company's server through its receiving end. Refused, each with
-- a code of its own, when the customer is not the member's (KR001), is no member of the
-- network (KR002) or its member has no server on record (KR003).
create or replace function korvo_partner_items(p_ccode text, p_search text)
returns table (stname varchar(40), stsize varchar(30), stunit varchar(10), macode varchar(12),
               mesupr numeric, mepupr numeric, meupr1 numeric, meupr2 numeric, meupr3 numeric,
               meupr4 numeric, meupr5 numeric, meupr6 numeric)
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_mid();
    v_partner text;
    v_address text;
begin
    if v_mid is null then
        raise exception 'korvo_partner_items: no member signed in';
    end if;
    if not exists (select 1 from customer c where c.member_mid = v_mid and c.ccode = p_ccode) then
        raise exception 'customer % is not one of the member''s', p_ccode using errcode = 'KR001';
    end if;
    v_partner := korvo_cust_member(p_ccode);
    if v_partner = '' then
        raise exception 'customer % is no member of the network', p_ccode using errcode = 'KR002';
    end if;
    v_address := korvo_server_address(korvo_member_server(v_partner));
    if v_address = '' then
        raise exception 'member % has no server on record', v_partner using errcode = 'KR003';
    end if;
    return query
    select * from json_to_recordset(korvo_link_json(
                      v_address, 'partner',
                      format('select * from korvo_peer_member_items(%L, %L)', v_partner,
                             coalesce(p_search, ''))))
           as t(stname varchar(40), stsize varchar(30), stunit varchar(10), macode varchar(12),
                mesupr numeric, mepupr numeric, meupr1 numeric, meupr2 numeric, meupr3 numeric,
                meupr4 numeric, meupr5 numeric, meupr6 numeric);
end $$;
