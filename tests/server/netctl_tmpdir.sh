#!/usr/bin/env bash
# server/netctl starts the network's servers whatever the caller's TMPDIR: with one the servers'
# user cannot write to, `netctl start` brings back a stopped member server and the e-invoice
# service's stand-in (MariaDB, which writes temporary files from its start) and goes on to the
# end, and `netctl startone` starts a server. Runs on the test network (KORVO_NET_DIR), alone:
# it stops and starts servers that other tests use.
set -euo pipefail
# Run alone, on the network of its own when there is one (cmake/Korvo.cmake, korvo_alone).
if [[ ${KORVO_NET_ALONE:-} == 1 && -n ${KORVO_NET_ALONE_DIR:-} ]]; then export KORVO_NET_DIR=$KORVO_NET_ALONE_DIR; fi
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netctl=$top/server/netctl
run=$("$netctl" dir)
closed=$(mktemp -d)
trap 'chmod 700 "$closed"; rm -rf "$closed"' EXIT
# Readable by everyone, writable by its owner alone (root, when the servers run as postgres),
# or by nobody when the servers run as the caller.
if [[ $(id -u) -eq 0 ]]; then chmod 755 "$closed"; else chmod 555 "$closed"; fi

fail() { echo "netctl_tmpdir: $*" >&2; exit 1; }

"$netctl" stopone member2 >/dev/null
pidfile=$run/einvdb/data/mysqld.pid
if [[ -f $pidfile ]]; then
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "the e-invoice stand-in did not stop"
fi

out=$(TMPDIR=$closed "$netctl" start 2>&1) || fail "netctl start failed: $out"
[[ $out == *"network up"* ]] || fail "netctl start did not finish: $out"
"$netctl" status >/dev/null || fail "not every server runs after netctl start"

"$netctl" stopone member2 >/dev/null
out=$(TMPDIR=$closed "$netctl" startone member2 2>&1) || fail "netctl startone failed: $out"
"$netctl" status >/dev/null || fail "member2 does not run after netctl startone"
echo "netctl_tmpdir: ok"
