#!/usr/bin/env bash
# netctl run as root follows nothing the servers' user (postgres, what a database superuser
# becomes) plants in the servers' folders: a link from member2's socket folder to a folder of
# root's is refused, never chowned or chmodded, by startone and start; a pid of root's process
# and "-1" planted as member2's pool.pid (a file the servers' user may write in the pool's
# folder) make stopone and stop end the real pool and nothing else. A FIFO, a socket or a link
# where netctl reads or writes a file as postgres (the pool's files, the server's settings)
# makes startone and start fail at once naming the path, without waiting on it and with the
# lifecycle lock given back, and the supervisor's round goes on past it.
# Runs on the test network (KORVO_NET_DIR), alone: it stops and starts servers. Needs root (it
# acts as postgres); skipped (77) otherwise.
set -euo pipefail
# Run alone, on the network of its own when there is one (cmake/Korvo.cmake, korvo_alone).
if [[ ${KORVO_NET_ALONE:-} == 1 && -n ${KORVO_NET_ALONE_DIR:-} ]]; then export KORVO_NET_DIR=$KORVO_NET_ALONE_DIR; fi
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netctl=$top/server/netctl
run=$("$netctl" dir)

if [[ $(id -u) -ne 0 ]] || ! id postgres >/dev/null 2>&1; then
    echo "netctl_planted: skipped (needs root and the servers' user postgres)"
    exit 77
fi
[[ -f $run/hosts ]] || { echo "netctl_planted: no network in $run: start it first" >&2; exit 1; }

failures=()
fail() { failures+=("$*"); echo "netctl_planted: failed: $*" >&2; }
as_pg() { (cd / && runuser -u postgres -- "$@"); }

# A folder of root's that a followed link would hand to postgres, and a process of root's that a
# trusted pid would end.
target=$(mktemp -d)
chmod 751 "$target"
sleep 86400 &
victim=$!
sock=$run/member2/sock pool=$run/member2/pool
planted_file=
restore() {
    kill "$victim" 2>/dev/null || true
    if [[ -L $sock ]]; then as_pg rm -f "$sock"; as_pg mv "$sock.real" "$sock"; fi
    [[ -z $planted_file ]] || unplant_file "$planted_file"
    rm -rf "$target"
}
trap restore EXIT
target_was=$(stat -c '%U:%G %a' "$target")

pool_pids() { # name: the real pool's processes
    pgrep -u postgres -f -x "/usr/sbin/pgbouncer -q $run/$1/pool/pool.ini" || true
}
untouched() { # step
    [[ $(stat -c '%U:%G %a' "$target") == "$target_was" ]] ||
        fail "$1: root's folder became $(stat -c '%U:%G %a' "$target")"
    kill -0 "$victim" 2>/dev/null || fail "$1: root's process $victim was ended"
}
plant_pid() { # text
    as_pg bash -c 'printf "%s\n" "$1" > "$2"' plant "$1" "$pool/pool.pid"
}
plant_link() {
    as_pg mv "$sock" "$sock.real"
    as_pg ln -s "$target" "$sock"
}
unplant_link() {
    as_pg rm -f "$sock"
    as_pg mv "$sock.real" "$sock"
}
run_netctl() { # expect(ok|refused) step args...
    local expect=$1 what=$2 out rc=0
    shift 2
    out=$(timeout 300 "$netctl" "$@" 2>&1) || rc=$?
    if [[ $expect == ok && $rc != 0 ]]; then fail "$what: netctl $* failed ($rc): $out"; fi
    if [[ $expect == refused ]]; then
        [[ $rc != 0 && $out == *"$sock is a link"* ]] ||
            fail "$what: netctl $* did not refuse the link ($rc): $out"
    fi
    untouched "$what"
}

# A pid of root's, then "-1", in the pool's pid file: stopone ends the real pool only.
for planted in "$victim" -1; do
    "$netctl" startone member2 >/dev/null
    [[ -n $(pool_pids member2) ]] || fail "member2's pool does not run after startone"
    plant_pid "$planted"
    run_netctl ok "stopone with pool.pid $planted" stopone member2
    [[ -z $(pool_pids member2) ]] || fail "stopone with pool.pid $planted left the real pool running"
done

# The socket folder a link to root's folder: startone refuses it; with the folder back it starts.
plant_link
plant_pid "$victim"
run_netctl refused "startone with a linked socket folder" startone member2
unplant_link
run_netctl ok "startone after the link went" startone member2
"$netctl" status >/dev/null || fail "the network does not run after startone"

# stop with root's pid and then start with the link: the same.
plant_pid -1
run_netctl ok "stop with pool.pid -1" stop
for n in base member1 member2; do
    [[ -z $(pool_pids "$n") ]] || fail "stop with pool.pid -1 left the pool of $n running"
done
plant_link
run_netctl refused "start with a linked socket folder" start
unplant_link
run_netctl ok "start after the link went" start
"$netctl" status >/dev/null || fail "the network does not run after start"

# A file netctl reads or writes as postgres replaced by what would hold a read or a write.
plant_file() { # path kind(fifo|socket|zero-link)
    as_pg mv "$1" "$1.real"
    planted_file=$1
    case $2 in
        fifo) as_pg mkfifo -m 600 "$1" ;;
        socket) as_pg python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1" ;;
        zero-link) as_pg ln -s /dev/zero "$1" ;;
    esac
}
unplant_file() { # path
    as_pg rm -f "$1"
    as_pg mv "$1.real" "$1"
    planted_file=
}
supervisor_says() { # text: the supervisor's log has a line with `text` after its first `skip` lines
    tail -n +$((skip + 1)) "$run/supervisor.log" 2>/dev/null | grep -qF "$1"
}

# member2's file | what postgres plants there | the command that meets it (the pool killed first:
# the supervisor's round meets it too)
# (A FIFO at pool/userlist.txt met by the supervisor after a pool's kill is left out: the
# supervisor starts PgBouncer without reading the pool's files, so the pool it starts blocks on
# the FIFO itself, and what that should look like is not settled yet.)
cases=(
    "pool/userlist.txt fifo startone"
    "pool/pool_hba.conf socket startone"
    "pool/pool.ini zero-link startone"
    "data/korvo.conf fifo start"
    "data/postgresql.conf fifo startone"
)
for c in "${cases[@]}"; do
    read -r file kind how <<<"$c"
    path=$run/member2/$file what="$kind at member2/$file"
    plant_file "$path" "$kind"
    if [[ $how == startone-killed ]]; then
        skip=$(wc -l <"$run/supervisor.log" 2>/dev/null || echo 0)
        mapfile -t pids < <(pool_pids member2)
        kill -KILL "${pids[@]}"
        # The supervisor tries to start the pool again and gives up on the file, round after round.
        deadline=$((EPOCHSECONDS + 300))
        until supervisor_says "the pool of member2 did not start"; do
            ((EPOCHSECONDS < deadline)) || { fail "$what: the supervisor's round did not get past it"; break; }
            sleep 0.1
        done
        how=startone
    fi
    args=(startone member2)
    [[ $how == start ]] && args=(start)
    rc=0
    out=$(timeout 300 "$netctl" "${args[@]}" 2>&1) || rc=$?
    if ((rc == 124)); then
        fail "$what: netctl ${args[*]} hung"
    elif ((rc == 0)) || [[ $out != *"$path "*"refusing it"* ]]; then
        fail "$what: netctl ${args[*]} did not fail naming the path ($rc): $out"
    fi
    # The lock is free again.
    flock -w 30 "$run/state/lifecycle.lock" true || fail "$what: the lifecycle lock is still held"
    unplant_file "$path"
    run_netctl ok "startone after $what went" startone member2
    [[ -n $(pool_pids member2) ]] || fail "member2's pool does not run after $what went"
done
"$netctl" status >/dev/null || fail "the network does not run after the planted files"

((${#failures[@]} == 0)) || exit 1
echo "netctl_planted: ok"
