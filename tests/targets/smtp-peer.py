#!/usr/bin/python3
# SMTP servers for the mail client's tests (aiosmtpd), on 127.0.0.1 high
# ports, and recording relays in front of two of them:
#   open     no login
#   all      PLAIN, LOGIN and CRAM-MD5 without TLS
#   login    LOGIN only, without TLS
#   tls      STARTTLS (a self-signed certificate), then PLAIN and LOGIN
#   allwire, tlswire  relays to "all" and "tls" that write what the client
#            sends to DIR/<name>.bin
# The user is "user" with the password "Secret-Pa55"; RCPT TO
# refused@example.test is refused with 550. Each message received is parsed
# with Python's e-mail parser and summed up in DIR/mail/<server>-<n>.txt,
# one "key=value" a line (line breaks in values written as \n).
# With IMPLICIT_PORT, also
#   implicit TLS from the first byte on that port (465 in a namespace), no login
# Usage: smtp-peer.py DIR CERT KEY [IMPLICIT_PORT]
#        (writes DIR/peer.env: name=port lines)
import asyncio
import base64
import email
import email.policy
import hmac
import os
import socket
import sys
import threading

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

USER, PASSWORD = b"user", b"Secret-Pa55"
folder, cert, key = sys.argv[1:4]
implicit_port = int(sys.argv[4]) if len(sys.argv) > 4 else 0
os.makedirs(os.path.join(folder, "mail"), exist_ok=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword):
        ok = auth_data.login == USER and auth_data.password == PASSWORD
    else:
        ok = auth_data is True
    return AuthResult(success=ok)


def escape(text):
    return str(text).replace("\\", "\\\\").replace("\r", "\\r").replace("\n", "\\n")


class Handler:
    def __init__(self, name):
        self.name = name
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address == "refused@example.test":
            return "550 5.1.1 <refused@example.test>: no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        lines = [
            "mailfrom=" + escape(envelope.mail_from),
            "rcpts=" + escape(",".join(envelope.rcpt_tos)),
            "from=" + escape(message["From"]),
            "to=" + escape(message["To"]),
            "subject=" + escape(message["Subject"]),
            "date=" + escape(message["Date"]),
            "type=" + message.get_content_type(),
            "defects=" + str(len(message.defects)),
        ]
        for part in message.walk():
            if part.is_multipart():
                continue
            lines.append("part=" + part.get_content_type())
            lines.append("body=" + escape(part.get_content()))
            lines.append("partdefects=" + str(len(part.defects)))
        path = os.path.join(folder, "mail", "%s-%d.txt" % (self.name, self.count))
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        os.replace(path + ".tmp", path)
        return "250 Message accepted"

    async def auth_CRAM__MD5(self, server, args):
        challenge = b"<4711.1@peer.example.test>"
        answer = await server.challenge_auth(challenge)
        if not isinstance(answer, bytes):
            return AuthResult(success=False)
        login, _, digest = answer.partition(b" ")
        expected = hmac.new(PASSWORD, challenge, "md5").hexdigest().encode()
        return AuthResult(success=login == USER and hmac.compare_digest(digest, expected), handled=False,
                          auth_data=True)


def start(name, port, auth_required=True, **options):
    controller = Controller(Handler(name), hostname="127.0.0.1", port=port, authenticator=authenticator,
                            auth_required=auth_required, **options)
    controller.start()
    return controller


async def relay(listen_port, target_port, record):
    async def pipe(reader, writer, out):
        try:
            while data := await reader.read(65536):
                if out:
                    out.write(data)
                    out.flush()
                writer.write(data)
                await writer.drain()
        except (ConnectionError, asyncio.CancelledError):
            pass
        finally:
            writer.close()

    async def serve(client_reader, client_writer):
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", target_port)
        with open(record, "ab") as out:
            await asyncio.gather(pipe(client_reader, server_writer, out), pipe(server_reader, client_writer, None))

    server = await asyncio.start_server(serve, "127.0.0.1", listen_port)
    async with server:
        await server.serve_forever()


ports = {name: free_port() for name in ("open", "all", "login", "tls", "allwire", "tlswire")}
import ssl

context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
controllers = [
    start("open", ports["open"], auth_required=False, auth_require_tls=False),
    start("all", ports["all"], auth_require_tls=False),
    start("login", ports["login"], auth_require_tls=False, auth_exclude_mechanism=["PLAIN", "CRAM-MD5"]),
    start("tls", ports["tls"], tls_context=context, require_starttls=True, auth_require_tls=True,
          auth_exclude_mechanism=["CRAM-MD5"]),
]
if implicit_port:
    ports["implicit"] = implicit_port
    controllers.append(start("implicit", implicit_port, auth_required=False, ssl_context=context))


def relays():
    loop = asyncio.new_event_loop()
    loop.create_task(relay(ports["allwire"], ports["all"], os.path.join(folder, "allwire.bin")))
    loop.create_task(relay(ports["tlswire"], ports["tls"], os.path.join(folder, "tlswire.bin")))
    loop.run_forever()


threading.Thread(target=relays, daemon=True).start()
with open(os.path.join(folder, "peer.env.tmp"), "w") as out:
    out.write("".join("%s=%d\n" % item for item in ports.items()))
os.replace(os.path.join(folder, "peer.env.tmp"), os.path.join(folder, "peer.env"))
threading.Event().wait()
