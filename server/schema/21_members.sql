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
