#!/usr/bin/env python3
"""A stand-in that the servers' user could put where the e-invoice page looks for its database,
and a caller of the page.

    einvoice_standin.py serve MODE SOCKET RECORD [FILE]
    einvoice_standin.py post URL CAFILE ID PASSWORD

serve listens on the unix socket SOCKET (open to every user) and answers each connection with
the first packets of the database's protocol, asking for the password in the way MODE names,
and appends every byte it gets to RECORD:
    denied          greets asking for the native proof and denies it
    clear-greeting  greets naming the clear-text plugin
    switch-clear    switches the sign-in to the clear-text plugin
    switch-dialog   switches it to the dialog plugin, asking for a password
    more-data       greets naming the SHA-2 plugin and asks for its full sign-in (the password)
    local-file      takes the sign-in and answers the statement with a request for FILE
Whatever the page sends after the bait is recorded too; then the connection is denied.

post sends the page's sign-in form (a test invoice number) and prints the page's answer.
Standard library only.
"""
import os
import socket
import ssl
import struct
import sys
import urllib.parse
import urllib.request

NATIVE = b"mysql_native_password"


def packet(seq, payload):
    return struct.pack("<I", len(payload))[:3] + bytes([seq]) + payload


def greeting(plugin):
    caps = 0x1 | 0x8 | 0x200 | 0x2000 | 0x8000 | 0x80000 | 0x80   # with local files
    return (b"\x0a" + b"10.11.0-standin\0" + struct.pack("<I", 7) + b"abcdefgh" + b"\0"
            + struct.pack("<H", caps & 0xFFFF) + bytes([45]) + struct.pack("<H", 2)
            + struct.pack("<H", caps >> 16) + bytes([21]) + bytes(10) + b"ijklmnopqrst\0"
            + plugin + b"\0")


def denied(seq):
    return packet(seq, b"\xff" + struct.pack("<H", 1045) + b"#28000Access denied")


def serve_one(conn, mode, record, wanted_file):
    got = bytearray()

    def take():
        try:
            data = conn.recv(65536)
        except OSError:
            data = b""
        got.extend(data)
        return data

    conn.settimeout(5)
    try:
        plugin = {"clear-greeting": b"mysql_clear_password",
                  "more-data": b"caching_sha2_password"}.get(mode, NATIVE)
        conn.sendall(packet(0, greeting(plugin)))
        if not take():
            return
        if mode == "switch-clear":
            conn.sendall(packet(2, b"\xfe" + b"mysql_clear_password\0"))
        elif mode == "switch-dialog":
            conn.sendall(packet(2, b"\xfe" + b"dialog\0" + b"\x04Password: "))
        elif mode == "more-data":
            conn.sendall(packet(2, b"\x01\x04"))
        elif mode == "local-file":
            conn.sendall(packet(2, b"\x00\x00\x00\x02\x00\x00\x00"))
            if take():
                conn.sendall(packet(1, b"\xfb" + wanted_file.encode()))
        baited = mode not in ("denied", "clear-greeting")
        if baited:
            take()   # what the page sends after the bait, if anything
        conn.sendall(denied(4 if baited else 2))
        take()
    except OSError:
        pass
    finally:
        conn.close()
        with open(record, "ab") as f:
            f.write(bytes(got))


def serve(mode, path, record, wanted_file):
    os.umask(0)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)
    while True:
        conn, _ = server.accept()
        serve_one(conn, mode, record, wanted_file)


def post(url, cafile, account, password):
    context = ssl.create_default_context(cafile=cafile)
    body = urllib.parse.urlencode({"id": account, "pw": password, "tNum": "20220110",
                                   "tSeq": "1", "send": "send"}).encode()
    with urllib.request.urlopen(url, data=body, context=context, timeout=60) as answer:
        sys.stdout.write(answer.read().decode("utf-8", "replace"))


def main():
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else "")
    else:
        post(*sys.argv[2:6])


if __name__ == "__main__":
    main()
