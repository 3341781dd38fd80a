#!/usr/bin/env python3
"""A scriptable HTTPS server for the tests, with a certificate authority of
its own made at start with the openssl command.

usage: fake_https_server.py --work DIR [--address A] [--port P]
                            [--name HOST]... [--route PATH=SPEC]... [--log FILE]

Makes DIR/ca.pem (the CA to trust) and a server certificate for every --name,
listens, then prints one line "ready PORT CA-FILE" and serves until killed.
Each request path is logged as one line to --log.

Routes map an exact path to what it answers. SPEC is a comma-separated list:
  file:NAME      body from a file under --base, or under --work when NAME
                 starts with "@"
  status:N       status code (200)     type:TYPE      Content-Type
  location:URL   a Location header
Built-in behaviours, used when no route matches, chosen by the first label of
the path's last segment (so /stall and /rdap/domain/stall.test both stall):
  stall             reads the request, never answers
  stall-body        headers and half of the body, then nothing
  trickle           one byte every 200 ms for ever
  redirect-http     a redirect to plain http
  huge              2 MiB with a Content-Length
  huge-chunked      2 MiB in chunks without a Content-Length
  echo              the request's headers as the body
and /redirect/N: N redirects in a row, then /redirect/0 answers "{}".
"""

import argparse
import http.server
import os
import socket
import ssl
import subprocess
import sys
import threading
import time

MIB = 1024 * 1024


def make_certificates(work, names):
    ca_key, ca = os.path.join(work, "ca.key"), os.path.join(work, "ca.pem")
    key, cert = os.path.join(work, "server.key"), os.path.join(work, "server.pem")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    quiet = {"check": True, "stdout": subprocess.DEVNULL, "stderr": subprocess.PIPE}
    subprocess.run(["openssl", "req", "-x509", *ec, "-keyout", ca_key, "-out", ca,
                    "-days", "2", "-subj", "/CN=Tarnby test CA",
                    "-addext", "basicConstraints=critical,CA:TRUE",
                    "-addext", "keyUsage=critical,keyCertSign"], **quiet)
    san = ",".join(f"DNS:{n}" for n in names)
    subprocess.run(["openssl", "req", "-x509", *ec, "-keyout", key, "-out", cert,
                    "-days", "2", "-subj", f"/CN={names[0]}", "-CA", ca, "-CAkey", ca_key,
                    "-addext", f"subjectAltName={san}",
                    "-addext", "basicConstraints=critical,CA:FALSE",
                    "-addext", "extendedKeyUsage=serverAuth"], **quiet)
    return ca, cert, key


def parse_routes(items, base, work):
    routes = {}
    for item in items:
        path, _, spec = item.partition("=")
        route = {"status": 200, "type": "application/rdap+json"}
        for part in spec.split(","):
            key, _, value = part.partition(":")
            if key == "file":
                folder = work if value.startswith("@") else base
                with open(os.path.join(folder, value.lstrip("@")), "rb") as f:
                    route["body"] = f.read()
            elif key == "status":
                route["status"] = int(value)
            elif key == "type":
                route["type"] = value
            elif key == "location":
                route["location"] = value
        routes[path] = route
    return routes


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    routes = {}
    log_file = None
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def log_request_path(self):
        if self.log_file:
            with self.log_lock, open(self.log_file, "a") as out:
                out.write(self.path + "\n")

    def send(self, status, body=b"", content_type="application/rdap+json", location=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        if location:
            self.send_header("Location", location)
        self.end_headers()
        self.wfile.write(body)

    def hold(self):
        """Keeps the connection open, silent, until the client leaves."""
        self.wfile.flush()
        self.connection.settimeout(None)
        try:
            while self.connection.recv(1024):
                pass
        except (OSError, ssl.SSLError):
            pass
        self.close_connection = True

    def do_GET(self):
        self.log_request_path()
        path = self.path
        route = self.routes.get(path)
        behaviour = path.rsplit("/", 1)[-1].split(".", 1)[0]
        if route:
            self.send(route["status"], route.get("body", b""), route["type"], route.get("location"))
        elif behaviour == "stall":
            self.hold()
        elif behaviour == "stall-body":
            self.send_response(200)
            self.send_header("Content-Type", "application/rdap+json")
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"{" + b" " * 499)
            self.hold()
        elif behaviour == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", "application/rdap+json")
            self.send_header("Content-Length", str(MIB))
            self.end_headers()
            try:
                while True:
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                self.close_connection = True
        elif path.startswith("/redirect/"):
            left = int(path.rsplit("/", 1)[1])
            if left == 0:
                self.send(200, b"{}")
            else:
                self.send(302, location=f"/redirect/{left - 1}")
        elif behaviour == "redirect-http":
            host = self.headers.get("Host", "localhost")
            self.send(302, location=f"http://{host}/redirect/0")
        elif behaviour == "huge":
            self.send(200, b" " * (2 * MIB))
        elif behaviour == "huge-chunked":
            self.send_response(200)
            self.send_header("Content-Type", "application/rdap+json")
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            try:
                piece = b" " * 65536
                for _ in range(32):
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
                self.wfile.write(b"0\r\n\r\n")
            except OSError:
                self.close_connection = True
        elif behaviour == "echo":
            self.send(200, str(self.headers).encode(), "text/plain")
        else:
            self.send(404, b"", "text/plain")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, context):
        self.context = context
        super().__init__(address, Handler)

    def get_request(self):
        # The handshake runs on the connection's own thread, so a client that
        # stalls in it holds up no one else.
        conn, peer = self.socket.accept()
        return self.context.wrap_socket(conn, server_side=True,
                                        do_handshake_on_connect=False), peer

    def handle_error(self, request, client_address):
        pass  # clients that leave or reject the certificate are expected


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--name", action="append", default=[])
    parser.add_argument("--route", action="append", default=[])
    parser.add_argument("--base", default=".")
    parser.add_argument("--log")
    args = parser.parse_args()

    os.makedirs(args.work, exist_ok=True)
    ca, cert, key = make_certificates(args.work, args.name or ["localhost"])
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    Handler.routes = parse_routes(args.route, args.base, args.work)
    Handler.log_file = args.log
    server = Server((args.address, args.port), context)
    print(f"ready {server.server_address[1]} {ca}", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
