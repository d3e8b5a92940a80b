#!/usr/bin/env bash
# server/firewall in a network namespace of this test's own (the host's rules and addresses are
# never touched): the bounds per caller (an IPv4 address, an IPv6 /64) and in total, against
# plain listeners and in front of a PostgreSQL server of the test's own under a stream of
# sign-ins that never finish (firewall_trials.py says what each part checks); and the rule
# set's defaults and refusals of malformed input.
# Needs root, nft, unshare and PostgreSQL 15; skipped (77) without them.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
pgbin=/usr/lib/postgresql/15/bin

if [[ $(id -u) -ne 0 ]] || ! command -v nft >/dev/null || ! unshare -n true 2>/dev/null ||
   [[ ! -x $pgbin/postgres ]]; then
    echo "firewall_cases: skipped (needs root, nft, PostgreSQL 15 and a network namespace of its own)"
    exit 77
fi

fail() { echo "firewall_cases: $*"; exit 1; }

# Outside: the rule set's text, then this script again inside a namespace of its own.
if [[ ${1:-} != --in-namespace ]]; then
    rules=$("$top/server/firewall" rules 127.0.0.1 ::1)
    [[ $rules == *"ip saddr ct count over 64 "* ]] || fail "the default bound per address is not 64"
    [[ $rules == *"ip6 saddr & ffff:ffff:ffff:ffff:: ct count over 64 "* ]] ||
        fail "IPv6 callers are not counted per /64"
    [[ $rules == *"@servers4 { ip daddr ct count over 360 }"* ]] ||
        fail "the default total is not 360 per server address"
    for bad in "rules 127.0.0.1;" "rules 127.0.0.1 fe80::1%lo"; do
        # shellcheck disable=SC2086
        if "$top/server/firewall" $bad >/dev/null 2>&1; then fail "a malformed address was taken: $bad"; fi
    done
    if KORVO_FIREWALL_PER_ADDRESS=20 KORVO_FIREWALL_TOTAL=10 "$top/server/firewall" rules 127.0.0.1 \
        >/dev/null 2>&1; then
        fail "a bound per address above the total was taken"
    fi
    exec unshare -n bash "${BASH_SOURCE[0]}" --in-namespace
fi

ip link set lo up
for a in fd00:9::1 fd00:9::3 fd00:9:0:1::a fd00:9:0:1::b fd00:9:0:1::c fd00:9:0:2::a \
         fd00:9:0:3::a fd00:9:0:1::{1,2,3,4,5,6,7,8}; do
    ip -6 addr add "$a/128" dev lo nodad
done

# A server of its own with few places: 24, of them 3 for the superuser; a sign-in that has not
# finished within 3 s is ended.
work=$(mktemp -d)
chown postgres "$work"
pg() { (cd / && runuser -u postgres -- "$@"); }
ended() {
    pg "$pgbin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap ended EXIT
pg "$pgbin/initdb" -D "$work/data" -U postgres --auth-local=trust >"$work/initdb.log" 2>&1 ||
    fail "initdb failed: $(cat "$work/initdb.log")"
cat >>"$work/data/postgresql.conf" <<CONF
listen_addresses = '127.0.9.3,fd00:9::3'
port = 5432
unix_socket_directories = '$work'
max_connections = 24
superuser_reserved_connections = 3
authentication_timeout = 3s
shared_buffers = 16MB
fsync = off
CONF
cat >"$work/data/pg_hba.conf" <<HBA
local all postgres         trust
host  all member 0.0.0.0/0 password
host  all member ::/0      password
HBA
pg "$pgbin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 start >/dev/null
pg "$pgbin/psql" -X -q -h "$work" -U postgres -d postgres -c "create role member login password 'Secret1'"

python3 "$top/tests/server/firewall_trials.py" "$top" "$work" 127.0.9.3 fd00:9::3
echo "firewall_cases: ok"
