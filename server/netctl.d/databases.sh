# shellcheck shell=bash

# The databases on each server: the logins of the network (make_roles), the template built from
# server/schema when it changed (build_template, schema_hash), the databases made afresh from it
# (fresh_dbs, recreate_db), and the settling of parts left in doubt (resolve_prepared).
#
# reset and a fresh start switch the servers' test hooks on (korvo_secret "test_hooks"); demo
# switches them off, so a network started for use never answers them.

# What the templates are made of: the schema files and what build_template adds (its mark
# changes when that does).
schema_hash() { { cat "$ROOT"/server/schema/*.sql 2>/dev/null; echo "template 2"; } | md5sum | cut -c1-32; }

# The logins of the network (cluster-wide, on every server): ubo, the maintenance login that
# tests and operators use to set up data (bypasses row-level security, owns nothing of the
# schema, may end other logins' sessions); korvo_gate, the client's login before a member is known; korvo_peer, the login the
# servers reach each other with. Members sign in through the gate, which issues session logins.
# After them it prints what the server holds, in the same session: "ubo" and "ubo_template"
# for those databases that stand, "prepared|gid|database" for each part prepared in them.
make_roles() { # name
    # The passwords reach psql on its standard input (\set lines before the script), never on
    # its command line, which every user of the machine may read.
    { psql_set secret "$SECRET"; psql_set gate "$GATE_SECRET"; psql_set peer "$PEER_SECRET"
      psql_set self "$SELF_SECRET"
      cat <<'SQL'
do $$ begin
  if not exists (select 1 from pg_roles where rolname = 'ubo') then create role ubo login; end if;
  if not exists (select 1 from pg_roles where rolname = 'korvo_gate') then create role korvo_gate login; end if;
  if not exists (select 1 from pg_roles where rolname = 'korvo_peer') then create role korvo_peer login; end if;
  if not exists (select 1 from pg_roles where rolname = 'korvo_member') then create role korvo_member nologin; end if;
end $$;
alter role ubo login nosuperuser nocreatedb nocreaterole bypassrls password :'secret';
-- Operators end stuck sessions of the other logins (never a superuser's).
grant pg_signal_backend to ubo;
-- Every client's sign-in shares the gate login: it holds at most 100 of a server's 400
-- connections, so that a flood of it leaves the rest to the members' session logins and the
-- servers' own sessions.
alter role korvo_gate login nosuperuser nocreatedb nocreaterole nobypassrls connection limit 100
  password :'gate';
-- A sign-in's statements follow each other at once; a gate connection left idle gives its place
-- back after 30 seconds (the client opens it again when it needs it).
alter role korvo_gate set idle_session_timeout = '30s';
alter role korvo_gate set idle_in_transaction_session_timeout = '30s';
-- The servers' links, through their pools: each server's pool opens at most PEER_POOL_SIZE
-- to each server, so the limit is that times the servers of the network.
alter role korvo_peer login nosuperuser nocreatedb nocreaterole nobypassrls
  connection limit :peerlimit password :'peer';
alter role korvo_peer reset idle_session_timeout;
-- No far transaction outlives its call: one left open (its caller gone) ends after 5 seconds.
alter role korvo_peer set idle_in_transaction_session_timeout = '5s';
-- No statement of a link runs on without end (PEER_STATEMENT_BOUND).
alter role korvo_peer set statement_timeout = :'peerbound';
-- The server's own session, only through its own pool (korvo_xfer_self).
do $$ begin
  if not exists (select 1 from pg_roles where rolname = 'korvo_self') then create role korvo_self login; end if;
end $$;
alter role korvo_self login nosuperuser noinherit nocreatedb nocreaterole nobypassrls
  connection limit :selflimit password :'self';
alter role korvo_self set idle_in_transaction_session_timeout = '10s';
select datname from pg_database where datname in ('ubo', 'ubo_template');
select 'prepared|' || gid || '|' || database from pg_prepared_xacts
 where database in ('ubo', 'ubo_template');
SQL
    } | psql_su "$1" postgres -tA -v peerlimit=$((PEER_POOL_SIZE * ${#NAMES[@]})) \
        -v selflimit=$SELF_POOL_SIZE -v peerbound="${PEER_STATEMENT_BOUND}s"
}

# A psql variable set from its script (standard input): `\set name 'value'`, the value quoted.
psql_set() { # name value
    local v=${2//\\/\\\\}
    printf "\\set %s '%s'\n" "$1" "${v//\'/\'\'}"
}

# Whether make_roles found `line` at the server (SERVER_STATE, set by build_template).
server_has() { # line
    local l
    for l in "${SERVER_STATE[@]}"; do [[ $l == "$1" ]] && return 0; done
    return 1
}

# Builds the template database of one server from the schema files, when they changed.
build_template() { # name
    local name=$1 hash=${SCHEMA_HASH:-$(schema_hash)} old='' state i
    state=$(make_roles "$name") || die "making the logins on $name failed"
    mapfile -t SERVER_STATE <<<"$state"
    { read -r old < "$(state_file "schema.$name.md5")"; } 2>/dev/null || true
    [[ $old == "$hash" ]] && server_has ubo_template && return 0
    psql_su "$name" postgres <<SQL
update pg_database set datistemplate = false where datname = 'ubo_template';
drop database if exists ubo_template with (force);
create database ubo_template owner postgres encoding 'UTF8' lc_collate 'C.UTF-8' lc_ctype 'C.UTF-8' template template0;
SQL
    # The files in one session (a session each cost more than most files), each from the state
    # of a fresh one (discard all), announced on the standard error so a failure names its file.
    local f err rc=0
    err=$(for f in "$ROOT"/server/schema/*.sql; do
              [[ -f $f ]] || continue
              printf 'discard all;\n\\warn korvo-schema-file %s\n' "${f##*/}"
              cat "$f"
              echo
          done | psql_su "$name" ubo_template 2>&1 >/dev/null) || rc=$?
    [[ -z $err ]] || grep -v '^korvo-schema-file ' <<<"$err" >&2 || true
    ((rc == 0)) || die "loading $(sed -n 's/^korvo-schema-file //p' <<<"$err" | tail -n 1) on $name failed"
    {
        echo "insert into korvo_secret(name, value) values ('pool_socket', '$RUN/$name/pool'), ('pool_port', '$POOLPORT'), ('pool_user', '$(pool_user)'), ('peer_net', '127.0.0.0/8'), ('central_address', '${ADDRS[0]}'), ('peer_ca', '$RUN/tls/ca.crt'), ('link_pool', '$PEER_POOL_SIZE') on conflict (name) do update set value = excluded.value;"
        if [[ $name == base ]]; then
            for i in "${!NAMES[@]}"; do
                echo "insert into serverinfo(appdomain, dbaddress) values ('${DOMAINS[$i]}', '${ADDRS[$i]}') on conflict (appdomain) do update set dbaddress = excluded.dbaddress;"
            done
        fi
        # The test hooks (korvo_xfer_hook) answer in a database made for tests only: on in every
        # fresh database (start, reset), off again when the demo data are loaded for use.
        echo "insert into korvo_secret(name, value) values ('test_hooks', 'on') on conflict (name) do update set value = excluded.value;"
        echo "update pg_database set datistemplate = true where datname = 'ubo_template';"
    } | psql_su "$name" ubo_template >/dev/null
    echo "$hash" > "$(state_file "schema.$name.md5")"
}

# The databases of the named servers made afresh from their templates, all servers at once (each
# is mostly waiting for its server's copy of the template).
fresh_dbs() { # name...
    local n pids=() failed=0 SCHEMA_HASH
    SCHEMA_HASH=$(schema_hash)
    for n in "$@"; do
        (build_template "$n"; recreate_db "$n") &
        pids+=($!)
    done
    for n in "${pids[@]}"; do wait "$n" || failed=1; done
    ((failed == 0)) || die "making the databases afresh failed (see above)"
}

recreate_db() { # name (after build_template)
    # Prepared transactions keep a database in use: a fresh database drops them first.
    # The server's settle worker may decide one of them meanwhile: each database's parts are read
    # again where they are rolled back, and one already gone is no failure.
    local l db dbs=()
    for l in "${SERVER_STATE[@]}"; do
        [[ $l == prepared\|* ]] || continue
        IFS='|' read -r _ _ db <<<"$l"
        [[ " ${dbs[*]} " == *" $db "* ]] || dbs+=("$db")
    done
    for db in "${dbs[@]}"; do
        psql_su "$1" "$db" -v ON_ERROR_STOP=0 >/dev/null 2>&1 <<'SQL' || true
select format('rollback prepared %L', gid) from pg_prepared_xacts where database = current_database()
\gexec
SQL
    done
    # Without durability the copy is of the template's files, whose two checkpoints then cost
    # little; a durable server writes the template through its log instead, which costs less
    # than those checkpoints. Session logins belong to the databases they were issued for; a
    # fresh database starts without.
    local strategy=wal_log
    [[ ${KORVO_NET_UNSAFE_FAST:-} == 1 ]] && strategy=file_copy
    psql_su "$1" postgres -v strategy=$strategy >/dev/null <<'SQL'
select pg_terminate_backend(pid) from pg_stat_activity where datname in ('ubo', 'ubo_template') and pid <> pg_backend_pid();
drop database if exists ubo with (force);
create database ubo owner postgres template ubo_template strategy :strategy;
revoke all on database ubo from public;
grant connect on database ubo to ubo, korvo_gate, korvo_peer, korvo_member, korvo_self;
do $$ declare r record; begin
  for r in select rolname from pg_roles where rolname like 'kss\_%' or rolname like 'km\_%' loop
    execute format('drop role %I', r.rolname);
  end loop;
end $$;
SQL
}

# Settles the far parts of cross-server writes left in doubt (prepared at one server, decided
# by the commit or rollback of their transaction at another): every running server checks the
# other servers of the network.
resolve_prepared() {
    local n
    for n in "${NAMES[@]}"; do
        running "$n" || continue
        psql_su "$n" postgres -tAc "select 1 from pg_database where datname='ubo'" | grep -q 1 || continue
        settle_from "$n" || true
    done
}

# One server settles its parts at every server of the network (korvo_xfer_settle, as the
# server's own session would, without its test hook).
settle_from() { # name
    psql_su "$1" ubo -tAc "select korvo_xfer_settle('{${ADDRS[0]},${ADDRS[1]},${ADDRS[2]}}'::text[], false)" >/dev/null 2>&1
}
