"""The test's web server: the site served from 127.0.0.1 on a port of its own, as `make
serve` serves it (web/serve.py's headers) or as a plain static server does (no headers but
Last-Modified), under one or more paths, and misbehaving on demand as networks do."""
import http.server
import importlib
import os
import sys
import threading
import urllib.parse

PORTAL_PAGE = (b"<!doctype html><html><head><title>Sign in</title></head>"
               b"<body><h1>Sign in to use this network</h1></body></html>")
BLANK_PAGE = b"<!doctype html><html><head><title>blank</title></head><body></body></html>"

# How the server answers, like a network in its ways:
NORMAL = "normal"
UNAVAILABLE = "503"   # every request a 503 error page
PORTAL = "portal"     # a captive portal: its own HTML page for every address, with a 200
SILENT = "silent"     # takes the connection and never answers


def load_serve(source):
    """The project's own server, web/serve.py, as a module (the tests keep Python from
    writing its bytecode into the source tree)."""
    sys.path.insert(0, os.path.join(source, "web"))
    return importlib.import_module("serve")


class SiteServer:
    def __init__(self, source, mounts, headers=True):
        """mounts: {"/": folder, "/beta/": folder}; headers False serves without Cache-Control
        and Content-Security-Policy."""
        serve = load_serve(source)
        server = self
        self.mounts = dict(mounts)
        self.mode = NORMAL
        self.requested = []
        self.release = threading.Event()  # lets the silent answers go

        class Handler(serve.SiteHandler):
            def log_message(self, *args):
                server.requested.append(self.path)

            def end_headers(self):
                if headers:
                    serve.SiteHandler.end_headers(self)
                else:
                    http.server.SimpleHTTPRequestHandler.end_headers(self)

            def translate_path(self, path):
                path = urllib.parse.urlsplit(path).path
                for prefix in sorted(server.mounts, key=len, reverse=True):
                    if path.startswith(prefix):
                        self.directory = server.mounts[prefix]
                        return http.server.SimpleHTTPRequestHandler.translate_path(
                            self, "/" + path[len(prefix):])
                return os.path.join(server.mounts["/"] if "/" in server.mounts else "/nonexistent",
                                    "nonexistent")

            def do_GET(self):
                mode = server.mode
                if mode == SILENT:
                    server.release.wait()
                    self.close_connection = True
                    return
                if mode == UNAVAILABLE:
                    self.send_error(503, "Service Unavailable")
                    return
                if mode == PORTAL or urllib.parse.urlsplit(self.path).path == "/blank.html":
                    self.send_response(200)
                    self.send_header("Content-Type", "text/html")
                    body = PORTAL_PAGE if mode == PORTAL else BLANK_PAGE
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                    return
                super().do_GET()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.httpd.daemon_threads = True
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path="/"):
        return self.origin + path

    def set_mode(self, mode):
        if self.mode == SILENT and mode != SILENT:
            self.release.set()
            self.release = threading.Event()
        self.mode = mode

    def stop(self):
        if self.thread.is_alive():
            self.release.set()
            self.httpd.shutdown()
            self.httpd.server_close()
