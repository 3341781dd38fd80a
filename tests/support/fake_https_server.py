#!/usr/bin/env python3
"""A scriptable HTTPS server for the tests, with a certificate authority of
its own made at start with the openssl command.

usage: fake_https_server.py --work DIR [--address A] [--port P]
                            [--name HOST]... [--route PATH=ANSWER]... [--log FILE]
                            [--ready-file FILE] [--stop-file FILE] [--ca-dir CA]
                            [--h2] [--tls13-only] [--client-certificate]
                            [--proxy-sign-in refuse|once|password] [--plain]

DIR (and CA) must exist: the parent makes them fresh, and a folder that is
not there is an error, never a reason to fall back to another. Makes
DIR/ca.pem (the CA to trust) and a server certificate for every --name, or,
with --ca-dir, signs with the CA kept in CA (made there by the first server
that finds none, so that servers started one after another share it),
listens, then prints one line "ready PORT CA-FILE" (also written whole to
--ready-file, for a parent that cannot read a pipe from it) and serves until
killed, or until --stop-file exists or DIR is gone (checked every 100 ms; a parent that
cannot signal it, as a program under Wine, stops it that way). Each request
path is logged as one line to --log.

A connection may begin with "CONNECT host:port" in clear, as to an HTTPS
proxy: the server answers 200 and then speaks TLS on it as on any other. So
clients that cannot be told to connect elsewhere (WinHTTP) reach it under
the host names of the certificate through a proxy setting. The CONNECT line's
first two words ("CONNECT host:port") are logged as a line of their own,
followed by " signed-in SCHEME" when it carried a Proxy-Authorization.

--proxy-sign-in makes that proxy ask for a sign-in (407):
  refuse    every CONNECT, offering Negotiate and NTLM
  once      the first CONNECT, offering Negotiate and NTLM; later ones pass
  password  every CONNECT, offering Basic alone (a typed password)

--plain makes it a plain-http server instead (no TLS, no CONNECT), as the
host of a proxy configuration script is.

--client-certificate makes the server ask every client for a certificate
(signed by its CA) and refuse a handshake without one.

Routes map an exact path to what it answers. ANSWER is a comma-separated list:
  file:NAME      body from a file under --base, or under --work when NAME
                 starts with "@"
  status:N       status code (200)     type:TYPE      Content-Type
  location:URL   a Location header     retry-after:V  a Retry-After header
  cache-control:V  a Cache-Control header (repeat it for several lines)
  expires-in:N   an Expires header N seconds after the answer
  expires:V      an Expires header as given (no commas)
  delay:MS       wait MS milliseconds before answering
  proxy-authenticate:SCHEME[ SCHEME]...  a Proxy-Authenticate header per
                 scheme, as a proxy's 407 carries them (from the origin
                 server itself here, through the tunnel)
  www-authenticate:SCHEME[ SCHEME]...  a WWW-Authenticate header per scheme
A request that carried an Authorization or Proxy-Authorization header is
logged with " signed-in SCHEME" after its path, as a CONNECT is.
Built-in behaviours, used when no route matches, chosen by the first label of
the path's last segment, query left out (so /stall and /rdap/domain/stall.test
both stall):
  stall             reads the request, never answers
  stall-body        headers and half of the body, then nothing
  reset-body        headers and half of the body, then a TCP reset
  close-body        headers and half of the body, then the TCP connection closed
  query-redirect    without a query, a redirect to "?p=2" alone; with one, "{}"
  trickle           one byte every 200 ms for ever
  redirect-http     a redirect to plain http
  huge              2 MiB with a Content-Length
  huge-chunked      2 MiB in chunks without a Content-Length
  echo              the request's headers as the body
and /redirect/N: N redirects in a row, then /redirect/0 answers "{}".

With --tls13-only the server refuses every TLS version before 1.3.

With --h2 the server is nghttpd instead, which speaks HTTP/2 only: routes
with a file become files under DIR/htdocs (so they answer 200), /huge is
2 MiB, every other path answers 404; nothing is logged.
"""

import argparse
import ctypes
import email.utils
import http.server
import os
import shutil
import signal
import socket
import ssl
import struct
import subprocess
import sys
import threading
import time
import urllib.parse

MIB = 1024 * 1024


def make_certificates(work, names, ca_dir=None):
    ca_dir = ca_dir or work
    ca_key, ca = os.path.join(ca_dir, "ca.key"), os.path.join(ca_dir, "ca.pem")
    key, cert = os.path.join(work, "server.key"), os.path.join(work, "server.pem")
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes"]
    quiet = {"check": True, "stdout": subprocess.DEVNULL, "stderr": subprocess.PIPE}
    if not os.path.exists(ca):
        # Made beside and renamed into place: the CA is whole or not there.
        subprocess.run(["openssl", "req", "-x509", *ec, "-keyout", ca_key, "-out", ca + ".part",
                        "-days", "2", "-subj", f"/CN=Tarnby test CA {os.path.basename(ca_dir)}",
                        "-addext", "basicConstraints=critical,CA:TRUE",
                        "-addext", "keyUsage=critical,keyCertSign"], **quiet)
        os.rename(ca + ".part", ca)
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
        path, _, answer = item.partition("=")
        route = {"status": 200, "type": "application/rdap+json"}
        for part in answer.split(","):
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
            elif key == "retry-after":
                route["retry-after"] = value
            elif key == "cache-control":
                route.setdefault("headers", []).append(("Cache-Control", value))
            elif key == "expires":
                route.setdefault("headers", []).append(("Expires", value))
            elif key == "expires-in":
                route.setdefault("headers", []).append(("Expires", int(value)))
            elif key == "delay":
                route["delay"] = int(value) / 1000.0
            elif key == "proxy-authenticate":
                for scheme in value.split():
                    route.setdefault("headers", []).append(("Proxy-Authenticate", scheme))
            elif key == "www-authenticate":
                for scheme in value.split():
                    route.setdefault("headers", []).append(("WWW-Authenticate", scheme))
        routes[path] = route
    return routes


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    routes = {}
    log_file = None
    log_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def parse_request(self):
        # A client that came through CONNECT may still name the whole URL
        # (absolute form, which servers must accept): keep only its path.
        if not super().parse_request():
            return False
        if self.path.startswith(("https://", "http://")):
            parts = urllib.parse.urlsplit(self.path)
            self.path = (parts.path or "/") + (f"?{parts.query}" if parts.query else "")
        return True

    def log_request_path(self):
        if self.log_file:
            credentials = (self.headers.get("Authorization") or
                           self.headers.get("Proxy-Authorization") or "")
            signed_in = " signed-in " + credentials.split()[0] if credentials.split() else ""
            with self.log_lock, open(self.log_file, "a") as out:
                out.write(self.path + signed_in + "\n")

    def send(self, status, body=b"", content_type="application/rdap+json", location=None,
             retry_after=None, headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        if location:
            self.send_header("Location", location)
        if retry_after:
            self.send_header("Retry-After", retry_after)
        for name, value in headers:
            if isinstance(value, int):
                value = email.utils.formatdate(time.time() + value, usegmt=True)
            self.send_header(name, value)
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
        plain_path, _, query = path.partition("?")
        behaviour = plain_path.rsplit("/", 1)[-1].split(".", 1)[0]
        if route:
            time.sleep(route.get("delay", 0))
            self.send(route["status"], route.get("body", b""), route["type"], route.get("location"),
                      route.get("retry-after"), route.get("headers", ()))
        elif behaviour == "stall":
            self.hold()
        elif behaviour == "stall-body":
            self.send_response(200)
            self.send_header("Content-Type", "application/rdap+json")
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"{" + b" " * 499)
            self.hold()
        elif behaviour in ("reset-body", "close-body"):
            self.send_response(200)
            self.send_header("Content-Type", "application/rdap+json")
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"{" + b" " * 499)
            self.wfile.flush()
            time.sleep(0.1)
            if behaviour == "reset-body":
                # Linger with a zero time-out: close sends RST, not FIN.
                self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER,
                                           struct.pack("ii", 1, 0))
                self.connection.close()
            else:
                # A FIN alone: waiting for the client's TLS close_notify
                # would hang on clients that never send one.
                self.connection.shutdown(socket.SHUT_RDWR)
                self.connection.close()
            self.close_connection = True
        elif behaviour == "query-redirect":
            if query:
                self.send(200, b"{}")
            else:
                self.send(302, location="?p=2")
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

    def __init__(self, address, context, sign_in=None):
        self.context = context
        self.sign_in = sign_in
        self.connects = 0
        self.connect_lock = threading.Lock()
        super().__init__(address, Handler)

    def get_request(self):
        # The handshake runs on the connection's own thread, so a client that
        # stalls in it holds up no one else.
        conn, peer = self.socket.accept()
        return conn, peer

    def finish_request(self, request, client_address):
        # On the connection's own thread: a proxy client's CONNECT first.
        if self.context is None:
            try:
                super().finish_request(request, client_address)
            finally:
                request.close()
            return
        try:
            request.settimeout(30)
            if request.recv(1, socket.MSG_PEEK) == b"C":
                head = b""
                while b"\r\n\r\n" not in head and len(head) < 8192:
                    piece = request.recv(1)
                    if not piece:
                        return
                    head += piece
                lines = head.decode("latin-1").split("\r\n")
                logged = " ".join(lines[0].split(" ")[:2])
                for header in lines[1:]:
                    name, _, value = header.partition(":")
                    if name.strip().lower() == "proxy-authorization":
                        logged += " signed-in " + value.strip().split(" ")[0]
                if Handler.log_file:
                    with Handler.log_lock, open(Handler.log_file, "a") as out:
                        out.write(logged + "\n")
                if self.refuse_connect(request):
                    return
                request.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            request.settimeout(None)
            tls = self.context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError):
            return
        try:
            super().finish_request(tls, client_address)
        finally:
            tls.close()

    def refuse_connect(self, request):
        """Answers 407 where --proxy-sign-in says so; True when it did."""
        with self.connect_lock:
            self.connects += 1
            count = self.connects
        if self.sign_in is None or (self.sign_in == "once" and count > 1):
            return False
        offers = (["Basic realm=\"office\""] if self.sign_in == "password"
                  else ["Negotiate", "NTLM"])
        reply = "HTTP/1.1 407 Proxy Authentication Required\r\n"
        reply += "".join(f"Proxy-Authenticate: {offer}\r\n" for offer in offers)
        reply += "Content-Length: 0\r\nConnection: close\r\n\r\n"
        request.sendall(reply.encode())
        return True

    def handle_error(self, request, client_address):
        pass  # clients that leave or reject the certificate are expected


def free_port(address):
    with socket.socket() as probe:
        probe.bind((address, 0))
        return probe.getsockname()[1]


def die_with_parent():
    # PR_SET_PDEATHSIG: nghttpd goes when this process is killed.
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)


def start_h2(args, routes, cert, key):
    """Starts nghttpd on a free port with the routes' files as its documents;
    returns the process and the port once it accepts connections."""
    htdocs = os.path.join(args.work, "htdocs")
    os.makedirs(htdocs)
    for path, route in routes.items():
        if "body" in route:
            target = os.path.join(htdocs, path.lstrip("/"))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as out:
                out.write(route["body"])
    with open(os.path.join(htdocs, "huge"), "wb") as out:
        out.write(b" " * (2 * MIB))
    port = args.port or free_port(args.address)
    server = subprocess.Popen([shutil.which("nghttpd") or "/usr/sbin/nghttpd", "-a", args.address,
                               "-d", htdocs, str(port), key, cert],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              preexec_fn=die_with_parent)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline and server.poll() is None:
        try:
            socket.create_connection((args.address, port), timeout=1).close()
            return server, port
        except OSError:
            time.sleep(0.05)
    server.kill()
    sys.exit("nghttpd did not start")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--work", required=True)
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--name", action="append", default=[])
    parser.add_argument("--route", action="append", default=[])
    parser.add_argument("--base", default=".")
    parser.add_argument("--log")
    parser.add_argument("--ready-file")
    parser.add_argument("--stop-file")
    parser.add_argument("--ca-dir")
    parser.add_argument("--h2", action="store_true")
    parser.add_argument("--tls13-only", action="store_true")
    parser.add_argument("--proxy-sign-in", choices=["refuse", "once", "password"])
    parser.add_argument("--client-certificate", action="store_true")
    parser.add_argument("--plain", action="store_true")
    args = parser.parse_args()

    for folder in (args.work, args.ca_dir):
        if folder is not None and not os.path.isdir(folder):
            sys.exit(f"fake_https_server.py: no folder {folder}")
    ca, cert, key = make_certificates(args.work, args.name or ["localhost"], args.ca_dir)
    routes = parse_routes(args.route, args.base, args.work)
    h2 = None
    if args.h2:
        h2, port = start_h2(args, routes, cert, key)
    else:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        if args.tls13_only:
            context.minimum_version = ssl.TLSVersion.TLSv1_3
        if args.client_certificate:
            context.verify_mode = ssl.CERT_REQUIRED
            context.load_verify_locations(ca)
        Handler.routes = routes
        Handler.log_file = args.log
        server = Server((args.address, args.port), None if args.plain else context,
                        args.proxy_sign_in)
        port = server.server_address[1]
    ready = f"ready {port} {ca}"
    if args.ready_file:
        with open(args.ready_file + ".part", "w") as out:
            out.write(ready + "\n")
        os.rename(args.ready_file + ".part", args.ready_file)
    print(ready, flush=True)
    if h2 is None:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    while os.path.isdir(args.work) and not (args.stop_file and os.path.exists(args.stop_file)):
        if h2 is not None and h2.poll() is not None:
            return 1
        time.sleep(0.1)
    if h2 is not None:
        h2.kill()
    return 0


if __name__ == "__main__":
    sys.exit(main())
