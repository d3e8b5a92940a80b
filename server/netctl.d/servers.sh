# shellcheck shell=bash

# The PostgreSQL servers: each one's cluster made with initdb (init_cluster), its settings,
# certificate and access rules written before every start (configure_cluster, durability,
# password_cost), the guard module put where they load it (install_guard), a server started
# (start_server) and known by its pid (running), and psql as the superuser (psql_su).
#
# Every server loads the guard module of server/guard (built by ./run build into
# build/guard/korvo_guard.so, or the file KORVO_GUARD_LIB names; netctl copies it into lib/ of the
# run folder): only the peer login and the superuser may PREPARE TRANSACTION.

psql_su() { # name db [psql args...]
    local name=$1 db=$2; shift 2
    PGOPTIONS="-c client_min_messages=warning" PGCONNECT_TIMEOUT=30 as_pg "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$RUN/$name/sock" -p $PORT -U postgres -d "$db" "$@"
}

# Whether the server runs, its pid then in SERVER_PID (and its /proc stat in PROC_STAT): the
# pid netctl noted (state/server.NAME, with its start time) when it is still that process, else
# the number of its pid file (the servers' user's, read as that user) when that names a live
# PostgreSQL server of that user working in the server's data folder, noted then.
running() {
    local pid start
    SERVER_PID=
    [[ -e $RUN/$1/data/postmaster.pid || -L $RUN/$1/data/postmaster.pid ]] || return 1
    if { read -r pid start < "$STATE/server.$1"; } 2>/dev/null &&
       proc_is "$pid" "$PGBIN/postgres" "$PG_UID" "cwd=$RUN/$1/data" && [[ ${PROC_STAT[19]} == "$start" ]]; then
        SERVER_PID=$pid
        return 0
    fi
    pid=$(pg_pid_file "$RUN/$1/data/postmaster.pid") || exit 1
    proc_is "$pid" "$PGBIN/postgres" "$PG_UID" "cwd=$RUN/$1/data" || return 1
    SERVER_PID=$pid
    if [[ -d $STATE && -O $STATE && ! -L $STATE/server.$1 ]]; then
        printf '%s %s\n' "$pid" "${PROC_STAT[19]}" 2>/dev/null >"$STATE/server.$1" || true
    fi
    return 0
}

init_cluster() { # name
    local name=$1 addr
    addr=$(addr_of "$name")
    server_folder "$RUN/$name" 755
    [[ -d $RUN/$name/data ]] && return 0
    pg_folder "$RUN/$name/sock" 700
    # The log is written by the servers' user (a link there turns no write of root's).
    as_pg_bounded 600 bash -c 'rm -f -- "$2"; "$1" -D "$3" -U postgres -E UTF8 --locale=C.UTF-8 \
        --auth-local=peer --auth-host=scram-sha-256 >"$2" 2>&1' initdb \
        "$PGBIN/initdb" "$RUN/$name/initdb.log" "$RUN/$name/data" ||
        die "initdb of $name failed; see $RUN/$name/initdb.log"
    echo "include_if_exists = 'korvo.conf'" | pg_file append "$RUN/$name/data/postgresql.conf" || exit 1
}

# Whether a commit the server acknowledged survives a crash: PostgreSQL's own settings, unless
# KORVO_NET_UNSAFE_FAST=1 (the test suite's and the benchmarks' network, where speed counts and
# a crash may lose the last commits: never a server for use). Written at every start, so a
# network already made follows the caller's setting.
durability() {
    if [[ ${KORVO_NET_UNSAFE_FAST:-} == 1 ]]; then
        printf '%s\n' "# KORVO_NET_UNSAFE_FAST=1: a crash loses the last acknowledged commits." \
            "fsync = off" "synchronous_commit = off" "full_page_writes = off"
    else
        printf '%s\n' "fsync = on" "synchronous_commit = on" "full_page_writes = on"
    fi
}

# The blowfish cost of the password hashes the servers make (server/guard): 10, or on a test
# network (KORVO_NET_UNSAFE_FAST=1) the cost KORVO_NET_PASSWORD_COST names, where a sign-in's
# hash is most of its time and no password is worth guarding.
password_cost() {
    local cost=10
    if [[ ${KORVO_NET_UNSAFE_FAST:-} == 1 && -n ${KORVO_NET_PASSWORD_COST:-} ]]; then
        [[ $KORVO_NET_PASSWORD_COST =~ ^([4-9]|10)$ ]] ||
            die "KORVO_NET_PASSWORD_COST is a cost from 4 to 10, not '$KORVO_NET_PASSWORD_COST'"
        cost=$KORVO_NET_PASSWORD_COST
    fi
    echo "korvo_guard.password_cost = $cost"
}

# Writes the server's settings, its certificate and its access rules; run before every start,
# so that a cluster made by an older netctl takes them too.
configure_cluster() { # name
    local name=$1 addr data cost conf
    addr=$(addr_of "$name")
    cost=$(password_cost)
    data=$RUN/$name/data
    # The socket's folder is the servers' user's alone (other users cannot even look into it);
    # made and moded as that user, and refused when it is a link.
    server_folder "$RUN/$name" 755
    pg_folder "$RUN/$name/sock" 700
    conf=$(pg_file read "$data/postgresql.conf") || exit 1
    [[ $conf == *korvo.conf* ]] ||
        echo "include_if_exists = 'korvo.conf'" | pg_file append "$data/postgresql.conf" || exit 1
    pg_file put "$data/server.crt" < "$RUN/tls/$name.crt" || exit 1
    pg_file put "$data/server.key" < "$RUN/tls/$name.key" || exit 1
    pg_file put "$data/korvo.conf" <<CONF || exit 1
listen_addresses = '$addr'
port = $PORT
unix_socket_directories = '$RUN/$name/sock'
unix_socket_permissions = 0700
timezone = 'Asia/Seoul'
log_timezone = 'Asia/Seoul'
# The connection budget (README, "The servers' connection budget"): the gate login holds at
# most 100 of these, one member's session logins at most 120 (30 logins of 4 connections), the
# pools of the network's servers $((PEER_POOL_SIZE * ${#NAMES[@]})) (korvo_peer) and this server's own pool
# $SELF_POOL_SIZE (korvo_self), so that a flood of any of them, or of all at once, leaves room for
# the other members.
max_connections = 400
# A connection holds its place from its first packet, before anyone knows who it is: one that
# has not signed in within 10 seconds is ended (PostgreSQL's default is a minute), so
# connections that never finish signing in hold the server for moments only. In front of a
# server for use, server/firewall bounds the connections of one address (README).
authentication_timeout = 10s
# Of the places, 3 stay free for the superuser's maintenance whatever the signed-in logins hold.
superuser_reserved_connections = 3
shared_buffers = 64MB
$(durability)
logging_collector = off
password_encryption = 'scram-sha-256'
ssl = on
ssl_cert_file = 'server.crt'
ssl_key_file = 'server.key'
ssl_min_protocol_version = 'TLSv1.2'
# Writes at another server are prepared there and committed with the sender's transaction.
max_prepared_transactions = 100
# plpgsql, pgcrypto and dblink are loaded once by the server rather than by every new session:
# a sign-in starts three sessions, and loading them costs each one more than its own work.
shared_preload_libraries = 'auth_delay, "$RUN/lib/korvo_guard", plpgsql, pgcrypto, dblink'
# The schema's functions of the guard module name it without a folder: it is found here.
dynamic_library_path = '$RUN/lib:\$libdir'
auth_delay.milliseconds = 500
# Only the servers' own login may hold prepared transactions (server/guard).
korvo_guard.prepare_role = 'korvo_peer'
# One client address holds at most 10 of the gate login's connections at once (server/guard),
# so that no address takes the gate's 100 from the others. Every program of this machine (the
# client, and all test programs of a run at once, one of them with 60 sign-ins at once) reaches
# the servers from 127.0.0.1, which is not bounded here; a server for use lists no address.
korvo_guard.gate_role = 'korvo_gate'
korvo_guard.gate_per_address = 10
korvo_guard.gate_trusted_addresses = '127.0.0.1'
# The client logins (the gate, the members of korvo_member) lock no table, and the gate's
# statements run with an idle-in-transaction timeout of 30 s at most (server/guard).
korvo_guard.client_group = 'korvo_member'
korvo_guard.gate_idle_in_transaction_timeout = '30s'
# Parts of cross-server writes left in doubt are settled by the server itself (server/guard's
# settle worker): every second, in database ubo, what is in doubt for 2 s or more; a server it
# cannot reach is tried again after twice as long each time, up to 30 s.
korvo_guard.settle_database = 'ubo'
korvo_guard.settle_naptime = '1s'
korvo_guard.settle_age = '2s'
korvo_guard.settle_backoff_max = '30s'
# The worker's processes have slots of their own: parallel queries take at most
# max_parallel_workers of max_worker_processes, and four stay for the settle worker, its round,
# the logical replication launcher and one spare.
max_parallel_workers = 8
max_worker_processes = 12
# The cost of the password hashes the servers make (10, lower on a test network only).
$cost
# The list queries of the windows are short; compiling them costs the first large one of a
# session up to a second and gains nothing.
jit = off
CONF
    # The superuser only through the server's own socket, proved by the socket itself (peer):
    # for the servers' user, and for root, who started the network and may act as that user
    # anyway (netctl's and the tests' maintenance); the server's own session from its pool
    # there; everyone else with a password over TLS.
    { echo "korvo $(pool_user) postgres"; [[ $EUID -ne 0 ]] || echo "korvo root postgres"; } |
        pg_file put "$data/pg_ident.conf" || exit 1
    pg_file put "$data/pg_hba.conf" <<HBA || exit 1
local     all       postgres                 peer map=korvo
local     ubo       korvo_self               scram-sha-256
hostssl   ubo       all       127.0.0.0/8    scram-sha-256
hostnossl all       all       0.0.0.0/0      reject
hostnossl all       all       ::/0           reject
HBA
}

# Puts the built guard module into lib/ of the run folder, where every server loads it from
# (the build folder may be closed to the postgres user). A changed module is put beside the old
# one and renamed over it, so running servers keep theirs until netctl restarts them.
install_guard() {
    [[ -f $GUARD_LIB ]] || die "the servers' guard module is not built ($GUARD_LIB): run ./run build"
    [[ -L $RUN/lib ]] && die "$RUN/lib is a link: refusing it"
    mkdir -p "$RUN/lib"
    chmod 755 "$RUN/lib"
    cmp -s "$GUARD_LIB" "$RUN/lib/korvo_guard.so" && return 0
    cp "$GUARD_LIB" "$RUN/lib/korvo_guard.so.new"
    chmod 755 "$RUN/lib/korvo_guard.so.new"
    mv -f "$RUN/lib/korvo_guard.so.new" "$RUN/lib/korvo_guard.so"
    GUARD_CHANGED=1
}

port_taken() { # address -> 0 when something listens there
    (exec 3<>"/dev/tcp/$1/$PORT") 2>/dev/null
}

start_server() { # name
    local name=$1 addr
    addr=$(addr_of "$name")
    if running "$name"; then
        as_pg_bounded "$PG_CTL_WAIT" "$PGBIN/pg_ctl" -D "$RUN/$name/data" reload >/dev/null
        # A setting that takes effect only at start (max_prepared_transactions) or a new guard
        # module restarts it.
        if [[ $GUARD_CHANGED == 1 ||
              $(psql_su "$name" postgres -tAc "select count(*) from pg_settings where pending_restart") != 0 ]]; then
            as_pg_bounded "$PG_CTL_WAIT" "$PGBIN/pg_ctl" -D "$RUN/$name/data" -l "$RUN/$name/server.log" -m fast -w -t 60 restart >/dev/null ||
                die "server $name ($addr:$PORT) did not restart; see $RUN/$name/server.log"
            running "$name" || die "server $name ($addr:$PORT) did not restart; see $RUN/$name/server.log"
        fi
        return 0
    fi
    if port_taken "$addr"; then
        die "address $addr port $PORT is already taken by another program; set KORVO_NET_HOSTS to free addresses"
    fi
    pg_file append "$RUN/$name/server.log" </dev/null || exit 1
    as_pg_bounded "$PG_CTL_WAIT" "$PGBIN/pg_ctl" -D "$RUN/$name/data" -l "$RUN/$name/server.log" -w -t 60 start >/dev/null ||
        die "server $name ($addr:$PORT) did not start; see $RUN/$name/server.log"
    # Its pid noted now, so that later commands find it without reading its pid file.
    running "$name" || die "server $name ($addr:$PORT) did not start; see $RUN/$name/server.log"
}
