# shellcheck shell=bash

# The network's lifecycle: the lifecycle lock (with_lifecycle_lock, lock_holder) and the commands
# that hold it: start, stop, stopone/startone and reset/demo.
#
# The pools' lifecycle. A server's pool starts before the server and stops after it: a caller
# that comes meanwhile reaches the pool and is told by the server itself that it is starting or
# stopping (the far server named), never that the pool is missing (the own server named).
# stopone marks the server down (state/down.NAME) and ends the server's sessions, then its pool;
# startone clears the mark, starts the pool, then the server, and then has every running pool
# open a link to it, and its own pool a link to every other server, until one goes through
# (prime_links): a pool whose logins to the stopped server failed would otherwise refuse its
# next callers (PgBouncer's server_login_retry) and the first call after the restart would
# fail; its resolve runs once those links answer. The pools are the children of the network's
# supervisor (supervise; its pid in state/supervisor.pid, its log supervisor.log), which the
# lifecycle commands start and `stop` ends: it starts each pool in the foreground, sleeps until
# one ends and starts it again, unless stopone marked its server down (after a pause that
# doubles when the pool dies again within seconds); netctl knows the pools by the pids it notes
# in state/. start, stop, stopone, startone, reset and demo hold the network's lifecycle lock
# (state/lifecycle.lock, netctl's user's alone) while they run, wait for it at most LOCK_WAIT
# seconds and then fail naming its holder; the supervisor takes the lock before it starts a
# pool that ended, so it never starts a pool that one of them is stopping. status and check
# name a supervisor that is dead, stopped or hangs inside a round for SUPERVISOR_STALE seconds;
# the next lifecycle command replaces it, ending whatever it left (its pools with it: the new
# one starts them again).

# Who holds the lifecycle lock: the pid and command line of each process /proc/locks names
# for it (not the waiters, "->" lines). The file is read whole first: read line by line, bash
# seeks back after each line, and a table that changed meanwhile gave a line cut short.
lock_holder() {
    local lock=$STATE/lifecycle.lock ino locks line f pid said=''
    ino=$(stat -L -c '%i' "$lock" 2>/dev/null) || { echo "nobody"; return; }
    locks=$(</proc/locks) || locks=''
    while IFS= read -r line; do
        read -r -a f <<<"$line"
        ((${#f[@]} >= 6)) && [[ ${f[1]} == FLOCK && ${f[5]##*:} == "$ino" ]] || continue
        pid=${f[4]}
        said+="${said:+, }pid $pid ($( { tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null || echo gone))"
    done <<<"$locks"
    echo "${said:-nobody}"
}

# Runs this netctl again with the same arguments under the network's lifecycle lock (the lock is
# held by flock, which passes it on to nothing: -o). The lock is a file of netctl's user (0600
# in its state folder), so no other user can take it. While it waits, a supervisor that is
# stopped or hung (which may hold it inside its round) is replaced; after LOCK_WAIT seconds it
# fails naming the holder.
with_lifecycle_lock() {
    [[ ${KORVO_NET_LOCK_HELD:-} == 1 ]] && return 0
    local lock rc said=0 deadline=$((EPOCHSECONDS + LOCK_WAIT))
    run_folder
    lock=$(state_file lifecycle.lock)
    [[ -e $lock ]] || (umask 077; : >>"$lock")
    [[ -f $lock ]] || die "$lock is not a file: refusing it"
    chmod 600 "$lock"
    while :; do
        rc=0
        KORVO_NET_LOCK_HELD=1 KORVO_NET_T0=$T0 flock -E 75 -w 1 -o "$lock" "$NETCTL" "$@" || rc=$?
        ((rc == 75)) || exit "$rc"
        supervisor_state
        if [[ $SUP_STATE == stopped || $SUP_STATE == hung ]]; then
            echo "netctl: $(supervisor_words): replacing it" >&2
            stop_supervisor
            continue
        fi
        ((EPOCHSECONDS < deadline)) ||
            die "the network's lifecycle lock is still held after $LOCK_WAIT s, by $(lock_holder)"
        ((said)) || echo "netctl: waiting for the network's lifecycle lock, held by $(lock_holder)" >&2
        said=1
    done
}

# What every lifecycle command does first: it takes the lock (running this netctl again under
# it), checks the run folder, takes over an older layout's marks, and replaces a supervisor
# that does not run as it should.
enter_lifecycle() {
    with_lifecycle_lock "$@"
    run_folder
    migrate_marks
    # A supervisor that died, was stopped or hangs is ended with what it left (its pools
    # too, which were its children); a new one starts them again at once (but for stop).
    supervisor_state
    case $SUP_STATE in
        dead|stopped|hung)
            echo "netctl: $(supervisor_words): replacing it" >&2
            stop_supervisor
            [[ $cmd == stop ]] || start_supervisor ;;
    esac
}

# netctl start: the servers made when new, their settings written, the pools, the servers, the
# stand-ins and the schema started or loaded where needed, then the supervisor.
start_network() {
    command -v "$PGBIN/postgres" >/dev/null || die "PostgreSQL 15 is not installed ($PGBIN)"
    step "configuring the network in $RUN (addresses ${ADDRS[*]}) ..."
    make_run_dir
    install_guard
    fresh=0 pids=()
    for n in "${NAMES[@]}"; do
        [[ -d $RUN/$n/data ]] && continue
        fresh=1
        step "making server $n ($(addr_of "$n")) with initdb ..."
        init_cluster "$n" & pids+=($!)
    done
    wait_jobs "making the servers" "${pids[@]}" || die "making the servers failed (see above)"
    step "writing the servers' settings ..."
    pids=()
    for n in "${NAMES[@]}"; do
        rm -f "$STATE/down.$n"
        (init_cluster "$n" && configure_cluster "$n") & pids+=($!)
    done
    wait_jobs "writing the servers' settings" "${pids[@]}" || die "writing the servers' settings failed (see above)"
    for n in "${NAMES[@]}"; do
        pool_running "$n" || { step "starting the pools ..."; break; }
    done
    start_pools "${NAMES[@]}"
    pids=()
    for n in "${NAMES[@]}"; do
        running "$n" || step "starting server $n ($(addr_of "$n")) ..."
        start_server "$n" & pids+=($!)
    done
    wait_jobs "starting the servers" "${pids[@]}" || die "starting the servers failed (see above)"
    step "the stand-ins (mail sink, address page, e-invoice service) and the schema ..."
    [[ -n $(own_pid mail.pid mailsink.py) ]] || step "starting the mail sink ..."
    start_mailsink
    [[ -n $(own_pid address.pid addresspage.py) ]] || step "starting the address page ..."
    start_addresspage
    start_einvoice
    SCHEMA_HASH=$(schema_hash)
    pids=()
    for n in "${NAMES[@]}"; do
        old=
        { read -r old < "$(state_file "schema.$n.md5")"; } 2>/dev/null || true
        [[ $old == "$SCHEMA_HASH" ]] || step "loading the schema on $n (its template) ..."
        (build_template "$n"
         if [[ $fresh == 1 || $old != "$SCHEMA_HASH" ]] || ! server_has ubo; then
             step "making the database of $n from its template ..."
             recreate_db "$n"
         fi) &
        pids+=($!)
    done
    # The stand-in's tables load meanwhile (when they changed or its data is new).
    if [[ $EINV_FRESH == 1 || $(einv_hash) != "$(cat "$(state_file einvoice.md5)" 2>/dev/null)" ]]; then
        step "loading the e-invoice stand-in's tables ..."
        load_einvoice
    fi
    [[ -n $(own_pid page.pid einvoicepage.py) ]] || step "starting the e-invoice page ..."
    start_einvoicepage
    wait_jobs "loading the schema" "${pids[@]}" || die "loading the schema failed (see above)"
    supervisor_running || start_supervisor
    step "network up: base ${ADDRS[0]}, member1 ${ADDRS[1]}, member2 ${ADDRS[2]} (settings: $RUN/korvo.ini)"
}

# netctl stop: the stand-ins, then the servers, then their pools with the supervisor.
stop_network() {
    stop_mailsink
    stop_addresspage
    stop_einvoicepage
    stop_einvoice
    # The servers stop first, then their pools (with the supervisor, whose children they are).
    pids=()
    for n in "${NAMES[@]}"; do
        if [[ -e $RUN/$n/data/postmaster.pid ]]; then
            as_pg_bounded "$PG_CTL_WAIT" "$PGBIN/pg_ctl" -D "$RUN/$n/data" -m fast -w -t 60 stop >/dev/null 2>&1 &
            pids+=($!)
        fi
    done
    for n in "${pids[@]}"; do wait "$n" || true; done
    stop_supervisor
    stop_pools "${NAMES[@]}"
    for n in "${NAMES[@]}"; do
        running "$n" && die "server $n did not stop"
    done
    echo "network stopped"
}

# netctl stopone NAME / startone NAME.
one_server() { # stopone|startone name
    name=${2:-}
    [[ -n $name && -n $(addr_of "$name") ]] || die "name one server: ${NAMES[*]}"
    if [[ $cmd == stopone ]]; then
        : >"$(state_file "down.$name")"
        if [[ -e $RUN/$name/data/postmaster.pid ]]; then
            as_pg_bounded "$PG_CTL_WAIT" "$PGBIN/pg_ctl" -D "$RUN/$name/data" -m fast -w -t 60 stop >/dev/null 2>&1 || true
        fi
        running "$name" && die "server $name did not stop"
        stop_pool "$name"
    else
        server_tmp
        rm -f "$(state_file "down.$name")"
        configure_cluster "$name"
        start_pool "$name"
        start_server "$name"
        prime_links "$name"
        resolve_prepared
    fi
    supervisor_running || start_supervisor
    echo "$name $cmd done"
}

# netctl reset / demo: every database afresh from its template, the stand-ins back to their
# first state, and for demo the demo data.
reset_network() {
    for n in "${NAMES[@]}"; do running "$n" || die "server $n is not running; run 'netctl start' first"; done
    make_run_dir
    # The pools' server sessions end with the databases they are in; pools start afresh. The
    # pools' settings are written and the stand-ins made ready while the databases are made
    # (neither needs them).
    demo_step "empty databases on ${NAMES[*]} (the schema, when it changed) ..."
    stop_pools "${NAMES[@]}"
    local configuring standins
    configure_pools "${NAMES[@]}" &
    configuring=$!
    demo_step "the mail sink, the address page and the e-invoice service ..."
    (
        start_mailsink
        start_addresspage
        start_einvoice
        load_einvoice fresh
        start_einvoicepage
        rm -f "$RUN"/mail/inbox/* "$(einv_page_dir)/page.log"
    ) &
    standins=$!
    fresh_dbs "${NAMES[@]}"
    wait "$configuring" || die "the pools of ${NAMES[*]} could not be configured; see above"
    start_pools --configured "${NAMES[@]}"
    wait "$standins" || die "the stand-ins could not be made ready; see above"
    [[ $cmd == demo ]] && load_demo
    echo "network $cmd done"
}
