#!/usr/bin/env bash
# Another user of the machine (nobody) reaches no server and no pool of the network by their
# sockets, neither as the superuser nor with a login's password, and no server takes the
# superuser over TCP without a password; the servers' own user still gets in by its socket, and
# nobody with a password over TLS, so the refusals come from the access rules. Runs on the test
# network (KORVO_NET_DIR) as root, which it needs to act as nobody; skipped (77) otherwise.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netctl=$top/server/netctl
psql=/usr/lib/postgresql/15/bin/psql
run=$("$netctl" dir)

if [[ $(id -u) -ne 0 ]] || ! id nobody >/dev/null 2>&1; then
    echo "netctl_access: skipped (needs root and the user nobody)"
    exit 77
fi
[[ -f $run/hosts ]] || { echo "netctl_access: no network in $run: start it first" >&2; exit 1; }

failures=()
fail() { failures+=("$*"); }

ini_value() { # section key
    awk -F= -v s="[$1]" -v k="$2" '$0 == s { on = 1; next } /^\[/ { on = 0 } on && $1 == k { print substr($0, length(k) + 2); exit }' \
        "$run/fixture.ini"
}
fixture_user=$(ini_value fixture user)
fixture_password=$(ini_value fixture password)
peer_user=$(ini_value peer user)
peer_password=$(ini_value peer password)

# psql as USER (from /, with PASSWORD if not empty, never asking for one): 0 when it got "1".
psql_as() { # user password conninfo
    local out
    out=$(cd / && runuser -u "$1" -- env PGPASSWORD="$2" PGCONNECT_TIMEOUT=20 \
        "$psql" -X -w -Atc 'select 1' "$3" 2>&1) || true
    [[ $out == 1 ]]
}

read -r -a addresses <"$run/hosts"
names=(base member1 member2)
for i in "${!names[@]}"; do
    n=${names[$i]} addr=${addresses[$i]}
    sock="host=$run/$n/sock port=5432 dbname=ubo"
    pool="host=$run/$n/pool port=6432"
    tls="host=$addr port=5432 dbname=ubo sslmode=verify-full sslrootcert=$run/tls/ca.crt"

    psql_as postgres "" "$sock user=postgres" ||
        fail "$n: the servers' user does not get in by the socket"
    psql_as nobody "$fixture_password" "$tls user=$fixture_user" ||
        fail "$n: nobody does not get in over TLS with the maintenance login's password"

    for who in postgres "$fixture_user" korvo_self; do
        psql_as nobody "" "$sock user=$who" && fail "$n: nobody gets in by the socket as $who"
    done
    psql_as nobody "$fixture_password" "$sock user=$fixture_user" &&
        fail "$n: nobody gets in by the socket with the maintenance login's password"
    psql_as nobody "" "$tls user=postgres" &&
        fail "$n: nobody gets in over TLS as postgres without a password"
    psql_as nobody "" "host=$addr port=5432 dbname=ubo sslmode=require user=postgres" &&
        fail "$n: nobody gets in over TCP as postgres without a password"

    psql_as nobody "$peer_password" "$pool dbname=pgbouncer user=$peer_user" &&
        fail "$n: nobody reaches the pool's console with the peer login's password"
    entry=korvo_$(tr '.:' '__' <<<"$addr")
    for who in nobody postgres "$peer_user"; do
        psql_as nobody "" "$pool dbname=$entry user=$who" &&
            fail "$n: nobody reaches a link of the pool as $who"
    done
done

for f in "${failures[@]}"; do echo "netctl_access: failed: $f"; done
((${#failures[@]} == 0)) || exit 1
echo "netctl_access: ok"
