#!/usr/bin/env bash
# server/firewall in a network namespace of this test's own (the host's rules and addresses are
# never touched): one caller address gets its bound of connections to the server's port and is
# refused beyond it, at once; another caller address, another port and another server address
# are not bounded; a connection that closed gives its place back; and the rule set goes again.
# Needs root, nft and unshare; skipped (77) without them.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

if [[ $(id -u) -ne 0 ]] || ! command -v nft >/dev/null || ! unshare -n true 2>/dev/null; then
    echo "firewall_cases: skipped (needs root, nft and a network namespace of its own)"
    exit 77
fi

[[ $("$top/server/firewall" rules 127.0.0.1) == *"ct count over 130 "* ]] ||
    { echo "firewall_cases: the default bound is not 130"; exit 1; }
if "$top/server/firewall" rules '127.0.0.1;' >/dev/null 2>&1; then
    echo "firewall_cases: a malformed address was taken"
    exit 1
fi

exec unshare -n bash -c '
set -euo pipefail
ip link set lo up
KORVO_FIREWALL_PER_ADDRESS=3 "$0/server/firewall" install 127.0.9.1 >/dev/null
python3 - "$0" <<"PY"
import socket
import subprocess
import sys
import threading
import time

top = sys.argv[1]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def serve(address, port):
    """A listener that keeps each connection until its caller closes it."""
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, port))
    listener.listen(64)

    def keep(conn):
        while conn.recv(64):
            pass
        conn.close()

    def accept():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=keep, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()


def connect(source, address="127.0.9.1", port=5432):
    """A connection from source, or None when it was refused."""
    s = socket.socket()
    s.bind((source, 0))
    s.settimeout(10)
    try:
        s.connect((address, port))
        return s
    except ConnectionRefusedError:
        s.close()
        return None


for address, port in (("127.0.9.1", 5432), ("127.0.9.1", 5433), ("127.0.9.2", 5432)):
    serve(address, port)

caller = [connect("127.0.9.5") for _ in range(5)]
check([c is not None for c in caller] == [True, True, True, False, False],
      "one address holds its 3 connections and no more: %r" % [c is not None for c in caller])
check(connect("127.0.9.6") is not None, "another address still gets in")
check(connect("127.0.9.5", port=5433) is not None, "another port is not bounded")
check(connect("127.0.9.5", address="127.0.9.2") is not None, "another server address is not bounded")

caller[0].close()
deadline = time.monotonic() + 20
again = connect("127.0.9.5")
while again is None and time.monotonic() < deadline:
    time.sleep(0.05)
    again = connect("127.0.9.5")
check(again is not None, "a closed connection gives its place back")
check(connect("127.0.9.5") is None, "then the address is at its bound again")

subprocess.run([top + "/server/firewall", "remove"], check=True, capture_output=True)
check(connect("127.0.9.5") is not None, "the removed rule set bounds nothing")

for f in failures:
    print("firewall_cases: failed:", f)
sys.exit(1 if failures else 0)
PY
echo "firewall_cases: ok"
' "$top"
