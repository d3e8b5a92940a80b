-- Sign-in on the server side: passwords are kept as salted hashes (pgcrypto crypt, blowfish) and
-- checked here, so that no client ever reads a stored password back.
--   member.mpw    member password, letter case significant
--   member.mmspw  master password, compared without case and after trimming: the hash is taken of
--                 the upper-cased, trimmed text, and so is the typed text when it is checked
--   puser.pupw    user password, letter case significant
-- Triggers hash whatever a window writes into these columns, so sign-up, the users window and the
-- administrator change keep writing plain values and still store hashes.
-- Loaded on every server; every statement is idempotent. The tables may come later in a fresh
-- database, so function bodies are checked when they run.
set check_function_bodies = false;

-- A stored value that already is a blowfish hash (passwords themselves are at most 10 characters).
create or replace function korvo_is_password_hash(p text) returns boolean
language sql immutable as $$
    select coalesce(p ~ '^\$2[abxy]\$[0-9]{2}\$[./A-Za-z0-9]{53}$', false)
$$;

-- Text of the master password as it is compared: upper case, without blanks and control
-- characters at either end.
create or replace function korvo_master_text(p text) returns text
language sql immutable as $$
    select upper(btrim(coalesce(p, ''), E' \t\r\n\f\v'))
$$;

-- Hash of a password; NULL stays NULL, a hash stays as it is.
create or replace function korvo_hash_password(p text) returns text
language sql volatile set search_path = public, pg_temp as $$
    select case
        when p is null then null
        when korvo_is_password_hash(p) then p
        else crypt(p, gen_salt('bf', 6))
    end
$$;

create or replace function korvo_hash_master_password(p text) returns text
language sql volatile set search_path = public, pg_temp as $$
    select case
        when p is null then null
        when korvo_is_password_hash(p) then p
        else crypt(korvo_master_text(p), gen_salt('bf', 6))
    end
$$;

-- Whether a typed text fits a stored hash. An empty or missing stored password accepts only an
-- empty typed text; a stored value that is not a hash accepts nothing.
create or replace function korvo_password_fits(p_typed text, p_stored text) returns boolean
language sql stable set search_path = public, pg_temp as $$
    select case
        when coalesce(p_stored, '') = '' then coalesce(p_typed, '') = ''
        when not korvo_is_password_hash(p_stored) then false
        else crypt(coalesce(p_typed, ''), p_stored) = p_stored
    end
$$;

-- Member password check on the member's own server (exact text).
create or replace function korvo_member_password_ok(p_mid text, p_pw text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select korvo_password_fits(p_pw, m.mpw) from member m where m.mid = p_mid),
                    false)
$$;

-- User password check (exact text).
create or replace function korvo_user_password_ok(p_mid text, p_puid text, p_pw text)
returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select korvo_password_fits(p_pw, u.pupw) from puser u
                      where u.member_mid = p_mid and u.puid = p_puid), false)
$$;

-- Master password check: without regard to case, after trimming.
create or replace function korvo_master_password_ok(p_mid text, p_pw text) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select coalesce((select case
                                when coalesce(m.mmspw, '') = '' then korvo_master_text(p_pw) = ''
                                else korvo_password_fits(korvo_master_text(p_pw), m.mmspw)
                            end
                       from member m where m.mid = p_mid), false)
$$;

create or replace function korvo_member_hash_trigger() returns trigger
language plpgsql set search_path = public, pg_temp as $$
begin
    if tg_op = 'INSERT' or new.mpw is distinct from old.mpw then
        new.mpw := korvo_hash_password(new.mpw);
    end if;
    if tg_op = 'INSERT' or new.mmspw is distinct from old.mmspw then
        new.mmspw := korvo_hash_master_password(new.mmspw);
    end if;
    return new;
end $$;

create or replace function korvo_puser_hash_trigger() returns trigger
language plpgsql set search_path = public, pg_temp as $$
begin
    if tg_op = 'INSERT' or new.pupw is distinct from old.pupw then
        new.pupw := korvo_hash_password(new.pupw);
    end if;
    return new;
end $$;

-- The password columns must hold a hash (60 characters); widen them where the table keeps the
-- width of a typed password, and hash any value that was stored in the clear before.
do $$
declare
    c record;
begin
    for c in select * from (values ('member', 'mpw'), ('member', 'mmspw'), ('puser', 'pupw'))
                               as t(tab, col)
    loop
        if exists (select 1 from information_schema.columns
                    where table_schema = 'public' and table_name = c.tab and column_name = c.col
                      and character_maximum_length is not null
                      and character_maximum_length < 60) then
            execute format('alter table %I alter column %I type varchar(60)', c.tab, c.col);
        end if;
    end loop;

    if to_regclass('public.member') is not null then
        drop trigger if exists korvo_member_hash on member;
        create trigger korvo_member_hash before insert or update on member
            for each row execute function korvo_member_hash_trigger();
        update member set mpw = korvo_hash_password(mpw)
         where mpw is not null and not korvo_is_password_hash(mpw);
        update member set mmspw = korvo_hash_master_password(mmspw)
         where mmspw is not null and not korvo_is_password_hash(mmspw);
    end if;
    if to_regclass('public.puser') is not null then
        drop trigger if exists korvo_puser_hash on puser;
        create trigger korvo_puser_hash before insert or update on puser
            for each row execute function korvo_puser_hash_trigger();
        update puser set pupw = korvo_hash_password(pupw)
         where pupw is not null and not korvo_is_password_hash(pupw);
    end if;
end $$;

revoke all on function korvo_member_password_ok(text, text) from public;
revoke all on function korvo_user_password_ok(text, text, text) from public;
revoke all on function korvo_master_password_ok(text, text) from public;
grant execute on function korvo_member_password_ok(text, text) to ubo;
grant execute on function korvo_user_password_ok(text, text, text) to ubo;
grant execute on function korvo_master_password_ok(text, text) to ubo;
