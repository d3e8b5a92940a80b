#!/usr/bin/env python3
"""The issue page of the local e-invoice service stand-in, over https.

    einvoicepage.py --listen ADDRESS --port PORT --cert CERT --key KEY --path PATH
                    --client-config PAGE.CNF --log LOG

GET PATH?id=<seller>&tNum=<doc_num>&tSeq=<doc_seq>&send=send issues a stored invoice: when
TAX_BILL holds a live row (del_status not "D") of that seller, number and sequence in state
SAV, the row moves to SND and the page closes its window by itself. Otherwise the page says
why and offers a button that closes the window. Every request is logged to LOG as one line
"GET <path>?<query> <answer>". GET /tavnet/ is the service's home page.

The database is reached with the mariadb command-line client (its account in PAGE.CNF). The
values are checked against strict patterns before they are put into the statement.
Standard library only (and localpage beside it).
"""
import html
import re
import subprocess
import sys
import threading
import urllib.parse

from localpage import PageHandler, https_arguments, serve_https

ARGS = None
LOG_LOCK = threading.Lock()

ID_RE = re.compile(r"^[A-Za-z0-9_.-]{1,20}$")
NUM_RE = re.compile(r"^[0-9]{8}$")
SEQ_RE = re.compile(r"^[0-9]{1,9}$")

PAGE = """<!DOCTYPE html>
<html lang="ko">
<head><meta charset="utf-8"><title>전자세금계산서 발행</title>
<style>body {{ font-family: sans-serif; font-size: 14px; margin: 24px; }}</style></head>
<body>
<h3>전자세금계산서 발행</h3>
<p id="message">{message}</p>
{tail}
</body>
</html>
"""

CLOSE_SOON = """<script>setTimeout(function () { window.close(); }, 300);</script>"""
CLOSE_BUTTON = """<button id="close" onclick="window.close()">닫기</button>"""

HOME = """<!DOCTYPE html>
<html lang="ko"><head><meta charset="utf-8"><title>전자세금계산서</title></head>
<body><h3>전자세금계산서 서비스</h3><p>로컬 시험용 서비스입니다.</p></body></html>
"""


def run_sql(statement):
    """Runs one statement batch; answers the output rows (tab-separated) or raises."""
    done = subprocess.run(
        ["mariadb", "--defaults-file=" + ARGS.client_config, "--batch", "--skip-column-names",
         "-e", statement],
        capture_output=True, text=True, timeout=20)
    if done.returncode != 0:
        raise RuntimeError(done.stderr.strip())
    return [line.split("\t") for line in done.stdout.splitlines()]


def issue(seller, doc_num, doc_seq):
    """Moves the live SAV row to SND; answers (issued, message)."""
    if not (ID_RE.match(seller) and NUM_RE.match(doc_num) and SEQ_RE.match(doc_seq)):
        return False, "요청 값이 올바르지 않습니다."
    rows = run_sql(
        "update TAX_BILL set status = 'SND' where doc_num = '%s' and doc_seq = %d "
        "and user_id = '%s' and status = 'SAV' and del_status <> 'D'; select row_count();"
        % (doc_num, int(doc_seq), seller))
    if rows and rows[-1] and rows[-1][0] == "1":
        return True, "전자세금계산서를 발행하였습니다."
    return False, "발행할 수 있는 저장된 세금계산서가 없습니다."


def log(line):
    with LOG_LOCK:
        with open(ARGS.log, "a", encoding="utf-8") as f:
            f.write(line + "\n")


class Handler(PageHandler):
    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path in ("/", "/tavnet/", "/tavnet/index.html"):
            self.send_page(HOME)
            return
        if parts.path != ARGS.path:
            log("GET %s 404" % self.path)
            self.send_error(404)
            return
        query = urllib.parse.parse_qs(parts.query, keep_blank_values=True)
        value = lambda name: query.get(name, [""])[0]
        try:
            if value("send") != "send":
                done, message = False, "요청 값이 올바르지 않습니다."
            else:
                done, message = issue(value("id"), value("tNum"), value("tSeq"))
        except Exception as error:  # the database could not be asked
            sys.stderr.write("issue failed: %s\n" % error)
            done, message = False, "서비스 데이터베이스에 연결할 수 없습니다."
        log("GET %s %s" % (self.path, "SND" if done else "refused"))
        self.send_page(PAGE.format(message=html.escape(message),
                                   tail=CLOSE_SOON if done else CLOSE_BUTTON))


def main():
    global ARGS
    parser = https_arguments()
    parser.add_argument("--path", required=True)
    parser.add_argument("--client-config", required=True)
    parser.add_argument("--log", required=True)
    ARGS = parser.parse_args()
    serve_https(ARGS, Handler)


if __name__ == "__main__":
    main()
