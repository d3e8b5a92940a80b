#!/usr/bin/env bash
# No secret of the run folder (the logins' passwords, the e-invoice accounts', the mail sink's)
# stands on a command line or in an environment that another user of the machine can read while
# netctl starts the network, starts one server, loads the demo data, checks and resets: another
# user (nobody) reads every /proc/PID/cmdline and /proc/PID/environ it may, over and over, the
# whole time. Runs on the test network (KORVO_NET_DIR) as root, which it needs to act as nobody,
# alone (it replaces the network's data and resets it afterwards); skipped (77) otherwise.
set -euo pipefail
# Run alone, on the network of its own when there is one (cmake/Korvo.cmake, korvo_alone).
if [[ ${KORVO_NET_ALONE:-} == 1 && -n ${KORVO_NET_ALONE_DIR:-} ]]; then export KORVO_NET_DIR=$KORVO_NET_ALONE_DIR; fi
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netctl=$top/server/netctl
run=$("$netctl" dir)

if [[ $(id -u) -ne 0 ]] || ! id nobody >/dev/null 2>&1; then
    echo "netctl_secrets: skipped (needs root and the user nobody)"
    exit 77
fi
[[ -f $run/hosts ]] || { echo "netctl_secrets: no network in $run: start it first" >&2; exit 1; }

failures=()
fail() { failures+=("$*"); echo "netctl_secrets: failed: $*" >&2; }

# The secrets, read as root: "name value" lines, given to the watcher on its standard input only.
secret_lines() {
    local f value
    for f in "$run"/secret "$run"/*_secret "$run"/einvoice_account_* "$run"/mail/secret; do
        [[ -f $f ]] || continue
        IFS= read -r value <"$f" || [[ -n $value ]]
        [[ -n $value ]] && printf '%s %s\n' "${f#"$run"/}" "$value"
    done
}
(($(secret_lines | wc -l) >= 5)) || { echo "netctl_secrets: the run folder $run holds too few secrets" >&2; exit 1; }

# The watcher (as nobody): sweeps /proc until the file its second argument names is there, printing each secret it finds (by its file's
# name, never its value) with where it stood, "ready" after its first sweep, and at its end how
# many of netctl's psql processes (their command line naming the run folder) it saw: a watcher
# that saw none of them proves nothing.
watcher='
import os, sys, time
secrets = [line.rstrip("\n").split(" ", 1) for line in sys.stdin if " " in line]
secrets = [(name, value.encode()) for name, value in secrets]
run, stop = sys.argv[1].encode(), sys.argv[2]
found, psql, sweeps = set(), set(), 0
while not os.path.exists(stop):
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        for what in ("cmdline", "environ"):
            try:
                with open("/proc/%s/%s" % (pid, what), "rb") as f:
                    data = f.read()
            except OSError:
                continue
            if what == "cmdline" and run in data and b"psql" in data:
                psql.add(pid)
            for name, value in secrets:
                if value in data and (name, what, pid) not in found:
                    found.add((name, what, pid))
                    try:
                        with open("/proc/%s/comm" % pid) as f:
                            comm = f.read().strip()
                    except OSError:
                        comm = "?"
                    print("found %s in the %s of pid %s (%s)" % (name, what, pid, comm), flush=True)
    sweeps += 1
    if sweeps == 1:
        print("ready", flush=True)
    time.sleep(0.005)
print("psql %d sweeps %d" % (len(psql), sweeps), flush=True)
'

work=$(mktemp -d)
chmod 755 "$work"
out=$work/out stop=$work/stop
watch_pid= reset=0
finish() {
    touch "$stop"
    [[ -z $watch_pid ]] || wait "$watch_pid" || true
    rm -rf "$work"
    # The network's data back to the clean test schema, however the test ended.
    ((reset)) || "$netctl" reset >/dev/null 2>&1 || echo "netctl_secrets: the reset afterwards failed" >&2
}
trap finish EXIT

(cd / && exec runuser -u nobody -- python3 -I -c "$watcher" "$run" "$stop") < <(secret_lines) >"$out" 2>"$work/err" &
watch_pid=$!
# Until its first sweep is done (or it ended).
until grep -qx ready "$out"; do
    kill -0 "$watch_pid" 2>/dev/null || { cat "$work/err" >&2; echo "netctl_secrets: the watcher ended" >&2; exit 1; }
    sleep 0.05
done

for args in "start" "startone member1" "demo" "check" "reset"; do
    # shellcheck disable=SC2086 # the command and its argument
    if "$netctl" $args >/dev/null 2>&1; then
        [[ $args != reset ]] || reset=1
    elif [[ $args != check ]]; then
        fail "netctl $args failed"
    fi
done

touch "$stop"
wait "$watch_pid" || fail "the watcher failed: $(cat "$work/err")"
watch_pid=
while IFS= read -r line; do
    [[ $line == found\ * ]] && fail "$line"
done <"$out"
summary=$(grep -E '^psql [0-9]+ sweeps [0-9]+$' "$out") || summary=
[[ $summary =~ ^psql\ ([0-9]+)\  ]] && ((BASH_REMATCH[1] > 0)) ||
    fail "the watcher saw none of netctl's psql processes (${summary:-no summary}): it proves nothing"

((${#failures[@]} == 0)) || exit 1
echo "netctl_secrets: ok ($summary)"
