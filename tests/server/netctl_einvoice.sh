#!/usr/bin/env bash
# No member's e-invoice password reaches the servers' OS user (postgres): the issue page and the
# stand-in's MariaDB run as neither root nor postgres, postgres can put nothing where the page
# finds its database (nor read MariaDB's data or key), and a stand-in that postgres runs in a
# place of its own, asking for the password in every way the protocol has, gets none of it from
# the page. Runs on the test network (KORVO_NET_DIR) as root, which it needs to act as postgres;
# skipped (77) otherwise.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
netctl=$here/../../server/netctl
run=$("$netctl" dir)

if [[ $(id -u) -ne 0 ]] || ! id postgres >/dev/null 2>&1; then
    echo "netctl_einvoice: skipped (needs root and the user postgres)"
    exit 77
fi
[[ -f $run/hosts ]] || { echo "netctl_einvoice: no network in $run: start it first" >&2; exit 1; }
read -r -a addresses <"$run/hosts"
base=${addresses[0]}

failures=()
fail() { failures+=("$*"); }
# As postgres, from /, with the system's programs only (the caller's PATH may be closed to it).
as_postgres() { (cd / && runuser -u postgres -- env PATH=/usr/local/bin:/usr/bin:/bin "$@"); }

# The process listening on the base address's `port`, and its command line's words.
listener() { # port
    ss -Hltnp "src $base:$1" | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2
}
uids_of() { awk '/^Uid:/ { print $2, $3, $4, $5 } /^Gid:/ { print $2, $3, $4, $5 } /^Groups:/ { $1 = ""; print }' "/proc/$1/status"; }

pg_ids=" $(id -u postgres) $(id -g postgres) "
page_pid=$(listener 8445)
db_pid=$(listener 3306)
for who in "page:$page_pid" "MariaDB:$db_pid"; do
    pid=${who#*:}
    [[ -n $pid ]] || { fail "${who%%:*}: nothing listens"; continue; }
    for id in $(uids_of "$pid"); do
        [[ $id == 0 ]] && fail "${who%%:*} ($pid) runs with the id 0 (root)"
        [[ $pg_ids == *" $id "* ]] && fail "${who%%:*} ($pid) runs with the servers' user's id $id"
    done
done

# Where the page finds its database: its --socket argument.
socket=
if [[ -n $page_pid ]]; then
    mapfile -d '' words <"/proc/$page_pid/cmdline"
    for i in "${!words[@]}"; do
        [[ ${words[$i]} == --socket ]] && socket=${words[$((i + 1))]}
    done
fi
[[ -n $socket ]] || fail "the page names no socket"
db=$run/einvdb
# Each of these, run as postgres, must fail: putting a stand-in where the page looks, now or
# in the earlier layout's place, and reading what MariaDB keeps.
attempts=(
    "mv -f -- ${socket@Q} ${socket@Q}.aside"
    "python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' ${socket@Q}.new"
    "rm -f -- ${socket@Q}"
    "python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).connect(sys.argv[1])' ${socket@Q}"
    "mkdir -p -- ${run@Q}/einvoice/sock"
    "ls -- ${db@Q}/data"
    "cat -- ${db@Q}/server.key"
)
for attempt in "${attempts[@]}"; do
    [[ -n $socket ]] || break
    as_postgres bash -c "$attempt" >/dev/null 2>&1 && fail "postgres could: $attempt"
done
# The page's own user does reach the socket (the refusal above is the folder's, not the test's).
if [[ -n $socket ]]; then
    (cd / && setpriv --reuid="$(stat -c %u "/proc/$page_pid")" --regid="$(stat -c %g "/proc/$page_pid")" \
        --init-groups --reset-env -- bash -c "${attempts[3]}") ||
        fail "the page's user does not reach the page's socket"
fi
# Nor may postgres replace any folder on the way to it (a folder of a sticky one it may write
# only when postgres owns it).
c=$socket
while [[ -n $socket && $c != / ]]; do
    d=$(dirname "$c")
    if as_postgres test -w "$d" && { [[ ! -k $d ]] || [[ $(stat -c %U "$c") == postgres ]]; }; then
        fail "postgres may replace $c, on the way to the page's socket"
    fi
    c=$d
done

# A stand-in run by postgres in a folder of its own, which a second page (the page's copy, as
# the page's user, with the network's certificate) is pointed at.
user=$(stat -c %U "/proc/$page_pid" 2>/dev/null) || true
[[ -n $user ]] || user=korvo-einvoice
place=$(as_postgres mktemp -d "$run/base/standin.XXXXXX")
as_postgres chmod 755 "$place"
work=$(mktemp -d)
chown "$user" "$work"
standin_pid= page2_pid=
cleanup() {
    [[ -z $standin_pid ]] || kill "$standin_pid" 2>/dev/null || true
    [[ -z $page2_pid ]] || kill "$page2_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    as_postgres rm -rf -- "$place"
    rm -rf -- "$work"
}
trap cleanup EXIT
port=$(python3 -c 'import socket, sys; s = socket.socket(); s.bind((sys.argv[1], 0)); print(s.getsockname()[1])' "$base")
setpriv --reuid="$user" --regid="$(id -g "$user")" --init-groups --reset-env -- \
    /bin/sh -c 'cd / && exec "$@" >"$0" 2>&1' "$work/page.err" \
    python3 "$run/einvpage/bin/einvoicepage.py" --listen "$base" --port "$port" \
    --cert "$run/einvpage/page.crt" --key "$run/einvpage/page.key" \
    --path /tavnet/erp_doc_send_company.php --socket "$place/mysqld.sock" --database tavnet \
    --log "$work/page.log" &
page2_pid=$!
for _ in $(seq 600); do
    (exec 3<>"/dev/tcp/$base/$port") 2>/dev/null && break
    kill -0 "$page2_pid" 2>/dev/null || break
    sleep 0.1
done

# mode: the page's answer in its log (the sign-in denied, or the database not asked).
cases=(
    denied:denied
    clear-greeting:denied
    switch-clear:denied
    switch-dialog:denied
    more-data:denied
    local-file:refused
)
account=standin1
# The stand-in's program, given on the command line: the source tree may be closed to postgres.
standin=$(cat "$here/einvoice_standin.py")
password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=' | head -c 20)
for c in "${cases[@]}"; do
    mode=${c%%:*} want=${c#*:}
    record=$place/$mode.record
    as_postgres rm -f -- "$place/mysqld.sock"
    (cd / && exec setpriv --reuid=postgres --regid=postgres --init-groups --reset-env -- \
        python3 -c "$standin" serve "$mode" "$place/mysqld.sock" "$record" "$run/einvpage/page.key") &
    standin_pid=$!
    for _ in $(seq 600); do
        [[ -S $place/mysqld.sock ]] && break
        kill -0 "$standin_pid" 2>/dev/null || break
        sleep 0.1
    done
    answer=$(python3 "$here/einvoice_standin.py" post \
        "https://$base:$port/tavnet/erp_doc_send_company.php" "$run/tls/ca.crt" \
        "$account" "$password" 2>&1) || fail "$mode: the page did not answer: $answer"
    kill "$standin_pid" 2>/dev/null || true
    wait "$standin_pid" 2>/dev/null || true
    standin_pid=
    got=$(cat "$record" 2>/dev/null | tr -c '[:print:]' '.') || got=
    [[ $got == *"$account"* ]] || fail "$mode: the stand-in was not reached (it got: ${got:0:80})"
    [[ $got == *"$password"* ]] && fail "$mode: the stand-in got the password"
    grep -q 'PRIVATE KEY' <<<"$got" && fail "$mode: the stand-in got a file of the page"
    [[ $answer == *"발행하였습니다"* ]] && fail "$mode: the page says it issued"
    line=$(grep -F "id=$account&" "$work/page.log" | tail -n 1) || true
    [[ $line == *" $want" || $line == *" $want slowed" ]] ||
        fail "$mode: the page's log says '$line', not $want"
done
grep -qF "$password" "$work/page.log" "$work/page.err" && fail "the password is in the page's logs"

for f in "${failures[@]}"; do echo "netctl_einvoice: failed: $f"; done
((${#failures[@]} == 0)) || exit 1
echo "netctl_einvoice: ok"
