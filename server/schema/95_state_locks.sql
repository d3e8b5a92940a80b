-- A sent or confirmed document is locked by the server, whatever client writes it: a partner
-- holds a copy of it (or confirmed it), so its lines, its header totals and its key stay as sent,
-- and it is not deleted. Only its state moves: the send, its restore when the copy failed, a
-- send again, the partner's confirmation (a confirmed document moves no more).
--   orders, estimates ("1", "5" sent; "0", "6" confirmed), tax invoices ("1" sent, "0"
--   confirmed; tmcchk): nothing of the lines, totals or key changes.
--   statements: confirmed ("0", "6") as above; sent ("1", "5") likewise, but while a history row
--   of it exists (sup2mast: "수정" copied it there to be sent again) its lines' quantity, price,
--   amount, remark and maker change, and so do the header totals; lines are not added or
--   deleted.
--   requests for quotation: sent once a recipient row is sent, answered or deleted by the
--   recipient (assest.aechk "1", "0", "2"); the header keeps everything but its title, and the
--   lines as above.
-- A sent tax invoice is not deleted but discarded: its copy into taxmastj/taxdetailj and its
-- delete in one unit (the copy made by this transaction lets the delete through).
-- Every line keeps its carried-on flag free (a later document made from it sets it), and its
-- material code (the material merge renames a material on every line naming it).
-- A refused change raises KV012 with the user's text naming the document and its state.
-- A line written locks its header row (for no key update) while it reads the state, so a send
-- (which updates the header) and a line change of one document run one after the other: a
-- line change after the send sees the sent state, a send after it copies the changed line.
-- Not held: the maintenance login and superusers (operators' repairs, fixtures and demo data
-- written step by step), and the peer login, which writes the partner copies as they were sent
-- and the confirmations' states. The triggers' own condition passes those logins over without
-- calling the trigger (the demo's load writes thousands of lines); other superusers are found
-- inside. Idempotent.

create or replace function korvo_state_lock_exempt() returns boolean
language sql stable security definer set search_path = pg_catalog, pg_temp as $$
    select session_user in ('ubo', 'korvo_peer')
           or coalesce((select r.rolsuper from pg_roles r where r.rolname = session_user), false)
$$;
revoke all on function korvo_state_lock_exempt() from public;

-- The refusal: p_word the document's name, p_lock its lock ("sent", "confirmed", "modify"),
-- p_what the change ("change", "delete", "add", "state").
create or replace function korvo_state_lock_refuse(p_word text, p_lock text, p_what text,
                                                   p_doc text)
returns void language plpgsql volatile as $$
declare
    v_state text := case p_lock when 'confirmed' then '거래처가 확인한 ' else '발송된 ' end;
    v_text text;
begin
    v_text := case
        when p_lock = 'modify' and p_what = 'change' then
            '수정 중인 발송된 ' || p_word || '는 품목의 수량, 단가, 비고, 제조사만 고칠 수 있습니다.'
        when p_lock = 'modify' and p_what = 'add' then
            '수정 중인 발송된 ' || p_word || '에는 품목을 추가할 수 없습니다.'
        when p_lock = 'modify' and p_what = 'delete' then
            '발송된 ' || p_word || '의 품목이나 전표는 삭제할 수 없습니다.'
        when p_what = 'delete' then v_state || p_word || '는 삭제할 수 없습니다.'
        when p_what = 'add' then v_state || p_word || '에는 품목을 추가할 수 없습니다.'
        when p_what = 'state' then v_state || p_word || '의 상태는 바꿀 수 없습니다.'
        when p_lock = 'sent' and p_word = '거래명세서' then
            '발송된 거래명세서는 고칠 수 없습니다. 수정을 누른 뒤 고치십시오.'
        else v_state || p_word || '는 고칠 수 없습니다.' end;
    raise exception '%', v_text using errcode = 'KV012', detail = p_doc;
end $$;

-- The document kinds: header and line tables, the header's key columns (the lines name them
-- with the header table's name before), the state column (none: a request for quotation, whose
-- recipients hold it), the totals, the line's carried-on flag and material code columns, the
-- columns a statement under modification changes, the header columns a locked document may still
-- change besides its state: its marks ("...chk") and what the sender writes there for itself
-- after the send (the e-invoice number, an order's request link), as the network's check
-- (korvo_xfer_check_rows) leaves them out; every other header column is the copy's too.
create table if not exists korvo_state_lock_kind (
    kind         text primary key,
    word         text not null,
    head         text not null,
    lines        text not null,
    keys         text[] not null,
    state_col    text,
    totals       text[] not null,
    free_line    text[] not null,
    modify_line  text[] not null,
    free_head    text[]
);
delete from korvo_state_lock_kind;
insert into korvo_state_lock_kind values
    ('ord', '발주서', 'ordmast', 'orddetail', '{site_member_mid,site_scode,omdate,omno}', 'omchk',
     '{omkumk,omvat,omtkumk}', '{odchk,stitem_stcode,odicode}', '{}', null),
    ('sup', '거래명세서', 'supmast', 'supdetail', '{site_member_mid,site_scode,smdate,smno}',
     'smchk', '{smkumk,smvat,smtkumk}', '{sdchk,stitem_stcode,sdicode}',
     '{sdqty,sdupr,sdkumk,sdremark,sdbrand}', null),
    ('est', '견적서', 'estmast', 'estdetail', '{member_mid,emdate,emno}', 'emchk',
     '{emkumk,emvat,emtkumk}', '{edchk,stitem_stcode,edicode}', '{}', null),
    ('tax', '세금계산서', 'taxmast', 'taxdetail', '{member_mid,tmscode,tmdate,tmno,tmkind}',
     'tmcchk', '{tmkumk,tmvat,tmtkumk}', '{tdchk,stitem_stcode,tdicode}', '{}', null),
    ('fav', '견적의뢰서', 'favmast', 'favdetail', '{member_mid,fmscode,fmdate,fmno}', null, '{}',
     '{fdchk,stitem_stcode,fdicode}', '{}', '{fmtitle,basecode,fmchk}');
update korvo_state_lock_kind k
   set free_head = (select array_agg(a.attname::text order by a.attnum)
                      from pg_attribute a
                     where a.attrelid = k.head::regclass and a.attnum > 0 and not a.attisdropped
                       and (a.attname like '%chk' or a.attname in ('tmtavnetno', 'basecode')))
 where k.free_head is null;

-- The lock of a header row (as JSON) of a kind: null (free), 'sent', 'confirmed' or, for a sent
-- statement with a history row, 'modify'.
create or replace function korvo_state_lock_of(p_kind text, p_head jsonb) returns text
language plpgsql stable security definer set search_path = public, pg_temp as $$
declare
    v_state text;
begin
    if p_kind = 'fav' then
        return case when exists (select 1 from assest a
                                  where a.aefmid = p_head ->> 'member_mid'
                                    and a.aescode = p_head ->> 'fmscode'
                                    and a.aedate = (p_head ->> 'fmdate')::bpchar
                                    and a.aeno = p_head ->> 'fmno'
                                    and a.aechk in ('1', '0', '2'))
                    then 'sent' end;
    end if;
    v_state := coalesce(p_head ->> (select state_col from korvo_state_lock_kind
                                     where kind = p_kind), '');
    if p_kind = 'tax' then
        return case v_state when '1' then 'sent' when '0' then 'confirmed' end;
    end if;
    if v_state in ('0', '6') then
        return 'confirmed';
    end if;
    if v_state not in ('1', '5') then
        return null;
    end if;
    if p_kind = 'sup' and exists (select 1 from sup2mast s
                                   where s.site_member_mid = p_head ->> 'site_member_mid'
                                     and s.site_scode = p_head ->> 'site_scode'
                                     and s.smdate = (p_head ->> 'smdate')::bpchar
                                     and s.smno = p_head ->> 'smno'
                                     and s.smsucode = p_head ->> 'smsucode') then
        return 'modify';
    end if;
    return 'sent';
end $$;
revoke all on function korvo_state_lock_of(text, jsonb) from public;

-- Whether the document is being discarded by this transaction: a sent tax invoice whose copy
-- this transaction wrote into taxmastj.
create or replace function korvo_state_lock_discarded(p_kind text, p_head jsonb) returns boolean
language sql stable security definer set search_path = public, pg_temp as $$
    select p_kind = 'tax'
           and exists (select 1 from taxmastj j
                        where j.member_mid = p_head ->> 'member_mid'
                          and j.tmscode = p_head ->> 'tmscode'
                          and j.tmdate = (p_head ->> 'tmdate')::bpchar
                          and j.tmno = p_head ->> 'tmno'
                          and j.tmkind = (p_head ->> 'tmkind')::bpchar
                          and j.xmin = pg_current_xact_id()::xid)
$$;
revoke all on function korvo_state_lock_discarded(text, jsonb) from public;

-- Generates per kind the header's and the lines' triggers.
do $gen$
declare
    k korvo_state_lock_kind;
    hwhere_old text;   -- the header of the line row old
    hwhere_new text;   -- the header of the line row new
    lkey_changed text;
    i integer;
begin
    for k in select * from korvo_state_lock_kind loop
        hwhere_old := '';
        hwhere_new := '';
        lkey_changed := 'false';
        for i in 1 .. array_length(k.keys, 1) loop
            hwhere_old := hwhere_old || format(' and m.%1$I = old.%2$I', k.keys[i],
                                               k.head || '_' || k.keys[i]);
            hwhere_new := hwhere_new || format(' and m.%1$I = new.%2$I', k.keys[i],
                                               k.head || '_' || k.keys[i]);
            lkey_changed := lkey_changed || format(' or old.%1$I is distinct from new.%1$I',
                                                   k.head || '_' || k.keys[i]);
        end loop;
        hwhere_old := substr(hwhere_old, 6);
        hwhere_new := substr(hwhere_new, 6);

        execute format($f$
create or replace function korvo_state_lock_head_%1$s() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $body$
declare
    k korvo_state_lock_kind;
    v_lock text;
    v_old jsonb := to_jsonb(old);
    v_new jsonb;
    v_from text;
    v_to text;
begin
    if korvo_state_lock_exempt() then
        return coalesce(new, old);
    end if;
    select * into k from korvo_state_lock_kind where kind = %1$L;
    v_lock := korvo_state_lock_of(k.kind, v_old);
    if v_lock is null then
        return coalesce(new, old);
    end if;
    if tg_op = 'DELETE' then
        if korvo_state_lock_discarded(k.kind, v_old) then
            return old;
        end if;
        perform korvo_state_lock_refuse(k.word, v_lock, 'delete', array_to_string(
            array(select v_old ->> c from unnest(k.keys) c), '/'));
    end if;
    v_new := to_jsonb(new);
    -- The key, and every column not left free (a statement under modification changes its
    -- header and totals with its lines: it is sent again).
    if exists (select 1 from unnest(k.keys || case when v_lock = 'modify' then '{}'::text[]
                                                    else k.totals end) c
                where v_old -> c is distinct from v_new -> c)
       or (v_lock <> 'modify'
           and (v_old - k.free_head) is distinct from (v_new - k.free_head)) then
        perform korvo_state_lock_refuse(k.word, v_lock, 'change', array_to_string(
            array(select v_old ->> c from unnest(k.keys) c), '/'));
    end if;
    -- The state moves only as the send, its restore, a send again and the confirmation move it.
    if k.state_col is not null then
        v_from := v_old ->> k.state_col;
        v_to := v_new ->> k.state_col;
        if v_from is distinct from v_to
           and not (v_from in ('1', '5') and v_to in ('1', '5', '0', '6', '3')) then
            perform korvo_state_lock_refuse(k.word, v_lock, 'state', array_to_string(
                array(select v_old ->> c from unnest(k.keys) c), '/'));
        end if;
    end if;
    return new;
end $body$;
revoke all on function korvo_state_lock_head_%1$s() from public;

create or replace function korvo_state_lock_lines_%1$s() returns trigger
language plpgsql security definer set search_path = public, pg_temp as $body$
declare
    k korvo_state_lock_kind;
    h %2$I;
    v_lock text;
    v_free text[];
begin
    if korvo_state_lock_exempt() then
        return coalesce(new, old);
    end if;
    select * into k from korvo_state_lock_kind where kind = %1$L;
    if tg_op <> 'INSERT' then
        select * into h from %2$I m where %3$s for no key update;
        if found then
            v_lock := korvo_state_lock_of(k.kind, to_jsonb(h));
        end if;
        if v_lock is not null then
            if tg_op = 'DELETE' then
                if korvo_state_lock_discarded(k.kind, to_jsonb(h)) then
                    return old;
                end if;
                perform korvo_state_lock_refuse(k.word, v_lock, 'delete', array_to_string(
                    array(select to_jsonb(h) ->> c from unnest(k.keys) c), '/'));
            end if;
            v_free := k.free_line || case when v_lock = 'modify' then k.modify_line
                                          else '{}'::text[] end;
            if (to_jsonb(old) - v_free) is distinct from (to_jsonb(new) - v_free) then
                perform korvo_state_lock_refuse(k.word, v_lock, 'change', array_to_string(
                    array(select to_jsonb(h) ->> c from unnest(k.keys) c), '/'));
            end if;
        end if;
    end if;
    if tg_op = 'INSERT' or (tg_op = 'UPDATE' and (%5$s)) then
        select * into h from %2$I m where %4$s for no key update;
        if found then
            v_lock := korvo_state_lock_of(k.kind, to_jsonb(h));
            if v_lock is not null then
                perform korvo_state_lock_refuse(k.word, v_lock, 'add', array_to_string(
                    array(select to_jsonb(h) ->> c from unnest(k.keys) c), '/'));
            end if;
        end if;
    end if;
    return coalesce(new, old);
end $body$;
revoke all on function korvo_state_lock_lines_%1$s() from public;

drop trigger if exists korvo_state_lock on %2$I;
create trigger korvo_state_lock before update or delete on %2$I
    for each row when (session_user <> all ('{ubo,korvo_peer,postgres}'::name[]))
    execute function korvo_state_lock_head_%1$s();
drop trigger if exists korvo_state_lock on %6$I;
create trigger korvo_state_lock before insert or update or delete on %6$I
    for each row when (session_user <> all ('{ubo,korvo_peer,postgres}'::name[]))
    execute function korvo_state_lock_lines_%1$s();
$f$,
            k.kind, k.head, hwhere_old, hwhere_new, lkey_changed, k.lines);
    end loop;
end $gen$;
