"""server/firewall's bounds, run by firewall_cases.sh inside a network namespace of its own whose
loopback holds the addresses below.

The listener part counts connections to plain listeners: one IPv4 caller holds its bound; the
addresses of one IPv6 /64 hold one bound together; SYNs from made-up sources take no place; all
callers together hold the total, across four IPv4 addresses and IPv6 alike; two server addresses
keep a total each; other ports and server addresses are not bounded; a closed connection gives
its place back; the removed rule set bounds nothing.

The server part puts the rule in front of a real PostgreSQL server (at ADDRESS4 and ADDRESS6)
with few places and a stream of sign-ins that never finish, from four IPv4 addresses and eight
addresses of one IPv6 /64, each connection reopened as soon as the server ends it: a member
signing in with its password from another address and the superuser on the server's socket
still get in, every time.

Arguments: the source folder, the server's socket folder, the server's two addresses.
"""
import os
import random
import socket
import struct
import subprocess
import sys
import threading
import time

TOP, SOCKDIR, ADDRESS4, ADDRESS6 = sys.argv[1:5]
FIREWALL = os.path.join(TOP, "server/firewall")
PGBIN = "/usr/lib/postgresql/15/bin"
# Ten times what a quiet machine needs (tests/support/testnet.h: slowMachineDeadline).
DEADLINE = 20.0
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def install(per_address, total, *addresses):
    env = dict(os.environ, KORVO_FIREWALL_PER_ADDRESS=str(per_address),
               KORVO_FIREWALL_TOTAL=str(total))
    subprocess.run([FIREWALL, "install", *addresses], env=env, check=True, capture_output=True)


def family(address):
    return socket.AF_INET6 if ":" in address else socket.AF_INET


def serve(address, port):
    """A listener that greets each connection with one byte and keeps it until its caller
    closes it."""
    listener = socket.socket(family(address))
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((address, port))
    listener.listen(64)

    def keep(conn):
        try:
            conn.sendall(b"+")
            while conn.recv(64):
                pass
        except OSError:
            pass
        conn.close()

    def accept():
        while True:
            conn, _ = listener.accept()
            threading.Thread(target=keep, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()


def connect(source, address, port=5432, greeted=True):
    """A connection from source, or None when it was refused. The rule resets a connection as
    its handshake completes, so the caller may see it connected first: a listener's connection
    counts once its greeting came (greeted), a server's once the server answered (its caller
    waits for that)."""
    s = socket.socket(family(address))
    s.bind((source, 0))
    s.settimeout(10)
    try:
        s.connect((address, port))
        if greeted and s.recv(1) != b"+":
            raise ConnectionResetError
        return s
    except (ConnectionRefusedError, ConnectionResetError):
        s.close()
        return None


def connect_within(source, address):
    """A connection from source once the rule lets one through, or None at the deadline."""
    deadline = time.monotonic() + DEADLINE
    s = connect(source, address)
    while s is None and time.monotonic() < deadline:
        time.sleep(0.05)
        s = connect(source, address)
    return s


def close_all(conns):
    for c in conns:
        if c is not None:
            c.close()


def listener_part():
    for address, port in (("127.0.9.1", 5432), ("127.0.9.1", 5433), ("127.0.9.2", 5432),
                          ("fd00:9::1", 5432)):
        serve(address, port)
    install(3, 10, "127.0.9.1", "fd00:9::1")

    caller = [connect("127.0.9.5", "127.0.9.1") for _ in range(5)]
    check([c is not None for c in caller] == [True, True, True, False, False],
          "one address holds its 3 connections and no more: %r" % [c is not None for c in caller])
    others = [connect("127.0.9.6", "127.0.9.1"), connect("127.0.9.5", "127.0.9.1", port=5433),
              connect("127.0.9.5", "127.0.9.2")]
    check(others[0] is not None, "another address still gets in")
    check(others[1] is not None, "another port is not bounded")
    check(others[2] is not None, "another server address is not bounded")

    caller[0].close()
    caller[0] = connect_within("127.0.9.5", "127.0.9.1")
    check(caller[0] is not None, "a closed connection gives its place back")
    check(connect("127.0.9.5", "127.0.9.1") is None, "then the address is at its bound again")

    one64 = [connect(source, "fd00:9::1")
             for source in ("fd00:9:0:1::a", "fd00:9:0:1::b", "fd00:9:0:1::c") for _ in range(2)]
    check(sum(c is not None for c in one64) == 3,
          "three addresses of one /64 hold 3 connections together: %r"
          % [c is not None for c in one64])
    other64 = connect("fd00:9:0:2::a", "fd00:9::1")
    check(other64 is not None, "an address of another /64 still gets in")
    close_all(caller + others + one64 + [other64])

    # Afresh: a stream of SYNs from made-up sources that never complete a handshake takes no
    # place; then four IPv4 addresses, each under its bound of 3, hold 10 together and no more.
    install(3, 10, "127.0.9.1", "fd00:9::1")
    spoof_syns("127.0.9.1", 5432, 400)
    four = {a: [connect(a, "127.0.9.1") for _ in range(3)]
            for a in ("127.0.9.11", "127.0.9.12", "127.0.9.13", "127.0.9.14")}
    held = [sum(c is not None for c in conns) for conns in four.values()]
    check(held == [3, 3, 3, 1],
          "after 400 spoofed SYNs four addresses hold the total of 10 and no more: %r" % held)
    check(connect("127.0.9.15", "127.0.9.1") is None, "a new IPv4 caller waits for a place")
    other = connect("fd00:9:0:3::a", "fd00:9::1")
    check(other is not None, "the server's IPv6 address keeps a total of its own")
    four["fd00:9::1"] = [other]
    close_all(four["127.0.9.11"][:1])
    late = connect_within("127.0.9.15", "127.0.9.1")
    check(late is not None, "a closed connection gives a new caller its place in the total")
    close_all([c for conns in four.values() for c in conns] + [late])

    # Each server address keeps its own total: callers holding all of one address's leave the
    # other's whole.
    install(3, 4, "127.0.9.1", "127.0.9.2")
    held = {address: [connect(source, address) for source in sources for _ in range(2)]
            for address, sources in (("127.0.9.1", ("127.0.9.21", "127.0.9.22", "127.0.9.23")),
                                     ("127.0.9.2", ("127.0.9.24", "127.0.9.25", "127.0.9.26")))}
    counts = {address: sum(c is not None for c in conns) for address, conns in held.items()}
    check(counts == {"127.0.9.1": 4, "127.0.9.2": 4},
          "two server addresses hold a total of 4 each: %r" % counts)
    close_all([c for conns in held.values() for c in conns])

    subprocess.run([FIREWALL, "remove"], check=True, capture_output=True)
    free = [connect("127.0.9.5", "127.0.9.1") for _ in range(12)]
    check(all(c is not None for c in free), "the removed rule set bounds nothing")
    close_all(free)


def checksum(data):
    if len(data) % 2:
        data += b"\0"
    total = sum(struct.unpack("!%dH" % (len(data) // 2), data))
    while total >> 16:
        total = (total & 0xFFFF) + (total >> 16)
    return ~total & 0xFFFF


def spoof_syns(address, port, count):
    """Sends count raw TCP SYNs to address from made-up sources (198.18.0.0/15, which no route
    of the namespace reaches, so no answer ever comes back) that never complete a handshake."""
    raw = socket.socket(socket.AF_INET, socket.SOCK_RAW, socket.IPPROTO_RAW)
    dst = socket.inet_aton(address)
    rng = random.Random(96)
    for n in range(count):
        src = socket.inet_aton("198.%d.%d.%d" % (18 + n // 65536 % 2, n // 256 % 256, n % 256))
        sport = rng.randrange(1024, 65536)
        tcp = struct.pack("!HHIIBBHHH", sport, port, rng.randrange(1 << 32), 0, 5 << 4, 0x02,
                          64240, 0, 0)
        pseudo = src + dst + struct.pack("!BBH", 0, socket.IPPROTO_TCP, len(tcp))
        tcp = tcp[:16] + struct.pack("!H", checksum(pseudo + tcp)) + tcp[18:]
        ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(tcp), n & 0xFFFF, 0, 64,
                         socket.IPPROTO_TCP, 0, src, dst)
        ip = ip[:10] + struct.pack("!H", checksum(ip)) + ip[12:]
        raw.sendto(ip + tcp, (address, 0))
    raw.close()


def message(sock):
    """One message of the server: its type and body, or (None, None) when the server closed."""
    head = b""
    while len(head) < 5:
        part = sock.recv(5 - len(head))
        if not part:
            return None, None
        head += part
    kind, length = struct.unpack("!cI", head)
    body = b""
    while len(body) < length - 4:
        part = sock.recv(length - 4 - len(body))
        if not part:
            return None, None
        body += part
    return kind, body


def startup(user):
    body = struct.pack("!I", 196608) + b"user\0" + user + b"\0database\0postgres\0\0"
    return struct.pack("!I", len(body) + 4) + body


def sign_in(source, address):
    """Signs the member in with its password: None when it got in, else what happened."""
    try:
        s = connect(source, address, greeted=False)
        if s is None:
            return "refused by the firewall"
        with s:
            s.sendall(startup(b"member"))
            while True:
                kind, body = message(s)
                if kind is None:
                    return "the server closed the connection"
                if kind == b"E":
                    fields = body.split(b"\0")
                    return next((f[1:].decode(errors="replace") for f in fields
                                 if f.startswith(b"M")), "an error")
                if kind == b"R" and struct.unpack("!I", body[:4])[0] == 3:
                    password = b"Secret1\0"
                    s.sendall(b"p" + struct.pack("!I", len(password) + 4) + password)
                if kind == b"Z":
                    return None
    except OSError as e:
        return str(e)


def superuser_in():
    """None when the superuser signs in on the server's socket, else what happened."""
    done = subprocess.run(["runuser", "-u", "postgres", "--", PGBIN + "/psql", "-X", "-h", SOCKDIR,
                           "-U", "postgres", "-d", "postgres", "-Atc", "select 1"],
                          capture_output=True, text=True, cwd="/", timeout=DEADLINE)
    return None if done.stdout.strip() == "1" else done.stderr.strip()


class Flood:
    """Connections from each source that send the startup packet and never answer the password
    request, each opened again as soon as the server ends it or the firewall refuses it; one
    is held from the server's first answer until it ends."""

    def __init__(self, callers, per_source):
        self.held = 0
        self.most = 0
        self.stop = False
        self.lock = threading.Lock()
        self.threads = [threading.Thread(target=self.run, args=caller, daemon=True)
                        for caller in callers for _ in range(per_source)]
        for t in self.threads:
            t.start()

    def count(self, step):
        with self.lock:
            self.held += step
            self.most = max(self.most, self.held)

    def run(self, source, address):
        while not self.stop:
            try:
                s = connect(source, address, greeted=False)
            except OSError:
                s = None
            if s is None:
                time.sleep(0.02)
                continue
            held = False
            try:
                s.sendall(startup(b"member"))
                while not self.stop and s.recv(256):
                    if not held:
                        held = True
                        self.count(1)
            except OSError:
                pass
            finally:
                if held:
                    self.count(-1)
                s.close()

    def end(self):
        self.stop = True
        for t in self.threads:
            t.join(DEADLINE)


def server_part():
    # The server has 24 places, 3 of them the superuser's: the rule lets 18 connections in, 3
    # per caller. The stream's five callers hold 15 of them.
    install(3, 18, ADDRESS4, ADDRESS6)
    check(sign_in("127.0.9.30", ADDRESS4) is None, "the member signs in before the stream")
    flood = Flood([("127.0.9.%d" % n, ADDRESS4) for n in range(21, 25)]
                  + [("fd00:9:0:1::%x" % n, ADDRESS6) for n in range(1, 9)], 6)
    deadline = time.monotonic() + DEADLINE
    while flood.held < 15 and time.monotonic() < deadline:
        time.sleep(0.05)
    check(flood.held >= 15, "the stream holds its 15 connections")
    # Six rounds over longer than the server's authentication_timeout (3 s), so that the
    # stream's connections are ended and opened again meanwhile.
    results = []
    for n in range(6):
        source, address = (("127.0.9.30", ADDRESS4) if n % 2 == 0
                           else ("fd00:9:0:2::a", ADDRESS6))
        results.append(("member from " + source, sign_in(source, address)))
        results.append(("superuser", superuser_in()))
        time.sleep(0.7)
    flood.end()
    for who, failure in results:
        check(failure is None, "%s signs in during the stream: %s" % (who, failure))
    check(flood.most <= 15, "the stream never held more than its callers' bounds: %d" % flood.most)


listener_part()
server_part()
for f in failures:
    print("firewall_cases: failed:", f)
sys.exit(1 if failures else 0)
