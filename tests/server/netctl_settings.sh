#!/usr/bin/env bash
# server/netctl writes the client's settings (korvo.ini) anew at every start and keeps the user's
# own [client] section there (the work folder the README says to set in that file): after two
# starts the section stands once, as the user wrote it, beside server settings written anew.
# Runs on the test network (KORVO_NET_DIR), alone: `netctl start` reloads the running servers.
set -euo pipefail
# Run alone, on the network of its own when there is one (cmake/Korvo.cmake, korvo_alone).
if [[ ${KORVO_NET_ALONE:-} == 1 && -n ${KORVO_NET_ALONE_DIR:-} ]]; then export KORVO_NET_DIR=$KORVO_NET_ALONE_DIR; fi
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
netctl=$top/server/netctl
ini=$("$netctl" dir)/korvo.ini

fail() { echo "netctl_settings: $*" >&2; exit 1; }

[[ -f $ini ]] || fail "no $ini: start the network first"
saved=$(mktemp)
cp "$ini" "$saved"
trap 'cp "$saved" "$ini"; rm -f "$saved"' EXIT

printf '\n[Client]\nworkdir=/tmp/korvo work\n' >> "$ini"
# A server setting changed by hand is written anew.
sed -i 's/^user=korvo_gate$/user=someone/' "$ini"
for _ in 1 2; do
    out=$("$netctl" start 2>&1) || fail "netctl start failed: $out"
    [[ $out == *"network up"* ]] || fail "netctl start did not finish: $out"
done

[[ $(grep -ci '^\[client\]$' "$ini") == 1 ]] || fail "[client] is not in korvo.ini once: $(cat "$ini")"
grep -qx 'workdir=/tmp/korvo work' "$ini" || fail "the work folder was lost: $(cat "$ini")"
grep -qx 'user=korvo_gate' "$ini" || fail "the gate login was not written anew"
grep -qx '\[database\]' "$ini" || fail "the server settings are missing"
echo "netctl_settings: ok"
