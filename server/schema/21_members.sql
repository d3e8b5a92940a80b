-- Members and their users: what the users window and the administrator change ask of the
-- server. Password columns are read by no client; these functions answer for them.
-- Loaded on every server; idempotent.
set check_function_bodies = false;

-- The member a function acts for: the session's member when the session is a member's own role
-- (then p_mid must name that member), else (the maintenance login) the member named.
create or replace function korvo_acting_member(p_mid text) returns text
language plpgsql stable set search_path = public, pg_temp as $$
declare
    v_session text;
begin
    if to_regprocedure('korvo_mid()') is not null then
        execute 'select korvo_mid()' into v_session;
        if v_session is not null then
            if p_mid is distinct from v_session then
                raise exception '다른 회원의 자료입니다.' using errcode = '42501';
            end if;
            return v_session;
        end if;
    end if;
    if coalesce(p_mid, '') = '' then
        raise exception '회원이 지정되지 않았습니다.' using errcode = '42501';
    end if;
    return p_mid;
end $$;

-- The user ids of member p_mid that have a password.
create or replace function korvo_users_with_password(p_mid text)
returns setof text
language sql stable security definer set search_path = public, pg_temp as $$
    select u.puid from puser u
     where u.member_mid = korvo_acting_member(p_mid) and coalesce(u.pupw, '') <> ''
$$;

-- Sets the password of user p_puid of member p_mid (stored hashed by the table's trigger).
-- True when the user exists.
create or replace function korvo_user_password_set(p_mid text, p_puid text, p_pw text)
returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
begin
    if coalesce(p_pw, '') = '' then
        raise exception '비밀번호를 입력해 주세요' using errcode = '22023';
    end if;
    update puser set pupw = p_pw
     where member_mid = korvo_acting_member(p_mid) and puid = p_puid;
    return found;
end $$;

-- Whether a text can be a member or master id: 4 to 10 letters and digits.
create or replace function korvo_id_fits(p_id text) returns boolean
language sql immutable as $$
    select coalesce(p_id ~ '^[A-Za-z0-9]{4,10}$', false)
$$;

-- Changes the master id and password of member p_mid. The old id and password must be the
-- stored ones; the new id follows the sign-up's rule (4 to 10 letters and digits, upper case,
-- not the member id, not one of the member's user ids). Answers '' when changed, else what was
-- wrong: 'old' (old id or password), 'newid' (the new id breaks the rule), 'user' (a user has
-- that id), 'pw' (no new password).
create or replace function korvo_master_change(p_mid text, p_old_id text, p_old_pw text,
                                               p_new_id text, p_new_pw text)
returns text
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
    v_member member;
    v_new_id text := upper(btrim(coalesce(p_new_id, '')));
begin
    select * into v_member from member where mid = v_mid for update;
    if not found or upper(btrim(coalesce(p_old_id, ''))) <> coalesce(v_member.mmsid, '')
       or not (case when coalesce(v_member.mmspw, '') = '' then korvo_master_text(p_old_pw) = ''
                    else korvo_password_fits(korvo_master_text(p_old_pw), v_member.mmspw) end) then
        return 'old';
    end if;
    if not korvo_id_fits(v_new_id) or v_new_id = upper(v_mid) then
        return 'newid';
    end if;
    if exists (select 1 from puser where member_mid = v_mid and upper(puid) = v_new_id) then
        return 'user';
    end if;
    if btrim(coalesce(p_new_pw, '')) = '' then
        return 'pw';
    end if;
    update member set mmsid = v_new_id, mmspw = btrim(p_new_pw) where mid = v_mid;
    return '';
end $$;

-- Whether p_pw is the member password of member p_mid (exact text).
create or replace function korvo_member_password_fits(p_mid text, p_pw text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select korvo_password_fits(p_pw, m.mpw) from member m
                      where m.mid = korvo_acting_member(p_mid)), false)
$$;

-- Changes the member password of member p_mid when p_old is the stored one. Where members sign
-- in under roles of their own, the role's password changes with it (korvo_member_password_change).
-- True when changed.
create or replace function korvo_member_password_save(p_mid text, p_old text, p_new text)
returns boolean
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
    v_done boolean;
begin
    if coalesce(p_new, '') = '' then
        return false;
    end if;
    if to_regprocedure('korvo_member_password_change(text,text)') is not null
       and to_regprocedure('korvo_mid()') is not null then
        execute 'select korvo_mid() is not null' into v_done;
        if v_done then
            execute 'select korvo_member_password_change($1, $2)' into v_done using p_old, p_new;
            return v_done;
        end if;
    end if;
    if not korvo_member_password_fits(v_mid, p_old) then
        return false;
    end if;
    update member set mpw = p_new where mid = v_mid;
    return found;
end $$;

-- Whether a material seller other than p_except holds registration number p_eno in the central
-- database (this server's own enter rows, on the base server).
create or replace function korvo_peer_number_taken(p_eno text, p_except text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select exists (select 1 from enter e join member m on m.mid = e.member_mid
                    where m.mchk = '0' and e.eno = p_eno
                      and e.member_mid is distinct from p_except)
$$;

-- The same, asked from a member's server of the central database at p_base, for member p_mid
-- (whose own number does not count).
create or replace function korvo_number_taken(p_base text, p_mid text, p_eno text)
returns boolean
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_taken boolean;
begin
    select t.taken into v_taken
      from dblink(korvo_link(p_base),
                  format('select korvo_peer_number_taken(%L, %L)', p_eno,
                         korvo_acting_member(p_mid)))
           as t(taken boolean);
    return coalesce(v_taken, false);
end $$;

-- Takes a member's company record into the central database (the receiving end of
-- korvo_company_publish): the row as the member's server holds it, account columns left alone.
create or replace function korvo_peer_company_put(p_mid text, p_row jsonb) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_cols text;
    v_set text;
begin
    if not exists (select 1 from member where mid = p_mid) then
        raise exception 'korvo_peer_company_put: no member %', p_mid;
    end if;
    select string_agg(quote_ident(attname), ', ' order by attnum),
           string_agg(format('%1$I = excluded.%1$I', attname), ', ' order by attnum)
             filter (where attname not in ('member_mid', 'ecode'))
      into v_cols, v_set
      from pg_attribute
     where attrelid = 'enter'::regclass and attnum > 0 and not attisdropped
       and attname not in ('ehostid', 'ehostpw', 'elogo');
    execute format('insert into enter (%1$s) select %1$s from jsonb_populate_record(null::enter, $1) '
                   'on conflict (member_mid, ecode) do update set %2$s', v_cols, v_set)
      using p_row || jsonb_build_object('member_mid', p_mid, 'ecode', '00');
end $$;

-- Sends member p_mid's company record to the central database at p_base, so that partners find
-- the member by its registration number.
create or replace function korvo_company_publish(p_base text, p_mid text) returns void
language plpgsql volatile security definer set search_path = public, pg_temp as $$
declare
    v_mid text := korvo_acting_member(p_mid);
    v_row jsonb;
begin
    select to_jsonb(e) - 'ehostid' - 'ehostpw' - 'elogo' into v_row
      from enter e where e.member_mid = v_mid and e.ecode = '00';
    if v_row is null then
        return;
    end if;
    perform * from dblink(korvo_link(p_base),
                          format('select korvo_peer_company_put(%L, %L::jsonb)', v_mid, v_row))
             as t(done text);
end $$;

-- Code tables of the company record, read by the sign-up and the member details: company class,
-- sales area, field and tax office. The operator keeps their rows; a few are given to start.
create table if not exists cgroup (
    cgcode  varchar(2) primary key,
    cgname  varchar(40)
);
create table if not exists area (
    acode  varchar(2) primary key,
    aname  varchar(40)
);
create table if not exists ifield (
    ifcode  varchar(2) primary key,
    ifname  varchar(40)
);
create table if not exists taxno (
    tno1   varchar(10) primary key,
    tname  varchar(40)
);
insert into cgroup values ('01', '자재판매'), ('02', '건설'), ('03', '제조'), ('04', '기타')
    on conflict do nothing;
insert into area values ('01', '서울'), ('02', '경기'), ('03', '인천'), ('04', '강원'),
    ('05', '충청'), ('06', '전라'), ('07', '경상'), ('08', '제주')
    on conflict do nothing;
insert into ifield values ('01', '건축'), ('02', '토목'), ('03', '전기'), ('04', '설비'),
    ('05', '조경'), ('06', '기타')
    on conflict do nothing;
insert into taxno values ('101', '종로세무서'), ('104', '남대문세무서'), ('106', '용산세무서'),
    ('120', '강남세무서'), ('124', '수원세무서'), ('131', '인천세무서'), ('305', '대전세무서'),
    ('409', '광주세무서'), ('503', '대구세무서'), ('605', '부산세무서')
    on conflict do nothing;
