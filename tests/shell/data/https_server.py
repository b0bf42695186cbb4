#!/usr/bin/env python3
"""A local web server for the request tests: https (with the given certificate)
and plain http on free ports of 127.0.0.1. Prints "<https port> <http port>"
and serves until stdin closes.

/bytes/N          200 with N bytes (byte i is i % 251)
/status/N         that status with a short body
/redirect/http    302 to the plain http server
/redirect/https   302 to /bytes/10 on the https server
/stall/N          200 announcing 100 N bytes, sending the first N, then falling silent
/path             200 with the request path as body
"""
import http.server
import ssl
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, extra=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        for i in range(0, len(body), 8192):
            self.wfile.write(body[i:i + 8192])
            self.wfile.flush()

    def do_GET(self):
        p = self.path
        if p.startswith("/bytes/"):
            n = int(p[len("/bytes/"):])
            self.send_body(200, bytes(i % 251 for i in range(n)))
        elif p.startswith("/stall/"):
            n = int(p[len("/stall/"):])
            self.send_response(200)
            self.send_header("Content-Length", str(100 * n))
            self.end_headers()
            self.wfile.write(bytes(i % 251 for i in range(n)))
            self.wfile.flush()
            time.sleep(120)
        elif p.startswith("/status/"):
            self.send_body(int(p[len("/status/"):]), b"no")
        elif p == "/redirect/http":
            self.send_body(302, b"", [("Location", "http://127.0.0.1:%d/bytes/10" % PORTS[1])])
        elif p == "/redirect/https":
            self.send_body(302, b"", [("Location", "https://127.0.0.1:%d/bytes/10" % PORTS[0])])
        else:
            self.send_body(200, p.encode())


def serve(server):
    server.serve_forever()


cert, key = sys.argv[1], sys.argv[2]
secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
secure.socket = ctx.wrap_socket(secure.socket, server_side=True)
plain = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
PORTS = (secure.server_address[1], plain.server_address[1])
for s in (secure, plain):
    threading.Thread(target=serve, args=(s,), daemon=True).start()
print(PORTS[0], PORTS[1], flush=True)
sys.stdin.read()
