#!/usr/bin/env python3
"""Serves the site folder (build-web/site/) for a look, with the headers a deployment should
send: files whose names carry their content's hash may be kept by browsers for a year,
index.html, the manifest and the service worker are checked with the server at every load,
each file comes with its type, and the Content-Security-Policy lets the page run nothing but
its own files and WebAssembly.

usage: serve.py [--bind ADDRESS] [--port PORT] FOLDER
"""
import argparse
import functools
import http.server
import re
import sys
import urllib.parse

# make_site.py's names: stem, twelve hex digits of the content's hash, ending.
HASHED_NAME = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"
CONTENT_SECURITY_POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
                           "img-src 'self' data:; object-src 'none'; base-uri 'none'; "
                           "form-action 'self'; frame-ancestors 'none'")
CONTENT_TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
                 ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
                 ".webmanifest": "application/manifest+json", ".png": "image/png"}


def cache_control(path):
    """The Cache-Control for a request path of the site."""
    name = urllib.parse.urlsplit(path).path.rsplit("/", 1)[-1]
    return IMMUTABLE if HASHED_NAME.search(name) else REVALIDATE


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # connections kept open between the page's files
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **CONTENT_TYPES}

    def end_headers(self):
        self.send_header("Cache-Control", cache_control(self.path))
        self.send_header("Content-Security-Policy", CONTENT_SECURITY_POLICY)
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404)
        return None


def handler_for(folder):
    return functools.partial(SiteHandler, directory=folder)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler_for(args.folder))
    print(f"Serving {args.folder} on http://{args.bind}:{server.server_address[1]}/ "
          "(Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
