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


def serve_https(args, handler):
    """Serves `handler` over TLS on args.listen:args.port until the process is ended."""
    server = http.server.ThreadingHTTPServer((args.listen, args.port), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    server.serve_forever()
