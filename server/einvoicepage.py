#!/usr/bin/env python3
"""The issue page of the local e-invoice service stand-in, over https.

    einvoicepage.py --listen ADDRESS --port PORT --cert CERT --key KEY --path PATH
                    --socket MARIADB.SOCK --database tavnet --log LOG

The page acts only for a signed-in service account and only on that account's own rows:

GET PATH?id=<seller>&tNum=<doc_num>&tSeq=<doc_seq>&send=send shows the sign-in form of the
service account (the id filled in) and nothing else: no invoice is read or moved.

POST PATH with the form fields id, pw, tNum, tSeq and send=send signs in as the account id with
the password pw and, as that account, issues the stored invoice: when the account's live row
(del_status not "D") of that number and sequence is in state SAV, it moves to SND and the page
closes its window by itself. A wrong id or password shows the form again; otherwise the page
says why it did not issue and offers a button that closes the window.

Wrong passwords are counted per account and caller address, and per caller address (an unknown
account counts like a wrong password). From the 3rd failure in a row of an account from one
address each of its answers waits a second, and so does every answer to an address with 20
failures in the last hour; the 10th failure in a row locks that account from that address for
15 minutes (its right password from there is refused as locked, without being tried). Locks
are per account and address only, so a stranger locks a member out of nothing but the
stranger's own address. A right password clears the count of its account and address. An
attempt counts as a failure from the moment it is let through until its password proved
right, so parallel requests get no more tries than requests one after another.

The database is reached through the server's socket (in a folder only the page's user and the
server's reach), signed in as the account itself, so the database's own views keep every other
seller's rows out of reach. The sign-in sends the native proof only (einvoicedb): the password
goes to no other program, and a server asking for it in clear, or for any other way of signing
in, is refused. It is never on a command line or in the log. Values are checked against strict
patterns; only digits reach the statement. The page runs as a user of its own, never root.

Every request is logged to LOG as one line "<METHOD> <path>?id=..&tNum=..&tSeq=..&send=.. <answer>"
(answers: login, SND, refused, denied, locked; " slowed" follows an answer that waited).
GET /tavnet/ is the service's home page.
Standard library only (and localpage and einvoicedb beside it).
"""
import html
import re
import sys
import threading
import time
import urllib.parse

import einvoicedb
from localpage import PageHandler, https_arguments, serve_https

ARGS = None
LOG_LOCK = threading.Lock()

ID_RE = re.compile(r"^[A-Za-z0-9_.-]{1,20}$")
NUM_RE = re.compile(r"^[0-9]{8}$")
SEQ_RE = re.compile(r"^[0-9]{1,9}$")
MAX_BODY = 4096

SLOW_AFTER = 3           # failures in a row of an account from one address before answers wait
LOCK_AFTER = 10          # failures in a row of an account from one address that lock it there
LOCK_SECONDS = 15 * 60
ADDRESS_SLOW_AFTER = 20  # failures of an address within ADDRESS_WINDOW before its answers wait
ADDRESS_WINDOW = 60 * 60
WAIT_SECONDS = 1.0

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

LOGIN_FORM = """<form id="login" method="post" action="{action}">
<p><label>아이디 <input name="id" value="{id}" maxlength="20" autocomplete="username"></label></p>
<p><label>비밀번호 <input name="pw" type="password" maxlength="100"
   autocomplete="current-password"></label></p>
<input type="hidden" name="tNum" value="{tNum}">
<input type="hidden" name="tSeq" value="{tSeq}">
<input type="hidden" name="send" value="{send}">
<button type="submit">로그인 후 발행</button>
</form>"""

CLOSE_SOON = """<script>setTimeout(function () { window.close(); }, 300);</script>"""
CLOSE_BUTTON = """<button id="close" onclick="window.close()">닫기</button>"""

HOME = """<!DOCTYPE html>
<html lang="ko"><head><meta charset="utf-8"><title>전자세금계산서</title></head>
<body><h3>전자세금계산서 서비스</h3><p>로컬 시험용 서비스입니다.</p></body></html>
"""


def issue(account, password, doc_num, doc_seq):
    """As the account, moves its live SAV row to SND; answers (answer, message). Raises
    einvoicedb.SignInRefused when the account is not signed in."""
    with einvoicedb.Session(ARGS.socket, account, password, ARGS.database, 20) as db:
        changed = db.execute(
            "update TAX_BILL set status = 'SND' where doc_num = '%s' and doc_seq = %d "
            "and status = 'SAV' and del_status <> 'D'" % (doc_num, int(doc_seq)))
    if changed == 1:
        return "SND", "전자세금계산서를 발행하였습니다."
    return "refused", "발행할 수 있는 저장된 세금계산서가 없습니다."


class Attempts:
    """The counts of failed sign-ins, per (account, address) and per address, in memory."""

    def __init__(self):
        self.lock = threading.Lock()
        self.accounts = {}   # (account, address) -> [failures in a row, locked until]
        self.addresses = {}  # address -> times of its last failures within ADDRESS_WINDOW

    def begin(self, account, address):
        """Lets an attempt through, counted as a failure until it proves right. Answers
        (seconds to wait before answering, the time its lock opens or None when let through)."""
        now = time.time()
        with self.lock:
            self._forget(now)
            entry = self.accounts.setdefault((account, address), [0, 0.0])
            if entry[1] and entry[1] <= now:
                entry[:] = [0, 0.0]   # a lock that opened starts the count again
            failures = self.addresses.setdefault(address, [])
            slow = entry[0] >= SLOW_AFTER - 1 or len(failures) >= ADDRESS_SLOW_AFTER - 1
            if entry[1] > now:
                return WAIT_SECONDS, entry[1]
            entry[0] += 1
            if entry[0] >= LOCK_AFTER:
                entry[1] = now + LOCK_SECONDS
            failures.append(now)
            del failures[:-ADDRESS_SLOW_AFTER]   # the last ones tell whether it is slowed
            return (WAIT_SECONDS if slow else 0.0), None

    def succeeded(self, account, address):
        """The attempt's password was right: its account and address start again, and the
        attempt is no failure of the address."""
        with self.lock:
            self.accounts.pop((account, address), None)
            failures = self.addresses.get(address)
            if failures:
                failures.pop()

    def _forget(self, now):
        # Counts of an hour ago go, unless they still lock.
        for address in [a for a, times in self.addresses.items()
                        if not times or times[-1] < now - ADDRESS_WINDOW]:
            del self.addresses[address]
        for times in self.addresses.values():
            while times and times[0] < now - ADDRESS_WINDOW:
                times.pop(0)
        if len(self.accounts) > 1000:
            stale = [k for k, (n, until) in self.accounts.items()
                     if until < now and k[1] not in self.addresses]
            for key in stale:
                del self.accounts[key]


ATTEMPTS = Attempts()


def log(line):
    with LOG_LOCK:
        with open(ARGS.log, "a", encoding="utf-8") as f:
            f.write(line + "\n")


def shown_query(fields):
    """The request's fields as the log shows them: never the password."""
    return urllib.parse.urlencode(
        [(name, fields.get(name, "")) for name in ("id", "tNum", "tSeq", "send")],
        safe="", quote_via=urllib.parse.quote)


class Handler(PageHandler):
    def answer(self, message, tail):
        self.send_page(PAGE.format(message=html.escape(message), tail=tail))

    def login_form(self, fields, message):
        self.answer(message, LOGIN_FORM.format(
            action=html.escape(ARGS.path, quote=True),
            **{name: html.escape(fields.get(name, ""), quote=True)
               for name in ("id", "tNum", "tSeq", "send")}))

    def do_GET(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path in ("/", "/tavnet/", "/tavnet/index.html"):
            self.send_page(HOME)
            return
        if parts.path != ARGS.path:
            log("GET %s 404" % parts.path)
            self.send_error(404)
            return
        query = urllib.parse.parse_qs(parts.query, keep_blank_values=True)
        fields = {name: values[0] for name, values in query.items() if name != "pw"}
        log("GET %s?%s login" % (parts.path, shown_query(fields)))
        self.login_form(fields, "전자세금계산서 서비스 계정으로 로그인하십시오.")

    def do_POST(self):
        parts = urllib.parse.urlsplit(self.path)
        if parts.path != ARGS.path:
            log("POST %s 404" % parts.path)
            self.send_error(404)
            return
        try:
            length = int(self.headers.get("Content-Length", "0"))
        except ValueError:
            length = -1
        if length < 0 or length > MAX_BODY:
            self.send_error(413)
            return
        body = self.rfile.read(length).decode("utf-8", "replace")
        form = urllib.parse.parse_qs(body, keep_blank_values=True)
        fields = {name: values[0] for name, values in form.items()}
        account, password = fields.get("id", ""), fields.get("pw", "")
        doc_num, doc_seq = fields.get("tNum", ""), fields.get("tSeq", "")
        shown = "POST %s?%s" % (parts.path, shown_query(fields))
        if not (ID_RE.match(account) and password and password.isprintable()
                and len(password) <= 100):
            log(shown + " denied")
            self.login_form(fields, "아이디와 비밀번호를 입력하십시오.")
            return
        if not (fields.get("send") == "send" and NUM_RE.match(doc_num) and SEQ_RE.match(doc_seq)):
            log(shown + " refused")
            self.answer("요청 값이 올바르지 않습니다.", CLOSE_BUTTON)
            return
        address = self.client_address[0]
        wait, locked_until = ATTEMPTS.begin(account, address)
        # The wait comes before the password is tried, whatever it proves: no answer is
        # quicker for being right.
        if wait:
            time.sleep(wait)
        slowed = " slowed" if wait else ""
        if locked_until is not None:
            log(shown + " locked" + slowed)
            self.login_form(fields, "로그인 실패가 많아 잠겼습니다. %s 이후에 다시 시도하십시오."
                            % time.strftime("%H:%M", time.localtime(locked_until)))
            return
        try:
            answer, message = issue(account, password, doc_num, doc_seq)
        except einvoicedb.SignInRefused as refused:
            if refused.asked:
                # A real account signs in by the native proof: another way asked is named.
                sys.stderr.write("sign-in refused: the server asked for %s\n" % refused.asked)
            log(shown + " denied" + slowed)
            self.login_form(fields, "아이디 또는 비밀번호가 올바르지 않습니다.")
            return
        except Exception as error:  # the database could not be asked
            # Not known to be right or wrong: it stays counted.
            sys.stderr.write("issue failed: %s\n" % error)
            answer, message = "refused", "서비스 데이터베이스에 연결할 수 없습니다."
        else:
            ATTEMPTS.succeeded(account, address)
        log("%s %s%s" % (shown, answer, slowed))
        self.answer(message, CLOSE_SOON if answer == "SND" else CLOSE_BUTTON)


def main():
    global ARGS
    parser = https_arguments()
    parser.add_argument("--path", required=True)
    parser.add_argument("--socket", required=True)
    parser.add_argument("--database", required=True)
    parser.add_argument("--log", required=True)
    ARGS = parser.parse_args()
    serve_https(ARGS, Handler)


if __name__ == "__main__":
    main()
