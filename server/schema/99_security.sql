-- Rights of the logins and row-level security. Loaded after every other schema file (keep it
-- the last one), so its rules reach every table and function the files before it made.
-- Idempotent.
--
--   ubo           maintenance login of operators and tests: every right, bypasses row security,
--                 owns nothing (the loading superuser owns the schema)
--   korvo_gate    the client before a member is known: the functions korvo_function_grant names
--                 for it (sign-in, sign-up, the server clock)
--   korvo_member  group of the member roles: its own rows of every table with a member column,
--                 reading of tables without one, and the functions korvo_function_grant names
--   korvo_peer    the servers among themselves: the receiving ends korvo_function_grant names
--   korvo_self    the server's own session: the steps named below only
--
-- Row rule: a table whose first column named "mid" or ending in "mid" (member_mid,
-- site_member_mid, puser_member_mid, rmid, sudtmid, tm_mid, logmid, ...) names the member gets
-- the policy "that column is the session's member" for every statement, unless the table
-- declares policies of its own (next to its definition, or in the section below).

-- Nothing for PUBLIC: every right below is given by name.
revoke all on all tables in schema public from public;
revoke all on all sequences in schema public from public;
revoke execute on all functions in schema public from public;
revoke create on schema public from public;
grant usage on schema public to korvo_member, korvo_gate, korvo_peer, ubo;

-- The maintenance login.
grant all on all tables in schema public to ubo;
grant all on all sequences in schema public to ubo;
grant execute on all functions in schema public to ubo;
grant create on schema public to ubo;
revoke all on korvo_secret from ubo;
revoke execute on function korvo_link(text) from ubo;

-- Tables with member data may be read and written by members (row security narrows them to
-- their rows); tables without a member column are read only.
do $$
declare
    t record;
begin
    for t in
        select c.oid, c.relname, c.relkind,
               exists (select 1 from pg_attribute a
                        where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                          and (a.attname = 'mid' or a.attname like '%mid')) as has_member
          from pg_class c
         where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p', 'v')
    loop
        execute format('revoke all on %I from korvo_member, korvo_gate, korvo_peer', t.relname);
        -- A view reads its tables with the reader's rights, so row security holds through it.
        if t.relkind = 'v' then
            execute format('alter view %I set (security_invoker = true)', t.relname);
        end if;
        if t.has_member then
            execute format('grant select, insert, update, delete on %I to korvo_member', t.relname);
        else
            execute format('grant select on %I to korvo_member', t.relname);
        end if;
    end loop;
end $$;
grant usage, select on all sequences in schema public to korvo_member;

-- Server tables no member reads or writes. Sign-up numbers reserve something for the whole
-- network: only the sign-up functions write them; notice numbers only korvo_notice_draw and
-- korvo_notice_copy; number holds, pending stock changes and the notes of deleted notices only the
-- server's functions.
revoke all on korvo_secret, korvo_signin_try, korvo_signin_known, korvo_session_login, serverinfo,
    korvo_numbering, korvo_xfer, korvo_signup_number, korvo_notice_number, korvo_notice_refused,
    korvo_numbering_hold, korvo_stock_pending, korvo_commit_queued, korvo_notice_deleted,
    korvo_totals_touched
    from korvo_member;
grant select, insert, update on korvo_numbering to korvo_member;
-- The carried-forward stock is read by members and written only by the server's functions.
revoke insert, update, delete on sudtcarry from korvo_member;
revoke all on sudtcarry_state, sudtcarry_dirty from korvo_member;
-- The message queue takes rows; no member reads another's messages.
revoke all on suredata from korvo_member;
grant insert on suredata to korvo_member;

-- Password, key and account columns are readable by no member; the server map column
-- member.mserver is written by no member.
revoke all on member from korvo_member;
do $$
declare
    v_read text;
    v_write text;
begin
    select string_agg(quote_ident(attname), ', ' order by attnum) filter (
               where attname not in ('mpw', 'mmspw', 'mauthkey')),
           string_agg(quote_ident(attname), ', ' order by attnum) filter (
               where attname not in ('mid', 'mpw', 'mmspw', 'mserver'))
      into v_read, v_write
      from pg_attribute where attrelid = 'member'::regclass and attnum > 0 and not attisdropped;
    execute format('grant select (%s) on member to korvo_member', v_read);
    execute format('grant update (%s) on member to korvo_member', v_write);

    revoke select on enter from korvo_member;
    select string_agg(quote_ident(attname), ', ' order by attnum)
      into v_read
      from pg_attribute where attrelid = 'enter'::regclass and attnum > 0 and not attisdropped
       and attname not in ('ehostid', 'ehostpw');
    execute format('grant select (%s) on enter to korvo_member', v_read);

    revoke select on puser from korvo_member;
    select string_agg(quote_ident(attname), ', ' order by attnum)
      into v_read
      from pg_attribute where attrelid = 'puser'::regclass and attnum > 0 and not attisdropped
       and attname <> 'pupw';
    execute format('grant select (%s) on puser to korvo_member', v_read);
end $$;

-- Company records are found by other members (by business number, for names in lists); each
-- member writes only its own.
alter table enter enable row level security;
drop policy if exists korvo_read on enter;
drop policy if exists korvo_own on enter;
create policy korvo_read on enter for select to korvo_member using (true);
create policy korvo_own on enter for all to korvo_member
    using (member_mid = any (array[korvo_session_member_id()]))
    with check (member_mid = any (array[korvo_session_member_id()]));

-- Declared classes: a member reads its own; it writes them only through
-- korvo_membergroup_add and korvo_membergroup_delete.
revoke insert, update, delete on membergroup from korvo_member;
alter table membergroup enable row level security;
drop policy if exists korvo_read on membergroup;
create policy korvo_read on membergroup for select to korvo_member
    using (member_mid = any (array[korvo_session_member_id()]));

-- The row rule: the member column is the session's member (korvo_session_member_id()). It is
-- written "= any (array[...])": the planner takes it as one more key of the table's index and
-- checks it there, whereas a plain "=" beside the statement's own "member_mid = '...'" becomes
-- a test of the two values above the scan, which every row passes through (a tenth more time
-- on a long list). Both forms hold the same rows.
do $$
declare
    t record;
    me constant text := 'any (array[korvo_session_member_id()])';
begin
    for t in
        select c.relname,
               (select a.attname from pg_attribute a
                 where a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped
                   and (a.attname = 'mid' or a.attname like '%mid')
                 order by a.attnum limit 1) as member_col
          from pg_class c
         where c.relnamespace = 'public'::regnamespace and c.relkind in ('r', 'p')
    loop
        continue when t.member_col is null;
        execute format('alter table %I enable row level security', t.relname);
        if exists (select 1 from pg_policy p join pg_class c on c.oid = p.polrelid
                    where c.relnamespace = 'public'::regnamespace and c.relname = t.relname
                      and p.polname not in ('korvo_own_rows', 'korvo_addressed')) then
            execute format('drop policy if exists korvo_own_rows on %I', t.relname);
            continue;
        end if;
        execute format('drop policy if exists korvo_own_rows on %I', t.relname);
        execute format('create policy korvo_own_rows on %I for all to korvo_member '
                       'using (%I = %s) with check (%I = %s)',
                       t.relname, t.member_col, me, t.member_col, me);
    end loop;
end $$;

-- Documents one member addresses to another on the same server are not copied: the receiver
-- reads them where they are. So the receiver named in a sent header reads that header and its
-- lines: statements by smmid, estimates by emfmid, purchase orders by ommid (each once sent:
-- state "1" or "5", or confirmed, "0" or "6"), requests for quotation by the recipient rows of
-- assest that were delivered ("0", "1", "2"). Drafts stay the writer's own. Reading only: the
-- owner's row rule alone allows writing.
do $$
declare
    d record;
    sent constant text := $s$ in ('1', '5', '0', '6')$s$;
    delivered constant text := $s$ in ('0', '1', '2')$s$;
    me constant text := 'korvo_session_member_id()';
begin
    for d in select * from (values
        ('supmast', 'smmid = ' || me || ' and smchk' || sent),
        ('supdetail', 'exists (select 1 from supmast h where h.smmid = ' || me || ' and h.smchk' || sent || '
                        and h.site_member_mid = supmast_site_member_mid and h.site_scode = supmast_site_scode
                        and h.smdate = supmast_smdate and h.smno = supmast_smno)'),
        ('estmast', 'emfmid = ' || me || ' and emchk' || sent),
        ('estdetail', 'exists (select 1 from estmast h where h.emfmid = ' || me || ' and h.emchk' || sent || '
                        and h.member_mid = estmast_member_mid and h.emdate = estmast_emdate
                        and h.emno = estmast_emno)'),
        ('ordmast', 'ommid = ' || me || ' and omchk' || sent),
        ('orddetail', 'exists (select 1 from ordmast h where h.ommid = ' || me || ' and h.omchk' || sent || '
                        and h.site_member_mid = ordmast_site_member_mid and h.site_scode = ordmast_site_scode
                        and h.omdate = ordmast_omdate and h.omno = ordmast_omno)'),
        ('assest', 'aetmid = ' || me || ' and aechk' || delivered),
        ('favmast', 'exists (select 1 from assest a where a.aetmid = ' || me || ' and a.aechk' || delivered || '
                        and a.aefmid = member_mid and a.aescode = fmscode and a.aedate = fmdate
                        and a.aeno = fmno)'),
        ('favdetail', 'exists (select 1 from assest a where a.aetmid = ' || me || ' and a.aechk' || delivered || '
                        and a.aefmid = favmast_member_mid and a.aescode = favmast_fmscode
                        and a.aedate = favmast_fmdate and a.aeno = favmast_fmno)'))
        as t(tbl, rule)
    loop
        execute format('drop policy if exists korvo_addressed on %I', d.tbl);
        execute format('create policy korvo_addressed on %I for select to korvo_member using (%s)',
                       d.tbl, d.rule);
    end loop;
end $$;

-- The view the row rules read the session's member from before korvo_session_member_id(): no
-- rule reads it any more.
drop view if exists korvo_session_member;

-- Functions: an allow-list, this table, the one place that says which functions of the schema
-- the client logins may run: korvo_member (every member's session login), the gate login and
-- korvo_peer (the servers among themselves). Nothing else is granted to them, so a function a
-- schema file adds is closed to them until its name is added here: one line per login and name
-- (every signature of the name). A name no schema file makes stops the load. Not listed:
-- trigger functions (a trigger runs its function whatever the writer's rights) and functions
-- only security-definer functions call; a function that a listed security-invoker function, a
-- row rule or a view calls must be listed, since it runs with the member's rights.
create table if not exists korvo_function_grant (
    login name not null check (login in ('korvo_member', 'korvo_gate', 'korvo_peer')),
    fname name not null,
    primary key (login, fname)
);
revoke all on korvo_function_grant from public, korvo_member, korvo_gate, korvo_peer;
grant select on korvo_function_grant to ubo;
truncate korvo_function_grant;
-- What the client calls as a member, and what those of its functions that run with the
-- member's rights call (row rules, views, triggers of the member's writes).
insert into korvo_function_grant values ('korvo_member', 'korvo_aid_seq');
insert into korvo_function_grant values ('korvo_member', 'korvo_as_delete');
insert into korvo_function_grant values ('korvo_member', 'korvo_as_move_day');
insert into korvo_function_grant values ('korvo_member', 'korvo_as_site_copy');
insert into korvo_function_grant values ('korvo_member', 'korvo_builder_members');
insert into korvo_function_grant values ('korvo_member', 'korvo_cmeitem_transfer');
insert into korvo_function_grant values ('korvo_member', 'korvo_code_places');
insert into korvo_function_grant values ('korvo_member', 'korvo_code_usage');
insert into korvo_function_grant values ('korvo_member', 'korvo_company_publish');
insert into korvo_function_grant values ('korvo_member', 'korvo_cust_member');
insert into korvo_function_grant values ('korvo_member', 'korvo_customer_company');
insert into korvo_function_grant values ('korvo_member', 'korvo_customer_places');
insert into korvo_function_grant values ('korvo_member', 'korvo_customer_sites');
insert into korvo_function_grant values ('korvo_member', 'korvo_customer_usage');
insert into korvo_function_grant values ('korvo_member', 'korvo_detail_seq');
insert into korvo_function_grant values ('korvo_member', 'korvo_doc_confirm');
insert into korvo_function_grant values ('korvo_member', 'korvo_doc_send');
insert into korvo_function_grant values ('korvo_member', 'korvo_draw');
insert into korvo_function_grant values ('korvo_member', 'korvo_gate_server_address');
insert into korvo_function_grant values ('korvo_member', 'korvo_hash_master_password');
insert into korvo_function_grant values ('korvo_member', 'korvo_hash_password');
insert into korvo_function_grant values ('korvo_member', 'korvo_header_totals');
insert into korvo_function_grant values ('korvo_member', 'korvo_mast_exists');
insert into korvo_function_grant values ('korvo_member', 'korvo_mast_seq');
insert into korvo_function_grant values ('korvo_member', 'korvo_master_change');
insert into korvo_function_grant values ('korvo_member', 'korvo_master_key_release');
insert into korvo_function_grant values ('korvo_member', 'korvo_master_key_state');
insert into korvo_function_grant values ('korvo_member', 'korvo_master_password_ok');
insert into korvo_function_grant values ('korvo_member', 'korvo_master_signin');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_copy');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_delete');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_ensure');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_lock');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_merge');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_new_code');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_places');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_usage');
insert into korvo_function_grant values ('korvo_member', 'korvo_meitem_use_count');
insert into korvo_function_grant values ('korvo_member', 'korvo_member_password_change');
insert into korvo_function_grant values ('korvo_member', 'korvo_member_password_fits');
insert into korvo_function_grant values ('korvo_member', 'korvo_member_password_save');
insert into korvo_function_grant values ('korvo_member', 'korvo_member_server');
insert into korvo_function_grant values ('korvo_member', 'korvo_membergroup_add');
insert into korvo_function_grant values ('korvo_member', 'korvo_membergroup_delete');
insert into korvo_function_grant values ('korvo_member', 'korvo_mid');
insert into korvo_function_grant values ('korvo_member', 'korvo_notice_add');
insert into korvo_function_grant values ('korvo_member', 'korvo_notice_copy');
insert into korvo_function_grant values ('korvo_member', 'korvo_notice_draw');
insert into korvo_function_grant values ('korvo_member', 'korvo_notice_mark_read');
insert into korvo_function_grant values ('korvo_member', 'korvo_number_taken');
insert into korvo_function_grant values ('korvo_member', 'korvo_order_copy');
insert into korvo_function_grant values ('korvo_member', 'korvo_order_copy_delete');
insert into korvo_function_grant values ('korvo_member', 'korvo_order_inbox');
insert into korvo_function_grant values ('korvo_member', 'korvo_order_senders');
insert into korvo_function_grant values ('korvo_member', 'korvo_order_statement');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_customer');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_item');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_items');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_material');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_photo_copy');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_register');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_register_lock');
insert into korvo_function_grant values ('korvo_member', 'korvo_partner_users');
insert into korvo_function_grant values ('korvo_member', 'korvo_price_scale');
insert into korvo_function_grant values ('korvo_member', 'korvo_print_address');
insert into korvo_function_grant values ('korvo_member', 'korvo_print_phone');
insert into korvo_function_grant values ('korvo_member', 'korvo_quotation_deliver');
insert into korvo_function_grant values ('korvo_member', 'korvo_quotation_estimates');
insert into korvo_function_grant values ('korvo_member', 'korvo_quotation_inbox');
insert into korvo_function_grant values ('korvo_member', 'korvo_quotation_lines');
insert into korvo_function_grant values ('korvo_member', 'korvo_quotation_pending');
insert into korvo_function_grant values ('korvo_member', 'korvo_quotation_recipients');
insert into korvo_function_grant values ('korvo_member', 'korvo_received_lines');
insert into korvo_function_grant values ('korvo_member', 'korvo_received_names');
insert into korvo_function_grant values ('korvo_member', 'korvo_received_names_of');
insert into korvo_function_grant values ('korvo_member', 'korvo_received_order_print');
insert into korvo_function_grant values ('korvo_member', 'korvo_received_photo');
insert into korvo_function_grant values ('korvo_member', 'korvo_received_quotation_print');
insert into korvo_function_grant values ('korvo_member', 'korvo_round_even');
insert into korvo_function_grant values ('korvo_member', 'korvo_server_address');
insert into korvo_function_grant values ('korvo_member', 'korvo_server_date');
insert into korvo_function_grant values ('korvo_member', 'korvo_session_close');
insert into korvo_function_grant values ('korvo_member', 'korvo_session_is_admin');
insert into korvo_function_grant values ('korvo_member', 'korvo_session_member_id');
insert into korvo_function_grant values ('korvo_member', 'korvo_session_renew');
insert into korvo_function_grant values ('korvo_member', 'korvo_slip_header_columns');
insert into korvo_function_grant values ('korvo_member', 'korvo_slip_line_columns');
insert into korvo_function_grant values ('korvo_member', 'korvo_statement_inbox');
insert into korvo_function_grant values ('korvo_member', 'korvo_stock_carry');
insert into korvo_function_grant values ('korvo_member', 'korvo_tax_insert');
insert into korvo_function_grant values ('korvo_member', 'korvo_tax_lock');
insert into korvo_function_grant values ('korvo_member', 'korvo_tax_peek_no');
insert into korvo_function_grant values ('korvo_member', 'korvo_user_password_change');
insert into korvo_function_grant values ('korvo_member', 'korvo_user_password_ok');
insert into korvo_function_grant values ('korvo_member', 'korvo_user_password_set');
insert into korvo_function_grant values ('korvo_member', 'korvo_user_signin');
insert into korvo_function_grant values ('korvo_member', 'korvo_users_with_password');
insert into korvo_function_grant values ('korvo_member', 'korvo_whole_won');
insert into korvo_function_grant values ('korvo_member', 'korvo_xfer_settle');
-- The client before a member is known: sign-in, sign-up, the server clock.
insert into korvo_function_grant values ('korvo_gate', 'korvo_gate_id_free');
insert into korvo_function_grant values ('korvo_gate', 'korvo_gate_member_check');
insert into korvo_function_grant values ('korvo_gate', 'korvo_gate_member_server');
insert into korvo_function_grant values ('korvo_gate', 'korvo_gate_member_signup');
insert into korvo_function_grant values ('korvo_gate', 'korvo_gate_number_free');
insert into korvo_function_grant values ('korvo_gate', 'korvo_gate_server_address');
insert into korvo_function_grant values ('korvo_gate', 'korvo_gate_xfer_settle');
insert into korvo_function_grant values ('korvo_gate', 'korvo_server_date');
-- The receiving ends other servers call over their links.
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_builder_members');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_company_put');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_company_record');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_company_sites');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_copy_receive');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_doc_confirm');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_id_free');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_member_by_eno');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_member_hash');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_member_items');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_member_register');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_member_server');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_notice_mark_read');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_notice_receive');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_number_taken');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_partner_users');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_server_address');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_session_open');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_sessions_end');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_signin_count');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_site_row');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_xfer_count');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_xfer_decide');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_xfer_pending');
insert into korvo_function_grant values ('korvo_peer', 'korvo_peer_xfer_servers');

-- The grants the list names, and nothing more for the client logins (PUBLIC has none, above).
-- The receiving ends answer the peers only: not even the maintenance login runs them.
revoke execute on all functions in schema public from korvo_member, korvo_gate, korvo_peer;
do $$
declare
    g record;
    f record;
begin
    for g in select login, fname from korvo_function_grant order by login, fname loop
        if not exists (select 1 from pg_proc p
                        where p.pronamespace = 'public'::regnamespace and p.proname = g.fname) then
            raise exception 'korvo_function_grant names %, which no schema file makes', g.fname;
        end if;
        for f in select p.oid::regprocedure as sig from pg_proc p
                  where p.pronamespace = 'public'::regnamespace and p.proname = g.fname loop
            execute format('grant execute on function %s to %I', f.sig, g.login);
            if g.login = 'korvo_peer' then
                execute format('revoke execute on function %s from ubo', f.sig);
            end if;
        end loop;
    end loop;
end $$;
-- The server's own session (korvo_xfer_self, through the server's pool) runs the few steps
-- that commit apart from their caller, and nothing else. It is a member of the gate login and
-- of every session login (inheriting none of their rights) only to roll back what one of them
-- left prepared (korvo_xfer_drop_foreign).
grant usage on schema public to korvo_self;
grant execute on function korvo_mast_take(text, text, text, text, xid8),
    korvo_peer_signin_count(text, boolean, text), korvo_session_end(text, text[], integer),
    korvo_notice_refused_note(text, text, text, numeric) to korvo_self;
grant insert on korvo_xfer_peer to korvo_self;
grant korvo_gate to korvo_self;
-- The sign-up window lists the company classes, regions and fields before anyone signs in.
grant select on cgroup, area, ifield to korvo_gate;

-- Large objects are made by the maintenance login only: no client login stores files of any
-- size on a server.
revoke execute on function pg_catalog.lo_creat(integer), pg_catalog.lo_create(oid),
    pg_catalog.lo_from_bytea(oid, bytea), pg_catalog.lo_import(text),
    pg_catalog.lo_import(text, oid) from public;
grant execute on function pg_catalog.lo_creat(integer), pg_catalog.lo_create(oid),
    pg_catalog.lo_from_bytea(oid, bytea) to ubo;

-- The server's advisory locks are taken only through korvo_lock and its kin (01_locks.sql), as
-- their owner: no client login (gate, session logins) takes, tries or waits on one of their
-- keys, which anyone can compute. Every signature, transaction and session, shared and
-- exclusive, and the unlocks. The maintenance login (tests' hooks) and the servers' peer login
-- keep them.
do $$
declare
    f record;
begin
    for f in select p.oid::regprocedure as sig from pg_proc p
              where p.pronamespace = 'pg_catalog'::regnamespace
                and (p.proname like 'pg\_advisory\_%' or p.proname like 'pg\_try\_advisory\_%')
    loop
        execute format('revoke execute on function %s from public', f.sig);
        execute format('grant execute on function %s to ubo, korvo_peer', f.sig);
    end loop;
end $$;

-- The gate's lock timeout (session logins get theirs when they are made, korvo_session_make).
do $$ begin
    execute format('alter role korvo_gate set lock_timeout = %L', korvo_client_lock_timeout());
end $$;

-- Functions made later (by operators or tests) are not executable by everyone either.
alter default privileges for role postgres revoke execute on functions from public;
alter default privileges for role ubo revoke execute on functions from public;
