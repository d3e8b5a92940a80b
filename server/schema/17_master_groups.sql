-- Area codes, the material classification and the members' declared classes.
-- Loaded on every server; idempotent. The central database (base server) holds levels 1 to 3
-- and the declarations; a member's own database holds levels 1 to 4 for its materials.
set check_function_bodies = false;

-- Telephone area codes (read only).
create table if not exists ddd (
    ddno    varchar(4) primary key,
    ddname  varchar(20)
);
insert into ddd (ddno, ddname) values
    ('02', '서울'), ('031', '경기'), ('032', '인천'), ('033', '강원'), ('041', '충남'),
    ('042', '대전'), ('043', '충북'), ('044', '세종'), ('051', '부산'), ('052', '울산'),
    ('053', '대구'), ('054', '경북'), ('055', '경남'), ('061', '전남'), ('062', '광주'),
    ('063', '전북'), ('064', '제주')
on conflict (ddno) do nothing;

-- The classification of construction materials, four levels (read only for clients).
create table if not exists group1 (
    gcode1  varchar(2) primary key,
    gname1  varchar(100)
);
create table if not exists group2 (
    group1_gcode1  varchar(2) not null,
    gcode2         varchar(3) not null,
    gname2         varchar(100),
    primary key (group1_gcode1, gcode2)
);
create table if not exists group3 (
    group2_group1_gcode1  varchar(2) not null,
    group2_gcode2         varchar(3) not null,
    gcode3                varchar(3) not null,
    gname3                varchar(100),
    primary key (group2_group1_gcode1, group2_gcode2, gcode3)
);
create table if not exists group4 (
    group3_group2_group1_gcode1  varchar(2) not null,
    group3_group2_gcode2         varchar(3) not null,
    group3_gcode3                varchar(3) not null,
    gcode4                       varchar(3) not null,
    gname4                       varchar(100),
    primary key (group3_group2_group1_gcode1, group3_group2_gcode2, group3_gcode3, gcode4)
);

-- The level-3 classes a member deals in (central database); builders find suppliers by them.
create table if not exists membergroup (
    member_mid  varchar(10) not null,
    gcode0      varchar(2) not null default '00',
    gcode1      varchar(2) not null,
    gcode2      varchar(3) not null,
    gcode3      varchar(3) not null,
    remark      varchar(100),
    primary key (member_mid, gcode0, gcode1, gcode2, gcode3)
);
comment on column membergroup.gcode0 is '"00" for every class a member declares itself';

-- The member of the session, for the functions below; refused for any other login.
create or replace function korvo_membergroup_member() returns text
language plpgsql stable set search_path = public, pg_temp as $$
begin
    if korvo_mid() is null then
        raise exception '회원으로 접속한 세션이 아닙니다.' using errcode = '42501';
    end if;
    return korvo_mid();
end $$;

-- Declares a level-3 class for the session's member. True when it was added, false when the
-- member had declared it already. A class the classification does not hold is refused.
create or replace function korvo_membergroup_add(p_gcode1 text, p_gcode2 text, p_gcode3 text)
returns boolean
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_membergroup_member();
begin
    if not exists (select 1 from group3
                    where group2_group1_gcode1 = p_gcode1 and group2_gcode2 = p_gcode2
                      and gcode3 = p_gcode3) then
        raise exception '없는 분류입니다: %-%-%', p_gcode1, p_gcode2, p_gcode3
            using errcode = '23503';
    end if;
    insert into membergroup (member_mid, gcode0, gcode1, gcode2, gcode3)
    values (v_mid, '00', p_gcode1, p_gcode2, p_gcode3)
    on conflict do nothing;
    return found;
end $$;

-- Removes one declared class of the session's member (also one whose codes the classification
-- no longer holds). True when a row was deleted.
create or replace function korvo_membergroup_delete(p_gcode0 text, p_gcode1 text, p_gcode2 text,
                                                    p_gcode3 text)
returns boolean
language plpgsql security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_membergroup_member();
begin
    delete from membergroup
     where member_mid = v_mid and gcode0 = p_gcode0 and gcode1 = p_gcode1
       and gcode2 = p_gcode2 and gcode3 = p_gcode3;
    return found;
end $$;
