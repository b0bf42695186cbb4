#!/usr/bin/env python3
"""A local https server for the update tests: serves the files of a folder on
a free port of 127.0.0.1 with the given certificate, and writes each request's
path as one line to <folder>/requests.log. Prints the port and serves until
stdin closes.

/slow/NAME   the file NAME in 64 KiB pieces, 50 ms apart (a download that can be stopped)
"""
import http.server
import os
import ssl
import sys
import threading
import time

FOLDER = sys.argv[3]
LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with LOG_LOCK, open(os.path.join(FOLDER, "requests.log"), "a") as log:
            log.write(self.path + "\n")
        slow = self.path.startswith("/slow/")
        name = self.path[len("/slow/"):] if slow else self.path.lstrip("/")
        path = os.path.join(FOLDER, name)
        if "/" in name or name in ("", "requests.log") or not os.path.isfile(path):
            body = b"no"
            self.send_response(404)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        step = 65536 if slow else 1 << 20
        try:
            for i in range(0, len(body), step):
                self.wfile.write(body[i:i + step])
                self.wfile.flush()
                if slow:
                    time.sleep(0.05)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass


cert, key = sys.argv[1], sys.argv[2]
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
server.socket = ctx.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
