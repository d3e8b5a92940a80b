#!/usr/bin/env bash
# Runs bench_linkshare against a network of this tree and, at the same moment, against a network
# of another commit's schema and guard module (its server/ folder, netctl included), each network
# and its bench pinned to a core of its own, and prints every figure of both and their ratio
# (this tree / the other). Both networks start afresh in folders of their own and are stopped
# at the end.
#   bench/linkshare_compare.sh [COMMIT [CORE_THIS CORE_OTHER]]     (default 325da9a 6 7)
# This tree's network takes KORVO_NET_HOSTS, the other one KORVO_NET_ALONE_HOSTS (both need
# setting apart from any other network on the machine); KORVO_BENCH_SECONDS as for the bench.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
COMMIT=${1:-325da9a}
CORE_THIS=${2:-6}
CORE_OTHER=${3:-7}
BENCH=${KORVO_BUILD_DIR:-$ROOT/build}/bench/bench_linkshare
: "${KORVO_NET_HOSTS:?set the addresses of this tree's network}"
: "${KORVO_NET_ALONE_HOSTS:?set the addresses of the other commit's network}"
[[ -x $BENCH ]] || { echo "linkshare_compare: build first ($BENCH)" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/korvo-linkshare.XXXXXX")
chmod 755 "$WORK"
OTHER=$WORK/other
mkdir -p "$OTHER/tree" "$OTHER/guard"
git -C "$ROOT" archive "$COMMIT" server | tar -x -C "$OTHER/tree"
make -s -C "$OTHER/guard" -f "$OTHER/tree/server/guard/Makefile" with_llvm=no \
    PG_CONFIG=/usr/lib/postgresql/15/bin/pg_config

this_net() { KORVO_NET_DIR=$WORK/this-net taskset -c "$CORE_THIS" "$ROOT/server/netctl" "$@"; }
other_net() {
    KORVO_NET_DIR=$WORK/other-net KORVO_NET_HOSTS=$KORVO_NET_ALONE_HOSTS \
        KORVO_GUARD_LIB=$OTHER/guard/korvo_guard.so taskset -c "$CORE_OTHER" \
        "$OTHER/tree/server/netctl" "$@"
}
cleanup() {
    this_net stop >/dev/null 2>&1 || true
    other_net stop >/dev/null 2>&1 || true
}
trap cleanup EXIT
{ this_net start && this_net reset; } >"$WORK/this-net.log" 2>&1 &
a=$!
{ other_net start && other_net reset; } >"$WORK/other-net.log" 2>&1 &
b=$!
wait $a || { cat "$WORK/this-net.log" >&2; exit 1; }
wait $b || { cat "$WORK/other-net.log" >&2; exit 1; }

KORVO_NET_DIR=$WORK/this-net taskset -c "$CORE_THIS" "$BENCH" >"$WORK/this.txt" 2>"$WORK/this.err" &
a=$!
KORVO_NET_DIR=$WORK/other-net taskset -c "$CORE_OTHER" "$BENCH" >"$WORK/other.txt" \
    2>"$WORK/other.err" &
b=$!
status=0
wait $a || status=1
wait $b || status=1
echo "this tree: $(git -C "$ROOT" rev-parse --short HEAD), other: $COMMIT (cores $CORE_THIS, $CORE_OTHER)"
# The figures are the lines "  <label> <value> <unit>"; the two runs print the same labels.
awk 'FNR == NR { if (match($0, /^  (.*[^ ]) +([0-9.]+) (ms|\/s)/, m)) v[m[1]] = m[2]; next }
     match($0, /^  (.*[^ ]) +([0-9.]+) (ms|\/s)/, m) && (m[1] in v) {
         printf "  %-36s %9.2f %9.2f  %5.2f x\n", m[1], m[2], v[m[1]], (v[m[1]] > 0 ? m[2] / v[m[1]] : 0)
     }' "$WORK/other.txt" "$WORK/this.txt"
[[ $status == 0 ]] || { echo "a bench failed:" >&2; cat "$WORK/this.err" "$WORK/other.err" >&2; }
exit $status
