#!/usr/bin/env bash
# Runs bench_linkshare against a network of this tree and, at the same moment, against a network
# of another commit's schema and guard module (its server/ folder, netctl included), each network
# and its bench pinned to a core of its own, twice with the cores swapped, and prints every
# figure of both and their ratio (this tree / the other). The networks start afresh in folders
# of their own for each round and are stopped after it.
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

stop_all() {
    KORVO_NET_DIR=$WORK/this-net "$ROOT/server/netctl" stop >/dev/null 2>&1 || true
    KORVO_NET_DIR=$WORK/other-net KORVO_NET_HOSTS=$KORVO_NET_ALONE_HOSTS \
        KORVO_GUARD_LIB=$OTHER/guard/korvo_guard.so "$OTHER/tree/server/netctl" stop \
        >/dev/null 2>&1 || true
}
trap stop_all EXIT

# One round: both networks started afresh, this tree's on core $1 and the other's on core $2,
# both benches at once; their figures in $WORK/this-$3.txt and $WORK/other-$3.txt.
round() {
    local core_this=$1 core_other=$2 n=$3 a b status=0
    this_net() { KORVO_NET_DIR=$WORK/this-net taskset -c "$core_this" "$ROOT/server/netctl" "$@"; }
    other_net() {
        KORVO_NET_DIR=$WORK/other-net KORVO_NET_HOSTS=$KORVO_NET_ALONE_HOSTS \
            KORVO_GUARD_LIB=$OTHER/guard/korvo_guard.so taskset -c "$core_other" \
            "$OTHER/tree/server/netctl" "$@"
    }
    { this_net start && this_net reset; } >"$WORK/this-net.log" 2>&1 &
    a=$!
    { other_net start && other_net reset; } >"$WORK/other-net.log" 2>&1 &
    b=$!
    wait $a || { cat "$WORK/this-net.log" >&2; status=1; }
    wait $b || { cat "$WORK/other-net.log" >&2; status=1; }
    if [[ $status == 0 ]]; then
        KORVO_NET_DIR=$WORK/this-net taskset -c "$core_this" "$BENCH" >"$WORK/this-$n.txt" \
            2>"$WORK/this-$n.err" &
        a=$!
        KORVO_NET_DIR=$WORK/other-net taskset -c "$core_other" "$BENCH" >"$WORK/other-$n.txt" \
            2>"$WORK/other-$n.err" &
        b=$!
        wait $a || { cat "$WORK/this-$n.err" >&2; status=1; }
        wait $b || { cat "$WORK/other-$n.err" >&2; status=1; }
    fi
    this_net stop >/dev/null 2>&1 || true
    other_net stop >/dev/null 2>&1 || true
    return $status
}

# Two rounds with the cores swapped, so that a core busier than the other weighs on both trees
# alike; the ratio of each round and their geometric mean.
status=0
round "$CORE_THIS" "$CORE_OTHER" 1 || status=1
round "$CORE_OTHER" "$CORE_THIS" 2 || status=1
echo "this tree: $(git -C "$ROOT" rev-parse --short HEAD), other: $COMMIT; medians this / other"
# The figures are the lines "  <label> <value> <unit>"; every run prints the same labels.
awk 'match($0, /^  (.*[^ ]) +([0-9.]+) (ms|\/s)/, m) {
         k = FILENAME; sub(/.*\//, "", k); sub(/\.txt$/, "", k); v[k, m[1]] = m[2]
         if (!(m[1] in seen)) { seen[m[1]] = 1; order[++n] = m[1] }
     }
     END {
         printf "  %-30s %8s %8s %6s %8s %8s %6s %6s\n", "", "this", "other", "x", "this", "other", "x", "mean"
         for (i = 1; i <= n; i++) {
             f = order[i]; r1 = v["other-1", f] > 0 ? v["this-1", f] / v["other-1", f] : 0
             r2 = v["other-2", f] > 0 ? v["this-2", f] / v["other-2", f] : 0
             printf "  %-30s %8.2f %8.2f %6.2f %8.2f %8.2f %6.2f %6.2f\n", f, v["this-1", f],
                    v["other-1", f], r1, v["this-2", f], v["other-2", f], r2, sqrt(r1 * r2)
         }
     }' "$WORK"/this-1.txt "$WORK"/other-1.txt "$WORK"/this-2.txt "$WORK"/other-2.txt
exit $status
