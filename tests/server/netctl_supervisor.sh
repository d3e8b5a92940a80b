#!/usr/bin/env bash
# The network's lifecycle lock and its supervisor: the supervisor is the pools' parent, and a pool
# killed, or killed again at once, is back as its child, one per server; another user (nobody)
# cannot open the lock; a supervisor killed at rest or inside its round, or stopped (SIGSTOP) at
# rest or inside its round, is named by status, leaves the lock free or is replaced, startone
# returns, nothing of the old supervisor's session is left within seconds and every pool is the
# new one's child, none doubled; a command that cannot get the lock fails after its bound naming
# the holder. Runs on the test network (KORVO_NET_DIR), alone: it
# starts servers and kills the supervisor others rely on. Needs root (it acts as nobody);
# skipped (77) otherwise.
set -euo pipefail
# Run alone, on the network of its own when there is one (cmake/Korvo.cmake, korvo_alone).
if [[ ${KORVO_NET_ALONE:-} == 1 && -n ${KORVO_NET_ALONE_DIR:-} ]]; then export KORVO_NET_DIR=$KORVO_NET_ALONE_DIR; fi
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netctl=$top/server/netctl
run=$("$netctl" dir)
state=$run/state
lock=$state/lifecycle.lock

if [[ $(id -u) -ne 0 ]] || ! id nobody >/dev/null 2>&1; then
    echo "netctl_supervisor: skipped (needs root and the user nobody)"
    exit 77
fi
[[ -f $state/supervisor.pid ]] || { echo "netctl_supervisor: no supervisor in $run: start the network first" >&2; exit 1; }

failures=()
fail() { failures+=("$*"); echo "netctl_supervisor: failed: $*" >&2; }
trap 'rm -f "$state/test-hold-round"' EXIT

# Polls `condition` (a command) every 0.1 s for up to `seconds`, scaled for a busy machine.
until_true() { # seconds command...
    local end=$((SECONDS + $1 * ${KORVO_TEST_SLOWDOWN:-3}))
    shift
    until "$@"; do ((SECONDS < end)) || return 1; sleep 0.1; done
}
supervisor() { cut -d' ' -f1 "$state/supervisor.pid" 2>/dev/null; }
status_says() { local out; out=$("$netctl" status 2>&1) || true; [[ $out == *"$1"* ]]; }
lock_free() { flock -n "$lock" true; }
session_gone() { [[ -z $(ps -o pid= -s "$1" 2>/dev/null) ]]; }
gone() { ! kill -0 "$1" 2>/dev/null; }
held() { [[ -s $state/test-round-held ]]; }
# Whether the process `pid` catches SIGHUP (a supervisor just started has not set its traps).
catches_hup() { (( 16#$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0) & 1 )); }
pool_of() { cut -d' ' -f1 "$state/pool.$1" 2>/dev/null; }
parent_of() { ps -o ppid= -p "$1" 2>/dev/null | tr -d ' '; }
# Every pool runs once, as the child of the supervisor, with the pid the supervisor noted.
pools_sound() {
    local n sup pids
    sup=$(supervisor)
    for n in base member1 member2; do
        pids=$(pgrep -u postgres -f -x "/usr/sbin/pgbouncer -q $run/$n/pool/pool.ini" | tr '\n' ' ')
        [[ $pids == "$(pool_of "$n") " && $(parent_of "$(pool_of "$n")") == "$sup" ]] || return 1
    done
}
pools_say() {
    local n
    for n in base member1 member2; do
        printf '%s: noted %s, running %s; ' "$n" "$(pool_of "$n")" \
            "$(pgrep -u postgres -f -x "/usr/sbin/pgbouncer -q $run/$n/pool/pool.ini" | tr '\n' ' ')"
    done
    echo "supervisor $(supervisor)"
}
# Whether the pool of `name` is a new one (not `old`) that answers on its socket.
pool_back() { # name old
    local now
    now=$(pool_of "$1")
    [[ -n $now && $now != "$2" ]] && kill -0 "$now" 2>/dev/null &&
        runuser -u postgres -- pg_isready -q -h "$run/$1/pool" -p 6432 -d postgres -t 2 >/dev/null 2>&1
}

# The pools are the supervisor's children. A pool killed is back; killed again as soon as it is
# back, it is back again; each time one pool per server, the supervisor's child.
pools_sound || fail "the pools are not the supervisor's children: $(pools_say)"
for case in "killed member1" "again member1" "killed base"; do
    read -r _ name <<<"$case"
    old=$(pool_of "$name")
    [[ -n $old ]] || { fail "$case: no pool of $name noted"; continue; }
    kill -KILL "$old"
    until_true 10 pool_back "$name" "$old" || fail "$case: the pool of $name is not back: $(pools_say)"
    until_true 10 pools_sound || fail "$case: $(pools_say)"
done

# Another user cannot open the lock at all (so it cannot hold it).
if runuser -u nobody -- bash -c 'exec 8<"$1" && flock -n 8' nobody "$lock" 2>/dev/null; then
    fail "nobody opened and locked $lock"
fi
[[ $(stat -c '%U %a' "$lock") == "root 600" ]] || fail "the lock is $(stat -c '%U %a' "$lock"), not root's 600"

# Each case: how the supervisor is ended (KILL or STOP), at rest or inside its round (the test
# hook state/test-hold-round keeps the round waiting with a helper process of its own), what
# status says then, and whether the lock is free before the next command.
for case in "KILL rest dead free" "KILL round dead free" "STOP rest stopped free" "STOP round stopped held"; do
    read -r signal where word lockstate <<<"$case"
    sup=$(supervisor)
    [[ -n $sup ]] || { fail "$case: no supervisor"; continue; }
    helper=
    if [[ $where == round ]]; then
        # A round under the lock: the supervisor does one when asked by SIGHUP (and after a
        # pool ended).
        touch "$state/test-hold-round"
        until_true 10 catches_hup "$sup" || fail "$case: the supervisor $sup does not catch SIGHUP"
        kill -HUP "$sup"
        until_true 10 held || fail "$case: the supervisor's round did not start"
        helper=$(cat "$state/test-round-held" 2>/dev/null || true)
    fi
    if [[ $where == rest ]]; then
        # At rest means between rounds: while the test holds the lock, the supervisor's round
        # cannot hold it, so the signal cannot catch it inside one.
        exec 7>>"$lock"
        flock -w 60 7 || fail "$case: the test could not take the lock"
        kill "-$signal" "$sup"
        exec 7>&-
    else
        kill "-$signal" "$sup"
    fi
    rm -f "$state/test-hold-round"
    until_true 10 status_says "supervisor $word" || fail "$case: status says: $("$netctl" status 2>&1 | tail -n 1)"
    if [[ $lockstate == free ]]; then lock_free || fail "$case: the lock is held"; fi
    out=$(timeout 200 "$netctl" startone member2 2>&1) || fail "$case: startone failed: $out"
    new=$(supervisor)
    [[ -n $new && $new != "$sup" ]] || fail "$case: startone did not replace the supervisor ($sup, now $new)"
    until_true 10 gone "$sup" || fail "$case: the old supervisor $sup is still there"
    until_true 10 session_gone "$sup" || fail "$case: its session left $(ps -o pid=,args= -s "$sup" | tr '\n' ';')"
    [[ -z $helper ]] || until_true 10 gone "$helper" || fail "$case: its helper $helper is still there"
    until_true 10 status_says "supervisor running" || fail "$case: the new supervisor does not run"
    until_true 10 pools_sound || fail "$case: the pools after the replacement: $(pools_say)"
done

# A command that cannot get the lock waits its bound and then names the holder.
flock -o "$lock" sleep 600 &
holder=$!
until_true 10 bash -c '! flock -n "$1" true' _ "$lock" || fail "the test could not take the lock"
out=$(KORVO_NET_LOCK_WAIT=2 timeout 100 "$netctl" startone member2 2>&1) && fail "startone ran while the lock was held: $out"
[[ $out == *"held after 2 s, by pid $holder (flock -o $lock sleep 600"* ]] || fail "startone did not name the lock's holder: $out"
sleeper=$(pgrep -P "$holder" || true)
kill "$holder" $sleeper 2>/dev/null || true
wait "$holder" 2>/dev/null || true

((${#failures[@]} == 0)) || exit 1
echo "netctl_supervisor: ok"
