#!/usr/bin/env python3
"""A small SMTP server for the local network: it takes every mail and keeps it as a file.

    mailsink.py --listen ADDRESS --port PORT --dir FOLDER [--cert CERT --key KEY]
                [--user USER --password-file FILE]

Each accepted mail is written to FOLDER/NNNNNN.eml (the message as received), with the envelope
in FOLDER/NNNNNN.env (MAIL FROM, then one RCPT TO a line); the .eml appears only once complete.
With a certificate the server offers STARTTLS; AUTH (PLAIN, LOGIN) is offered only over TLS and
checks the user and the password of the file. Mail without AUTH is taken too: it is a sink.
A recipient whose address starts with "refuse" is refused (550), so that tests can see a
refused recipient. Standard library only.
"""
import argparse
import base64
import os
import socketserver
import ssl
import sys
import threading

counter_lock = threading.Lock()


def next_name(folder):
    with counter_lock:
        n = len([f for f in os.listdir(folder) if f.endswith(".env")]) + 1
        while os.path.exists(os.path.join(folder, "%06d.env" % n)):
            n += 1
        name = os.path.join(folder, "%06d" % n)
        open(name + ".env", "w").close()
        return name


class Session(socketserver.StreamRequestHandler):
    timeout = 60

    def reply(self, text):
        self.wfile.write((text + "\r\n").encode())
        self.wfile.flush()

    def readline_text(self):
        line = self.rfile.readline(65536)
        if not line:
            return None
        return line.decode("utf-8", "replace").rstrip("\r\n")

    def handle(self):
        cfg = self.server.cfg
        self.tls = False
        self.authed = False
        self.reset()
        self.reply("220 korvo mail sink ready")
        while True:
            line = self.readline_text()
            if line is None:
                return
            verb, _, arg = line.partition(" ")
            verb = verb.upper()
            if verb in ("EHLO", "HELO"):
                self.helo = arg
                lines = ["250-korvo mail sink greets " + arg, "250-8BITMIME"]
                if cfg.context and not self.tls:
                    lines.append("250-STARTTLS")
                if self.tls and cfg.user:
                    lines.append("250-AUTH PLAIN LOGIN")
                lines.append("250 SIZE 20000000")
                for text in lines:
                    self.reply(text)
            elif verb == "STARTTLS" and cfg.context and not self.tls:
                self.reply("220 go ahead")
                conn = cfg.context.wrap_socket(self.connection, server_side=True)
                self.connection = conn
                self.rfile = conn.makefile("rb")
                self.wfile = conn.makefile("wb")
                self.tls = True
                self.reset()
            elif verb == "AUTH":
                self.auth(arg)
            elif verb == "MAIL":
                # the address without parameters such as SIZE=
                self.sender = arg.partition(":")[2].strip().split(" ")[0]
                self.rcpts = []
                self.reply("250 ok")
            elif verb == "RCPT":
                rcpt = arg.partition(":")[2].strip().split(" ")[0]
                if rcpt.strip("<>").lower().startswith("refuse"):
                    self.reply("550 no such user here")
                else:
                    self.rcpts.append(rcpt)
                    self.reply("250 ok")
            elif verb == "DATA":
                if not self.rcpts:
                    self.reply("503 no recipients")
                    continue
                self.reply("354 end with <CRLF>.<CRLF>")
                self.data()
            elif verb == "RSET":
                self.reset()
                self.reply("250 ok")
            elif verb == "NOOP":
                self.reply("250 ok")
            elif verb == "QUIT":
                self.reply("221 bye")
                return
            else:
                self.reply("502 command not implemented")

    def reset(self):
        self.sender = None
        self.rcpts = []

    def auth(self, arg):
        cfg = self.server.cfg
        if not self.tls or not cfg.user:
            self.reply("503 AUTH only after STARTTLS")
            return
        mech, _, initial = arg.partition(" ")
        mech = mech.upper()
        try:
            if mech == "PLAIN":
                if not initial:
                    self.reply("334 ")
                    initial = self.readline_text() or ""
                parts = base64.b64decode(initial).split(b"\0")
                user, password = parts[1].decode(), parts[2].decode()
            elif mech == "LOGIN":
                self.reply("334 VXNlcm5hbWU6")
                user = base64.b64decode(self.readline_text() or "").decode()
                self.reply("334 UGFzc3dvcmQ6")
                password = base64.b64decode(self.readline_text() or "").decode()
            else:
                self.reply("504 mechanism not supported")
                return
        except Exception:
            self.reply("501 malformed AUTH")
            return
        if user == cfg.user and password == cfg.password:
            self.authed = True
            self.reply("235 authenticated")
        else:
            self.reply("535 authentication failed")

    def data(self):
        chunks = []
        while True:
            line = self.rfile.readline(1 << 20)
            if not line:
                return
            if line in (b".\r\n", b".\n"):
                break
            if line.startswith(b".."):
                line = line[1:]
            chunks.append(line)
        name = next_name(self.server.cfg.dir)
        with open(name + ".env", "w") as env:
            env.write(str(self.sender) + "\n")
            for r in self.rcpts:
                env.write(r + "\n")
            env.write("tls=%d auth=%d helo=%s\n" % (self.tls, self.authed, self.helo))
        with open(name + ".tmp", "wb") as out:
            out.write(b"".join(chunks))
        os.replace(name + ".tmp", name + ".eml")
        self.reply("250 queued as " + os.path.basename(name))
        self.reset()


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--listen", required=True)
    p.add_argument("--port", type=int, required=True)
    p.add_argument("--dir", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", default="")
    p.add_argument("--password-file")
    cfg = p.parse_args()
    os.makedirs(cfg.dir, exist_ok=True)
    cfg.password = ""
    if cfg.password_file:
        with open(cfg.password_file) as f:
            cfg.password = f.read().strip()
    cfg.context = None
    if cfg.cert:
        cfg.context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        cfg.context.load_cert_chain(cfg.cert, cfg.key)
    server = Server((cfg.listen, cfg.port), Session)
    server.cfg = cfg
    sys.stdout.write("mail sink on %s:%d\n" % (cfg.listen, cfg.port))
    sys.stdout.flush()
    server.serve_forever()


if __name__ == "__main__":
    main()
