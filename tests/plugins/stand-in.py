#!/usr/bin/python3
"""A stand-in for the update services the plug-ins talk to.

One process serves every provider of the table (stand-in.json) on
127.0.0.1. A request's first path segment names the table row; the rest
must be the provider's documented path, query and authentication. The
tests always publish the same host, address and login; the password ends
with the name of the case the test wants answered (success, nochg,
badauth, nohost, abuse, servererror), so the case travels in whatever
carries the credentials: a Basic header, a query value or a path segment.

The stand-in answers the case whose expected request matches the one it
received in every part, with that case's status and body from the table.
Anything else gets 418 and a description of the request. Either way the
verdict ("case=NAME" or "mismatch: ...") is written to DIR/last/ROW for the
test to read.

A REST row ("steps") lists the requests of one update in order: the
lookups, each with the answer it gets, then the update itself. Each step
names its method, path, query, headers and JSON or form body, all of which
must match. A case's answer goes to the update step, or to the step its
fourth element names (a lookup that fails); the verdict is written there.

Usage: stand-in.py TABLE DIR PORT
On start it writes DIR/rows: "plugin<TAB>row<TAB>domain<TAB>case<TAB>status
<TAB>settings" lines, status being the signed status the program must end
with (negative: on hold), settings the host's own parameter values the
row needs ("name=value" joined by "&", empty for none).
"""
import base64
import hashlib
import json
import os
import sys
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CASES = ("success", "nochg", "badauth", "nohost", "abuse", "servererror")
LOGIN = "qx.user@example.test"
PASSWORD_PREFIX = "Pw&1 /+"
ADDRESS = "81.2.3.4"
HOST_LABEL = "home"


def load_rows(path):
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    rows = {}
    for row in table["rows"]:
        cases = dict(table["answers"][row["answers"]]) if "answers" in row else {}
        for case, answer in row.get("cases", {}).items():
            if answer is None:
                cases.pop(case, None)
            else:
                cases[case] = answer
        unknown = set(cases) - set(CASES)
        if unknown:
            raise SystemExit(f"row {row['name']}: unknown cases {sorted(unknown)}")
        row["cases"] = cases
        if row["name"] in rows:
            raise SystemExit(f"row {row['name']} twice")
        rows[row["name"]] = row
    return rows


def values_for(row, case):
    password = PASSWORD_PREFIX + case
    domain = row["domain"]
    return {
        "host": f"{HOST_LABEL}.{domain}",
        "sub": HOST_LABEL,
        "domain": domain,
        "ip": ADDRESS,
        "login": LOGIN,
        "password": password,
        "md5password": hashlib.md5(password.encode()).hexdigest(),
    }


def fill(template, values):
    for name, value in values.items():
        template = template.replace("{" + name + "}", value)
    return template


def expected_request(row, case):
    values = values_for(row, case)
    segments = [fill(s, values) for s in row["path"].split("/")]
    query = None
    if "query" in row:
        query = sorted((fill(k, values), fill(v, values)) for k, v in row["query"].items())
    auth = None
    if row.get("basic"):
        credentials = f"{values['login']}:{values['password']}".encode()
        auth = "Basic " + base64.b64encode(credentials).decode()
    return segments, query, auth


def fill_deep(value, values):
    if isinstance(value, str):
        return fill(value, values)
    if isinstance(value, list):
        return [fill_deep(v, values) for v in value]
    if isinstance(value, dict):
        return {fill(k, values): fill_deep(v, values) for k, v in value.items()}
    return value


def answer_text(body, values):
    body = fill_deep(body, values)
    return body if isinstance(body, str) else json.dumps(body)


def expected_step(row, step, case):
    """What one step of a REST row must receive for a case."""
    values = values_for(row, case)
    segments = [fill(s, values) for s in step["path"].split("/")]
    query = None
    if "query" in step:
        query = sorted((fill(k, values), fill(v, values)) for k, v in step["query"].items())
    headers = {k.lower(): fill(v, values) for k, v in step.get("headers", {}).items()}
    if step.get("basic"):
        credentials = f"{values['login']}:{values['password']}".encode()
        headers["authorization"] = "Basic " + base64.b64encode(credentials).decode()
    body = None
    if "json" in step:
        headers["content-type"] = "application/json"
        body = ("json", fill_deep(step["json"], values))
    elif "form" in step:
        headers["content-type"] = "application/x-www-form-urlencoded"
        body = ("form", sorted((fill(k, values), fill(v, values)) for k, v in step["form"].items()))
    return step.get("method", "GET"), segments, query, headers, body


def received_body(kind, data):
    if kind == "json":
        try:
            return ("json", json.loads(data.decode()))
        except ValueError:
            return ("json", "not JSON: %r" % data)
    return ("form", sorted(urllib.parse.parse_qsl(data.decode(), keep_blank_values=True)))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        with open(os.path.join(self.server.dir, "requests.log"), "a", encoding="utf-8") as log:
            log.write("%s %s\n" % (self.requestline, fmt % args))

    def do_GET(self):
        self.handle_request()

    do_POST = do_PUT = do_PATCH = do_DELETE = do_GET

    def handle_request(self):
        raw_path, _, raw_query = self.path.partition("?")
        parts = raw_path.split("/")
        row = self.server.rows.get(parts[1]) if len(parts) > 1 else None
        if row is None:
            return self.answer(404, "no such row\n")
        segments = [urllib.parse.unquote(s) for s in [""] + parts[2:]]
        query = None
        if "?" in self.path:
            query = sorted(urllib.parse.parse_qsl(raw_query, keep_blank_values=True))
        data = self.rfile.read(int(self.headers.get("Content-Length", "0") or "0"))
        if "steps" in row:
            return self.rest_step(row, segments, query, data)
        auth = self.headers.get("Authorization")
        agent = self.headers.get("User-Agent", "")
        if self.command != "GET":
            self.verdict(row, f"mismatch: {self.command} instead of GET")
            return self.answer(418, "request does not match the table\n")
        received = (segments, query, auth)
        for case, (status, body, *_) in row["cases"].items():
            if received == expected_request(row, case) and agent.startswith("Quorvex/"):
                self.verdict(row, f"case={case}")
                return self.answer(status, fill(body, values_for(row, case)))
        wanted = expected_request(row, "success")
        self.verdict(row, f"mismatch: received path={segments} query={query} auth={auth} agent={agent!r}; "
                          f"expected for success path={wanted[0]} query={wanted[1]} auth={wanted[2]} "
                          f"agent=Quorvex/...")
        return self.answer(418, "request does not match the table\n")

    def rest_step(self, row, segments, query, data):
        agent = self.headers.get("User-Agent", "")
        last = len(row["steps"]) - 1
        for case, answer in row["cases"].items():
            target = answer[3] if len(answer) > 3 else last
            for index, step in enumerate(row["steps"]):
                method, want_segments, want_query, want_headers, want_body = expected_step(row, step, case)
                headers = {k: self.headers.get(k) for k in want_headers}
                body = received_body(want_body[0], data) if want_body else (None if not data else ("raw", data))
                if (self.command, segments, query, headers, body) != (method, want_segments, want_query,
                                                                      want_headers, want_body):
                    continue
                if not agent.startswith("Quorvex/"):
                    break
                values = values_for(row, case)
                if index < target:
                    status, text = step["answer"]
                    return self.answer(status, answer_text(text, values), json_body=True)
                if index > target:
                    self.verdict(row, f"mismatch: step {index} asked after the case's answer at step {target}")
                    return self.answer(418, "request after the answer\n")
                self.verdict(row, f"case={case}")
                return self.answer(answer[0], answer_text(answer[1], values), json_body=True)
        wanted = [expected_step(row, step, "success") for step in row["steps"]]
        self.verdict(row, f"mismatch: received {self.command} path={segments} query={query} "
                          f"headers={dict(self.headers)} body={data!r} agent={agent!r}; expected for success "
                          f"one of {wanted}")
        return self.answer(418, "request does not match the table\n")

    def verdict(self, row, text):
        with open(os.path.join(self.server.dir, "last", row["name"]), "w", encoding="utf-8") as f:
            f.write(text)

    def answer(self, status, body, json_body=False):
        data = body.encode()
        self.send_response(status)
        if status != 204:
            kind = "application/json" if json_body else "text/plain; charset=utf-8"
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if status != 204:
            self.wfile.write(data)


def main():
    table, folder, port = sys.argv[1], sys.argv[2], int(sys.argv[3])
    rows = load_rows(table)
    os.makedirs(os.path.join(folder, "last"), exist_ok=True)
    with open(os.path.join(folder, "rows.tmp"), "w", encoding="utf-8") as f:
        for row in rows.values():
            settings = "&".join(f"{k}={v}" for k, v in row.get("settings", {}).items())
            for case, (_, _, status, *_) in row["cases"].items():
                f.write(f"{row['plugin']}\t{row['name']}\t{row['domain']}\t{case}\t{status}\t{settings}\n")
    os.replace(os.path.join(folder, "rows.tmp"), os.path.join(folder, "rows"))
    server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
    server.rows = rows
    server.dir = folder
    server.serve_forever()


if __name__ == "__main__":
    main()
