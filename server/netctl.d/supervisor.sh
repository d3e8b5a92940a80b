# shellcheck shell=bash

# The pools' supervisor: a process of its own (`netctl supervise`, started by start_supervisor
# in a session of its own) that is the parent of the pools, starts each in the foreground, sleeps
# in `wait` until one ends and starts it again with a back-off; its state as status and check
# name it (supervisor_state), and its ending with everything it started (stop_supervisor).

# The supervisor of the network (started by the lifecycle commands, ended by netctl stop): the
# parent of the pools. Its pid and start time in state/supervisor.pid; state/supervisor.round
# holds the second its current round began (0 between rounds); state/pool.NAME the pid and start
# time of each pool it started.
#
# Its state in SUP_STATE: none (no pid file), dead, stopped (SIGSTOP), hung (inside one round for
# over SUPERVISOR_STALE seconds) or running; its pid in SUP_PID.
supervisor_state() {
    local pid start stamp=0
    SUP_STATE=none SUP_PID=
    { read -r pid start < "$STATE/supervisor.pid"; } 2>/dev/null || return 0
    SUP_PID=$pid SUP_STATE=dead
    proc_is "$pid" "$BASH" "$EUID" supervise && [[ ${PROC_STAT[19]} == "$start" ]] || return 0
    if [[ ${PROC_STAT[0]} == [Tt] ]]; then SUP_STATE=stopped; return 0; fi
    { read -r stamp < "$STATE/supervisor.round"; } 2>/dev/null || true
    [[ $stamp =~ ^[0-9]+$ ]] || stamp=0
    if ((stamp && EPOCHSECONDS - stamp > SUPERVISOR_STALE)); then SUP_STATE=hung; else SUP_STATE=running; fi
}

supervisor_running() { supervisor_state; [[ $SUP_STATE == running ]]; }

# What status and check say of a supervisor that does not run.
supervisor_words() {
    case $SUP_STATE in
        none) echo "the supervisor of the network is not running" ;;
        dead) echo "the supervisor of the network (pid $SUP_PID) is dead" ;;
        stopped) echo "the supervisor of the network (pid $SUP_PID) is stopped (SIGSTOP)" ;;
        hung) echo "the supervisor of the network (pid $SUP_PID) has been inside one round for over $SUPERVISOR_STALE s" ;;
    esac
}

# Starts the supervisor (in a session and process group of its own: setsid), which starts at
# once the pool of every server not marked down.
start_supervisor() {
    local pid
    stop_supervisor
    echo 0 >"$(state_file supervisor.round)"
    KORVO_NET_LOCK_HELD= setsid "$NETCTL" supervise </dev/null >>"$RUN/supervisor.log" 2>&1 &
    pid=$!
    proc_stat "$pid" || die "the supervisor did not start; see $RUN/supervisor.log"
    echo "$pid ${PROC_STAT[19]}" >"$(state_file supervisor.pid)"
}

# Has the running supervisor start now, without the lifecycle lock (the caller holds it), the
# pool of every server not marked down that has none (SIGUSR1), once it catches the signal (a
# supervisor only starting would be ended by it; it does that round at its start anyway).
ask_supervisor() {
    local status=''
    supervisor_state
    [[ $SUP_STATE == running ]] || return 0
    { IFS= read -r -d '' status < "/proc/$SUP_PID/status"; } 2>/dev/null || true
    [[ $status =~ $'\n'SigCgt:[[:space:]]*([0-9a-fA-F]+) ]] || return 0
    (((16#${BASH_REMATCH[1]} >> 9) & 1)) || return 0
    kill -USR1 "$SUP_PID" 2>/dev/null
    return 0
}

# Ends the supervisor (dead, stopped, hung or running) and every process of its process group:
# its pools, a pause or a wait for the lock. A running one ends its pools itself (TERM) and then
# exits; of one that was killed or is stopped, the group is killed. Everything the supervisor
# starts stays in its group, so nothing of it is left, and a pool is never left beside the next
# supervisor's.
stop_supervisor() {
    local pid start
    { read -r pid start < "$STATE/supervisor.pid"; } 2>/dev/null || return 0
    rm -f "$STATE/supervisor.pid"
    [[ $pid =~ ^[1-9][0-9]*$ && $start =~ ^[0-9]+$ ]] || return 0
    if proc_is "$pid" "$BASH" "$EUID" supervise && [[ ${PROC_STAT[19]} == "$start" ]]; then
        kill -CONT "$pid" 2>/dev/null || true
        end_procs 60 "$pid" || die "the supervisor ($pid) did not stop"
    elif proc_stat "$pid" && [[ ${PROC_STAT[19]} != "$start" ]]; then
        return 0   # the number is another process's now: the supervisor's group has none left
    fi
    end_group "$pid"
}

# Kills what is left of the process group `pgid` and waits until it is empty. A group's number
# is no new process's while any process of the group lives, so it names no stranger's group.
end_group() { # pgid
    local i
    kill -KILL -- "-$1" 2>/dev/null || return 0
    for ((i = 0; i < 100; i++)); do
        kill -0 -- "-$1" 2>/dev/null || return 0
        sleep 0.05
    done
}

# The tests' hook: while netctl's user keeps state/test-hold-round, the supervisor's round under
# the lock waits holding the lock, with a helper process of its own (as a pool it starts would
# be), and says so in state/test-round-held. Its sleeps keep no copy of the lock.
hold_round() {
    local helper
    (exec sleep 600) 9>&- &
    helper=$!
    echo "$helper" >"$STATE/test-round-held"
    while [[ -e $STATE/test-hold-round ]] && ((!ending)); do sleep 0.1 9>&-; done
    rm -f "$STATE/test-round-held"
    kill "$helper" 2>/dev/null || true
    wait "$helper" 2>/dev/null || true
}

# The time in milliseconds.
now_ms() { local t=${EPOCHREALTIME/[.,]/}; NOW=$((t / 1000)); }

# The supervisor: the parent of the pools, asleep in `wait` until one of its children ends or a
# signal comes, so at rest it costs nothing. It starts each pool in the foreground as the
# servers' user (setpriv, which runs the program in its own process: the child's pid is the
# pool's) and notes its pid and start time in state/pool.NAME. When a pool ends it starts it
# again: at once, or, when it died within five seconds of its start three times in a row, after
# a pause that doubles each time (half a second up to 30 s; a sleep child wakes it). A round
# that starts a pool again after its end waits for the lifecycle lock first (a flock child; the
# lock is given back by closing the descriptor), so it never starts a pool that a command of
# netctl is stopping, and starts none of a server stopone marked down (state/down.NAME).
# Signals: USR1, a lifecycle command that holds the lock asks for the pools that do not run,
# now and without back-off (start, startone, reset); HUP, a round under the lock; TERM, it ends
# its pools and exits. Whatever it starts runs without the lock's descriptor (9).
supervise() {
    local n p rc keeper timer=0 due=0 lockjob=0 tick=0 look=1 want=0 ending=0 lock pgrun=()
    local -A child=() started=() fails=() after=()
    lock=$(state_file lifecycle.lock)
    cd /
    exec 9>>"$lock"
    [[ $EUID -ne 0 ]] || pgrun=(setpriv --reuid=postgres --regid=postgres --init-groups --)
    trap 'look=1' USR1
    trap 'want=1' HUP
    trap 'ending=1' TERM INT
    # A child that never ends, so that the wait below always has one to wait for.
    sleep infinity 9>&- &
    keeper=$!
    while ((!ending)); do
        if ((look)); then
            look=0
            pool_round asked
        fi
        if ((want && !lockjob && !ending)); then
            flock 9 &
            lockjob=$!
        fi
        # A child that ended without `wait -n` naming it (bash can take a child's end while the
        # supervisor runs something else and then not report it) is found gone here; its status
        # is kept for `wait PID` (127 when not: a lock child's end then counts as a failure, the
        # lock is given back and asked for again).
        p=
        for n in "$lockjob" "$timer" "$tick" "${child[@]}"; do
            ((n == 0)) || kill -0 "$n" 2>/dev/null || { p=$n; break; }
        done
        if [[ -n $p ]]; then
            rc=0
            wait "$p" 2>/dev/null || rc=$?
        else
            # While the lock is asked for, a tick wakes the supervisor each second to look.
            if ((lockjob && !tick)); then
                sleep 1 9>&- &
                tick=$!
            fi
            p= rc=0
            wait -n -p p || rc=$?
            [[ -n ${p:-} ]] || continue   # wait unsets it when a signal ended the wait
        fi
        if ((p == tick)); then
            tick=0
        elif ((p == lockjob)); then
            lockjob=0
            if ((rc == 0)); then
                want=0
                pool_round locked
            else
                printf '%(%F %T)T waiting for the lifecycle lock failed (%d): trying again in a second\n' -1 "$rc"
                want=0
                now_ms
                arm $((NOW + 1000))
            fi
            exec 9>&- 9>>"$lock"
        elif ((p == timer)); then
            timer=0 due=0 want=1
        elif ((p == keeper)); then
            sleep infinity 9>&- &
            keeper=$!
        else
            for n in "${!child[@]}"; do
                ((child[$n] == p)) || continue
                unset "child[$n]"
                : >"$STATE/pool.$n"
                pool_ended "$n" "$rc"
                want=1
            done
        fi
    done
    # Its pools end with it, before it exits (netctl stop stops the servers first).
    for n in "${!child[@]}"; do kill -TERM "${child[$n]}" 2>/dev/null || true; done
    for n in "${!child[@]}"; do wait "${child[$n]}" 2>/dev/null || true; : >"$STATE/pool.$n"; done
    for p in "$keeper" "$timer" "$lockjob" "$tick"; do ((p == 0)) || kill "$p" 2>/dev/null || true; done
    exit 0
}

# The supervisor's note of the end of the pool of `name` (its exit status `rc`): when it may be
# started again (now, or after the pause of a pool that keeps dying).
pool_ended() { # name rc
    local n=$1 now i=0 NOW
    now_ms
    now=$NOW
    if ((now - ${started[$n]:-0} < 5000)); then fails[$n]=$((${fails[$n]:-0} + 1)); else fails[$n]=0; fi
    ((fails[$n] < 3)) || i=$((500 << (fails[$n] < 9 ? fails[$n] - 3 : 6)))
    ((i < 30000)) || i=30000
    after[$n]=$((now + i))
    if ((i)); then
        printf '%(%F %T)T the pool of %s ended (%d) and died again: starting it in %d ms\n' -1 "$n" "$2" "$i"
    else
        printf '%(%F %T)T the pool of %s ended (%d)\n' -1 "$n" "$2"
    fi
}

# Wakes the supervisor at `at` (milliseconds) for a round under the lock: one sleep child, a
# sooner time replacing a later one.
arm() { # at
    local d NOW
    ((timer && due <= $1)) && return 0
    ((timer)) && kill "$timer" 2>/dev/null
    now_ms
    d=$(($1 - NOW))
    ((d > 0)) || d=1
    due=$1
    printf -v d '%d.%03d' $((d / 1000)) $((d % 1000))
    sleep "$d" 9>&- &
    timer=$!
}

# One round of the supervisor (asked: by a command holding the lock, without back-off; locked:
# its own, holding the lock): starts the pool of every server that has a cluster, is not marked
# down and has no pool, unless its pause is not over (then it is woken when it is).
pool_round() { # asked | locked
    local n dir NOW
    printf '%s\n' "$EPOCHSECONDS" >"$STATE/supervisor.round"
    [[ $1 == locked && -e $STATE/test-hold-round ]] && hold_round
    for n in "${NAMES[@]}"; do
        [[ -d $RUN/$n/data && ! -e $STATE/down.$n && -z ${child[$n]:-} ]] || continue
        ((!ending)) || break
        if [[ $1 == asked ]]; then
            fails[$n]=0
            unset "after[$n]"
        fi
        now_ms
        if ((NOW < ${after[$n]:-0})); then
            arm "${after[$n]}"
            continue
        fi
        unset "after[$n]"
        dir=$RUN/$n/pool
        started[$n]=$NOW
        printf '%(%F %T)T starting the pool of %s\n' -1 "$n"
        TMPDIR=$RUN/tmp "${pgrun[@]}" "$PGBOUNCER" -q "$dir/pool.ini" </dev/null 9>&- &
        child[$n]=$!
        proc_stat "$!" && printf '%s %s\n' "$!" "${PROC_STAT[19]}" >"$STATE/pool.$n"
    done
    echo 0 >"$STATE/supervisor.round"
}
