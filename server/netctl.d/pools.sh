# shellcheck shell=bash

# The connection pools (PgBouncer), one beside each server: their settings (configure_pool),
# started and stopped through the supervisor whose children they are (start_pools, stop_pools),
# known by the pids the supervisor notes (pool_pids, pool_running), and their links primed after
# a server comes back (prime_links).
#
# Beside each server runs its connection pool (PgBouncer, pool/ of the server's folder): the
# links between servers and each server's own session go through it (see start_pool).

# The connection pool beside each server (PgBouncer): its socket's port in the server's pool/
# folder, the connections it opens at most to each server of the network for the links
# (korvo_link; the peer login's limit at each server is this times the servers of the
# network) and to its own server for the server's own session (korvo_xfer_self; the limit of
# korvo_self). A caller past them waits in the pool's queue, at most POOL_WAIT seconds. A
# statement of the peer login ends after PEER_STATEMENT_BOUND seconds (statement_timeout at the
# server); one whose server session hangs (stopped, not running) the pool ends a few seconds
# later (its query_timeout), so no hung partner holds a send or a link for long. Each member
# holds at most a few of a pool's links to one server at once (korvo_link_share in the schema).
POOLPORT=6432
PEER_POOL_SIZE=20
SELF_POOL_SIZE=20
POOL_WAIT=5
PEER_STATEMENT_BOUND=30

# The connection pool beside a server (PgBouncer, run as the servers' user): every link this
# server opens to a server of the network (korvo_link) and its own session (korvo_xfer_self)
# go through it. It listens on a socket in the server's pool/ folder only, which only the
# servers' user may open, and takes that user alone, proved by the socket itself (peer): no
# password is asked for there, and none is kept in the databases. Whoever connects is then
# the peer login (or korvo_self) at the server its entry names. To the peers it speaks TLS
# checked against the network's authority (verify-full), as the peer login with SCRAM; those
# secrets are in a file of its owner only. Transaction pooling: a link holds a server
# connection for one transaction; the own session's entry pools by session, so that what a
# statement set there ends with it.
pool_dir() { echo "$RUN/$1/pool"; }

# The servers' operating-system user: the one login the pool takes.
pool_user() { if [[ $EUID -eq 0 ]]; then echo postgres; else echo "$ME"; fi; }

configure_pool() { # name
    local name=$1 dir=$RUN/$1/pool i entry
    pg_folder "$dir" 700
    # The servers' user is listed with a password nobody holds: the pool lists every login it
    # takes, and takes that one by peer only (pool_hba.conf). Its console's counters (SHOW) are
    # also open to the peer login with its password, for operators and the tests.
    local peer self user nobody
    read_secret peer peer_secret
    read_secret self self_secret
    user=$(pool_user)
    printf -v nobody '%08x%08x%08x%08x' "$SRANDOM" "$SRANDOM" "$SRANDOM" "$SRANDOM"
    {
        printf '"korvo_peer" "%s"\n"korvo_self" "%s"\n"%s" "%s"\n\0' "$peer" "$self" "$user" "$nobody"
        printf 'local all %s peer\nlocal pgbouncer korvo_peer md5\n\0' "$user"
        echo "[databases]"
        for i in "${!NAMES[@]}"; do
            entry=korvo_${ADDRS[$i]//[.:]/_}
            echo "$entry = host=${ADDRS[$i]} port=$PORT dbname=ubo user=korvo_peer"
        done
        echo "korvo_self = host=$RUN/$name/sock port=$PORT dbname=ubo user=korvo_self pool_size=$SELF_POOL_SIZE pool_mode=session"
        cat <<INI

[pgbouncer]
listen_addr =
listen_port = $POOLPORT
unix_socket_dir = $dir
unix_socket_mode = 0600
auth_type = hba
auth_hba_file = $dir/pool_hba.conf
auth_file = $dir/userlist.txt
stats_users = $(pool_user), korvo_peer
pool_mode = transaction
default_pool_size = $PEER_POOL_SIZE
reserve_pool_size = 0
max_client_conn = 800
query_wait_timeout = $POOL_WAIT
query_timeout = $((PEER_STATEMENT_BOUND + 5))
idle_transaction_timeout = 5
server_connect_timeout = 5
server_login_retry = 1
server_idle_timeout = 60
server_tls_sslmode = verify-full
server_tls_ca_file = $RUN/tls/ca.crt
log_connections = 0
log_disconnections = 0
log_stats = 0
logfile = $dir/pool.log
INI
        printf '\0'
    } | as_pg_write "$dir/userlist.txt" "$dir/pool_hba.conf" "$dir/pool.ini"
}

# The pool of a server: the PgBouncer process its supervisor started (state/pool.NAME, which the
# supervisor writes: its pid and start time), in FOUND while that process is still the pool.
# Nothing the servers' user writes is read and no process list is searched.
pool_pids() { # name
    local pid start
    FOUND=()
    { read -r pid start < "$STATE/pool.$1"; } 2>/dev/null || return 0
    proc_is "$pid" "$PGBOUNCER" "$PG_UID" "$RUN/$1/pool/pool.ini" &&
        [[ ${PROC_STAT[19]} == "$start" ]] && FOUND=("$pid")
    return 0
}

pool_running() { # name
    pool_pids "$1"
    ((${#FOUND[@]}))
}

# Whether the pool of the server `name` runs and listens: the supervisor's child, its socket
# there and answering (a killed pool leaves its socket behind until the next one takes it over).
pool_listens() { # name
    pool_running "$1" && [[ -S $RUN/$1/pool/.s.PGSQL.$POOLPORT ]] && pool_answers "$1"
}

# Configures the pools of the named servers (all at once); a running one reloads its settings
# (SIGHUP), one that does not run the supervisor starts (asked by ask_supervisor, the supervisor
# started first when none runs). Waits until each listens. With --configured, the settings of
# pools that do not run were written already (configure_pools).
start_pools() { # [--configured] name...
    local name pids=() failed=0 pid i waiting=() left configured=0
    [[ ${1:-} == --configured ]] && { configured=1; shift; }
    command -v "$PGBOUNCER" >/dev/null || die "PgBouncer is not installed ($PGBOUNCER)"
    for name in "$@"; do
        pool_pids "$name"
        if ((${#FOUND[@]})); then
            (configure_pool "$name" && kill -HUP "${FOUND[@]}") &
            pids+=($!)
        else
            waiting+=("$name")
            ((configured)) || { configure_pool "$name" & pids+=($!); }
        fi
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    ((failed == 0)) || die "the pools of ${*} could not be configured; see above"
    ((${#waiting[@]})) || return 0
    supervisor_running || start_supervisor
    # Asked again each second: a signal that came just before the supervisor's wait began is
    # seen only at its next wake.
    for ((i = 0; i < 1000; i++)); do
        ((i % 50)) || ask_supervisor
        left=()
        for name in "${waiting[@]}"; do pool_listens "$name" || left+=("$name"); done
        waiting=("${left[@]}")
        ((${#waiting[@]})) || return 0
        sleep 0.02
    done
    die "the pool of ${waiting[0]} did not start; see $(pool_dir "${waiting[0]}")/pool.log and $RUN/supervisor.log"
}

start_pool() { start_pools "$1"; }

# Writes the settings of the named servers' pools (all at once); 1 when one failed.
configure_pools() { # name...
    local name pids=() failed=0 pid
    for name in "$@"; do
        configure_pool "$name" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    return $failed
}

# Stops the pools of the named servers together (immediate shutdown: their clients are gone or
# go with them) and waits until each has ended. The supervisor starts none of them again before
# the command ends (it waits for the lifecycle lock first), and none of a server marked down.
stop_pools() { # name...
    local name pids=()
    for name in "$@"; do
        pool_pids "$name"
        pids+=("${FOUND[@]}")
    done
    end_procs 100 "${pids[@]}" || die "a pool did not stop (${pids[*]})"
}

stop_pool() { stop_pools "$1"; }

# Whether something listens on the pool's socket of the server `name` (pg_isready: 0 accepting,
# 1 refusing this caller; 2 no answer, 3 no attempt).
pool_answers() { # name
    local rc=0
    "$PGBIN/pg_isready" -q -h "$RUN/$1/pool" -p "$POOLPORT" -d postgres -t 2 </dev/null >/dev/null 2>&1 || rc=$?
    ((rc < 2))
}

# Has every running pool open a link to the server `name`, and that server's pool a link to
# every other running server and to its own server's session, each retried until it goes
# through (all at once): a pool whose logins to a server failed while it was stopped or starting
# refuses callers until one of its logins succeeds. Each gives up after 30 s.
prime_links() { # name
    local name=$1 n m pids=()
    for n in "${NAMES[@]}"; do
        pool_running "$n" || continue
        if [[ $n == "$name" ]]; then
            for m in "${NAMES[@]}"; do
                [[ $m == "$name" ]] || running "$m" || continue
                prime_link "$n" "$(pool_entry "$m")" & pids+=($!)
            done
            prime_link "$n" korvo_self & pids+=($!)
        else
            prime_link "$n" "$(pool_entry "$name")" & pids+=($!)
        fi
    done
    for n in "${pids[@]}"; do wait "$n" || true; done
}

pool_entry() { local a; a=$(addr_of "$1"); echo "korvo_${a//[.:]/_}"; } # name -> the pool's entry

prime_link() { # pool-name entry
    local i
    for i in $(seq 300); do
        as_pg_bounded 10 "$PGBIN/psql" -X -q -h "$(pool_dir "$1")" -p $POOLPORT -U "$(pool_user)" -d "$2" \
            -tAc "select 1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "netctl: the pool of $1 does not reach $2" >&2
    return 1
}
