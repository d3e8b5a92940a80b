"""What the local pages of the test network share: the https set-up, the page answer and the log.

    parser = https_arguments()          # --listen --port --cert --key, more may be added
    args = parser.parse_args()
    serve_https(args, Handler)          # Handler derives from PageHandler

Standard library only.
"""
import argparse
import http.server
import ssl
import sys
import threading
import time
import urllib.parse


class PageHandler(http.server.BaseHTTPRequestHandler):
    """Answers HTML pages that are never cached; requests are logged to stderr, one line each:
    the caller's address, the method, the path and the answer's status. Never the query string
    or a body, nor the request line as the caller wrote it: any of them may carry a password."""

    def send_page(self, text, status=200):
        body = text.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_request(self, code="-", size="-"):
        path = urllib.parse.urlsplit(getattr(self, "path", "") or "").path
        # The path as printable text, cut short: a request cannot write lines of its own.
        shown = "".join(c if c.isprintable() and c != " " else "?" for c in path[:200])
        sys.stderr.write("%s %s %s %s\n" % (self.address_string(),
                                             getattr(self, "command", None) or "-",
                                             shown or "-", getattr(code, "value", code)))

    def log_error(self, fmt, *args):
        # Error texts quote the request line (a malformed one whole); the answer's status
        # follows in the request's own line.
        pass

    def log_message(self, fmt, *args):
        # Nothing else is logged as the caller wrote it.
        pass


def https_arguments():
    """The arguments of every local page: where it listens and its certificate and key."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--listen", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    return parser


class DeadlineSocket(ssl.SSLSocket):
    """A TLS socket whose reads all end by one deadline (time.monotonic()), however the bytes
    trickle in: each read waits at most for what is left of it, and none starts after it."""

    deadline = None

    def recv_into(self, buffer, nbytes=0, flags=0):
        if self.deadline is not None:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the request did not arrive in time")
            self.settimeout(left)
        return super().recv_into(buffer, nbytes, flags)


class TlsServer(http.server.ThreadingHTTPServer):
    """A threading server whose TLS handshake runs on each connection's own thread, bounded in
    time: a caller that connects and says nothing, or sends its request a byte at a time, holds
    its own thread for at most `timeout_seconds` from its connection to its whole request (the
    handshake, the request line, the headers and the body), never the accepting loop that
    serves everyone else. One caller address holds at most `per_address` connections at once
    and all callers together at most `threads`; a connection beyond either is closed at once,
    before its handshake, so a flood from one address leaves the others answered."""

    daemon_threads = True
    timeout_seconds = 15
    per_address = 32
    threads = 256
    request_queue_size = 256

    def __init__(self, address, handler, context):
        super().__init__(address, handler)
        self.context = context
        self.context.sslsocket_class = DeadlineSocket
        self.held = {}
        self.held_lock = threading.Lock()

    def process_request(self, request, client_address):
        caller = client_address[0]
        with self.held_lock:
            admitted = (sum(self.held.values()) < self.threads
                        and self.held.get(caller, 0) < self.per_address)
            if admitted:
                self.held[caller] = self.held.get(caller, 0) + 1
        if not admitted:
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            # No thread took the connection: it gives its place back here.
            self.release(caller)
            self.shutdown_request(request)
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.release(client_address[0])

    def release(self, caller):
        with self.held_lock:
            left = self.held.get(caller, 0) - 1
            if left > 0:
                self.held[caller] = left
            else:
                self.held.pop(caller, None)

    def finish_request(self, request, client_address):
        deadline = time.monotonic() + self.timeout_seconds
        # The handshake's timeout bounds it whole, not each of its reads.
        request.settimeout(self.timeout_seconds)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (OSError, ValueError):
            # A failed or timed-out handshake ends this connection only.
            return
        try:
            tls.deadline = deadline
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            try:
                tls.close()
            except OSError:
                pass


def serve_https(args, handler):
    """Serves `handler` over TLS on args.listen:args.port until the process is ended."""
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server = TlsServer((args.listen, args.port), handler, context)
    server.serve_forever()
