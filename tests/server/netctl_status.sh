#!/usr/bin/env bash
# What netctl status says, case by case: a server whose processes are stopped (SIGSTOP) is "not
# answering", a server stopped by stopone "stopped" with its pool "stopped", and after netctl stop
# every server and pool "stopped" and the network "stopped" (no pool "down"); exit 0 only when
# everything runs. Runs on the test network (KORVO_NET_DIR), alone: it stops servers and the
# network and starts them again. Needs root (it stops the servers' processes); skipped (77)
# otherwise.
set -euo pipefail
# Run alone, on the network of its own when there is one (cmake/Korvo.cmake, korvo_alone).
if [[ ${KORVO_NET_ALONE:-} == 1 && -n ${KORVO_NET_ALONE_DIR:-} ]]; then export KORVO_NET_DIR=$KORVO_NET_ALONE_DIR; fi
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netctl=$top/server/netctl
run=$("$netctl" dir)

if [[ $(id -u) -ne 0 ]]; then
    echo "netctl_status: skipped (needs root)"
    exit 77
fi
[[ -f $run/hosts ]] || { echo "netctl_status: no network in $run: start it first" >&2; exit 1; }

failures=()
fail() { failures+=("$*"); echo "netctl_status: failed: $*" >&2; }

# Polls `condition` (a command) every 0.1 s for up to `seconds`, scaled for a busy machine.
until_true() { # seconds command...
    local end=$((SECONDS + $1 * ${KORVO_TEST_SLOWDOWN:-3}))
    shift
    until "$@"; do ((SECONDS < end)) || return 1; sleep 0.1; done
}

# The servers' processes of member2 (the postmaster and its children), for SIGSTOP and SIGCONT.
member2_procs() {
    local pm
    pm=$(head -n 1 "$run/member2/data/postmaster.pid")
    echo "$pm" $(pgrep -P "$pm")
}
stopped_procs=
resume() { [[ -z $stopped_procs ]] || kill -CONT $stopped_procs 2>/dev/null || true; }
trap resume EXIT

# What status said last, and its exit status.
said= rc=
status_is() { # exit-status line...
    local want=$1 line
    shift
    rc=0
    said=$("$netctl" status 2>&1) || rc=$?
    [[ $rc == "$want" ]] || return 1
    for line in "$@"; do
        grep -qxF -- "$line" <<<"$said" || return 1
    done
    if grep -q ' down$' <<<"$said"; then return 1; fi
}

read -r a0 a1 a2 <"$run/hosts"
p=$run/member2/pool

# Each case: how it is brought about, the exit status, and lines status must say.
cases=(
    "running|0|member2 $a2:5432 running|member2 pool $p running|supervisor running"
    "sigstop|1|member2 $a2:5432 not answering|member1 $a1:5432 running|member2 pool $p running"
    "stopone|1|member2 $a2:5432 stopped|member2 pool $p stopped|base $a0:5432 running|supervisor running"
    "stop|1|base $a0:5432 stopped|member1 $a1:5432 stopped|member2 $a2:5432 stopped|member2 pool $p stopped|supervisor stopped|network stopped"
)
for c in "${cases[@]}"; do
    IFS='|' read -r -a f <<<"$c"
    what=${f[0]}
    case $what in
        sigstop)
            stopped_procs=$(member2_procs)
            kill -STOP $stopped_procs ;;
        stopone)
            resume
            stopped_procs=
            "$netctl" stopone member2 >/dev/null ;;
        stop)
            "$netctl" stop >/dev/null ;;
    esac
    until_true 10 status_is "${f[1]}" "${f[@]:2}" ||
        fail "$what: status said ($rc, wanted ${f[1]} and ${f[*]:2}):"$'\n'"$said"
done

# The network comes back for the tests after this one.
out=$("$netctl" start 2>&1) || fail "netctl start after the cases failed: $out"
until_true 10 status_is 0 "member2 $a2:5432 running" || fail "after start: status said ($rc):"$'\n'"$said"

((${#failures[@]} == 0)) || exit 1
echo "netctl_status: ok"
