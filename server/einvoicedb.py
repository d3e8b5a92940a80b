"""Statements at the e-invoice stand-in (MariaDB) through its socket, signed in as a service
account by the native challenge only.

    with Session(socket_path, account, password, database, timeout) as db:
        changed = db.execute("update ...")    # the rows the statement changed

The password never leaves this process: the server gets the native proof (the password's SHA1
mixed with the server's one-time challenge), from which the password cannot be read back. A
server that asks for any other way of signing in (an authentication switch, to clear text, a
dialog, another plugin, or a plugin's request for more) is refused with nothing more sent, and
so is an answer that asks for a local file (no client file is ever offered). Only the few
packets the page needs are spoken: the handshake, one statement's OK or error, and quit.
Standard library only.
"""
import hashlib
import socket
import struct

CLIENT_LONG_PASSWORD = 0x1
CLIENT_CONNECT_WITH_DB = 0x8
CLIENT_PROTOCOL_41 = 0x200
CLIENT_TRANSACTIONS = 0x2000
CLIENT_SECURE_CONNECTION = 0x8000
CLIENT_PLUGIN_AUTH = 0x80000
NATIVE = b"mysql_native_password"
UTF8MB4_GENERAL_CI = 45
MAX_PACKET = 1 << 20
# Access denied (a wrong password or an unknown account), no right to the database, or an
# account that signs in by its OS user only.
DENIED_CODES = (1044, 1045, 1698)


class SignInRefused(Exception):
    """The account was not signed in: the server denied it, or it asked for a way of signing
    in other than the native proof (then `asked` names what it asked for, printable)."""

    def __init__(self, message, asked=None):
        super().__init__(message)
        self.asked = asked


class ServerError(Exception):
    """The server answered a statement or the sign-in with an error other than a denial."""

    def __init__(self, code, message):
        super().__init__("error %d: %s" % (code, message))
        self.code = code


class ProtocolError(Exception):
    """The server's answer was not one this client takes."""


def native_proof(password, challenge):
    """SHA1(password) XOR SHA1(challenge + SHA1(SHA1(password)))."""
    once = hashlib.sha1(password.encode("utf-8")).digest()
    twice = hashlib.sha1(once).digest()
    mix = hashlib.sha1(challenge + twice).digest()
    return bytes(a ^ b for a, b in zip(once, mix))


def printable(raw):
    """A server-given name as text a log line can hold: printable ASCII, cut short."""
    text = raw[:40].decode("ascii", "replace")
    return "".join(c if c.isprintable() and c.isascii() else "?" for c in text)


def length_encoded(payload, pos):
    """The length-encoded integer at `pos`; answers (value, the position after it)."""
    first = payload[pos]
    if first < 0xFB:
        return first, pos + 1
    sizes = {0xFC: 2, 0xFD: 3, 0xFE: 8}
    if first not in sizes:
        raise ProtocolError("a length the protocol does not have")
    size = sizes[first]
    return int.from_bytes(payload[pos + 1:pos + 1 + size], "little"), pos + 1 + size


def error_of(payload):
    """The code and text of an error packet."""
    if len(payload) < 3:
        raise ProtocolError("a short error packet")
    code = struct.unpack_from("<H", payload, 1)[0]
    text = payload[3:]
    if text[:1] == b"#":
        text = text[6:]
    return code, text.decode("utf-8", "replace")


class Session:
    """One signed-in session on the server's unix socket."""

    def __init__(self, path, account, password, database, timeout):
        self.seq = 0
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            self.sock.settimeout(timeout)
            self.sock.connect(path)
            self.sign_in(account, password, database)
        except BaseException:
            self.sock.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def close(self):
        try:
            self.seq = 0
            self.write(b"\x01")   # quit
        except OSError:
            pass
        self.sock.close()

    def exactly(self, size):
        data = bytearray()
        while len(data) < size:
            chunk = self.sock.recv(size - len(data))
            if not chunk:
                raise ProtocolError("the server closed the connection")
            data += chunk
        return bytes(data)

    def read(self):
        header = self.exactly(4)
        size = header[0] | header[1] << 8 | header[2] << 16
        if size > MAX_PACKET:
            raise ProtocolError("a packet larger than this client takes")
        self.seq = (header[3] + 1) & 0xFF
        return self.exactly(size)

    def write(self, payload):
        self.sock.sendall(struct.pack("<I", len(payload))[:3] + bytes([self.seq]) + payload)
        self.seq = (self.seq + 1) & 0xFF

    def sign_in(self, account, password, database):
        greeting = self.read()
        if greeting[:1] == b"\xff":
            raise ServerError(*error_of(greeting))
        challenge, capabilities = self.challenge_of(greeting)
        flags = (CLIENT_LONG_PASSWORD | CLIENT_CONNECT_WITH_DB | CLIENT_PROTOCOL_41
                 | CLIENT_TRANSACTIONS | CLIENT_SECURE_CONNECTION)
        if capabilities & CLIENT_PLUGIN_AUTH:
            flags |= CLIENT_PLUGIN_AUTH
        proof = native_proof(password, challenge)
        answer = (struct.pack("<IIB", flags, MAX_PACKET, UTF8MB4_GENERAL_CI) + bytes(23)
                  + account.encode("utf-8") + b"\0" + bytes([len(proof)]) + proof
                  + database.encode("utf-8") + b"\0")
        if flags & CLIENT_PLUGIN_AUTH:
            answer += NATIVE + b"\0"
        self.write(answer)
        reply = self.read()
        if reply[:1] == b"\x00":
            return
        if reply[:1] == b"\xff":
            code, text = error_of(reply)
            if code in DENIED_CODES:
                raise SignInRefused("access denied (%d)" % code)
            raise ServerError(code, text)
        if reply[:1] == b"\xfe":
            # An authentication switch: the plugin's name up to its end.
            raise SignInRefused("the server asked to sign in another way",
                                printable(reply[1:].split(b"\0", 1)[0]) or "?")
        raise SignInRefused("the server asked for more than the native proof", "more data")

    @staticmethod
    def challenge_of(greeting):
        """The 20 bytes of the server's challenge and its capabilities, from its greeting."""
        if greeting[:1] != b"\x0a":
            raise ProtocolError("a greeting of another protocol version")
        try:
            pos = greeting.index(b"\0", 1) + 1 + 4     # server version, connection id
            challenge = greeting[pos:pos + 8]
            pos += 8 + 1
            capabilities = struct.unpack_from("<H", greeting, pos)[0]
            pos += 2 + 1 + 2                            # charset, status
            capabilities |= struct.unpack_from("<H", greeting, pos)[0] << 16
            pos += 2 + 1 + 10                           # challenge length, reserved
        except (ValueError, struct.error):
            raise ProtocolError("a short greeting") from None
        needed = CLIENT_PROTOCOL_41 | CLIENT_SECURE_CONNECTION
        if capabilities & needed != needed:
            raise ProtocolError("a server without the native proof's protocol")
        challenge += greeting[pos:pos + 12]
        if len(challenge) != 20:
            raise ProtocolError("a challenge of another length")
        return challenge, capabilities

    def execute(self, statement):
        """Runs one statement that answers no rows; answers the rows it changed."""
        self.seq = 0
        self.write(b"\x03" + statement.encode("utf-8"))
        reply = self.read()
        if reply[:1] == b"\x00":
            return length_encoded(reply, 1)[0]
        if reply[:1] == b"\xff":
            raise ServerError(*error_of(reply))
        # Rows, or a request for a local file (0xFB): neither is what was asked.
        raise ProtocolError("an answer other than OK to a statement without rows")
