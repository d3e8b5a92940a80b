#!/usr/bin/env python3
"""Relays TCP connections to one server from chosen source addresses, so that the server sees
them come from those addresses (libpq cannot choose its source address).

    sourcerelay.py LISTEN TARGET PORT SOURCE...

For each SOURCE, listens on LISTEN at a free port and prints that port (one line per source, in
order). Every connection taken there is relayed to TARGET:PORT from SOURCE. Ends when its
standard input closes (the test that started it ended).
"""
import socket
import sys
import threading


def pump(src, dst):
    try:
        while True:
            data = src.recv(65536)
            if not data:
                break
            dst.sendall(data)
    except OSError:
        pass
    for s in (src, dst):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


def relay(client, upstream):
    there = threading.Thread(target=pump, args=(client, upstream), daemon=True)
    there.start()
    pump(upstream, client)
    there.join()
    client.close()
    upstream.close()


def serve(listener, source, target):
    while True:
        client, _ = listener.accept()
        upstream = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        try:
            upstream.bind((source, 0))
            upstream.connect(target)
        except OSError:
            client.close()
            upstream.close()
            continue
        threading.Thread(target=relay, args=(client, upstream), daemon=True).start()


def main():
    listen, host, port, sources = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
    for source in sources:
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind((listen, 0))
        listener.listen(256)
        print(listener.getsockname()[1], flush=True)
        threading.Thread(target=serve, args=(listener, source, (host, port)), daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
