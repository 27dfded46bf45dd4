#!/usr/bin/env python3
"""The site folder and how make serve serves it, without a browser.

Builds the page (web/build.sh) and checks that build-web/site/ holds exactly the files to
publish: index.html, the service worker, and each file index.html names, under a name that
carries its content's hash; that the service worker keeps that same build; that a rebuild
leaves nothing of the build before; and that web/serve.py sends each file with its type,
the Cache-Control that fits it and the Content-Security-Policy.

Exit status 0 when every check passes, 1 when one fails, 77 without Emscripten.

usage: site_test.py --source DIR [--web-build DIR]
"""
import argparse
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.error
import urllib.request

SKIP = 77
REFERENCE = re.compile(r'\b(?:src|href|data-wasm)="([^"#?:]+)"')
HASHED = re.compile(r"^(?P<stem>[a-z_]+)\.(?P<hash>[0-9a-f]{12})\.(?P<ending>js|css|wasm)$")
TYPES = {"js": "text/javascript", "css": "text/css", "wasm": "application/wasm",
         "html": "text/html"}


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, ok, what):
        print(("ok      " if ok else "FAILED  ") + what, flush=True)
        self.count += not ok
        return ok


def read(path):
    with open(path, "rb") as source:
        return source.read()


def worker_build(worker):
    """The build a service worker keeps and its files, or None and none."""
    build = re.search(r"const Build = '([^']*)';", worker)
    files = re.search(r"const BuildFiles = (\{.*?\});", worker, re.S)
    return (build[1], json.loads(files[1])) if build and files else (None, {})


def check_site(failures, site):
    names = set(os.listdir(site))
    page = read(os.path.join(site, "index.html")).decode() if "index.html" in names else ""
    named = set(REFERENCE.findall(page))
    wanted = named | {"index.html", "service_worker.js"}
    failures.check(names == wanted and len(named) >= 8,
                   f"the site folder holds index.html, the service worker and the {len(named)} "
                   f"files index.html names, nothing else (more: {sorted(names - wanted)}, "
                   f"missing: {sorted(wanted - names)})")
    wrong = []
    for name in sorted(named & names):
        match = HASHED.match(name)
        if not match or hashlib.sha256(read(os.path.join(site, name))).hexdigest()[:12] != \
                match["hash"]:
            wrong.append(name)
    failures.check(not wrong, f"each file the page names carries its content's hash ({wrong})")
    build = re.search(r'<meta name="tesselcraft-build" content="([0-9a-f]{12})">', page)
    worker = read(os.path.join(site, "service_worker.js")).decode() \
        if "service_worker.js" in names else ""
    kept_build, kept = worker_build(worker)
    failures.check(build and kept_build == build[1] and
                   set(kept) == named | {"index.html"} and
                   all(kept[name] == TYPES[name.rsplit(".", 1)[1]] for name in kept),
                   f"the service worker keeps the page's build and its files, each with its "
                   f"type ({kept_build} for {build and build[1]}, {sorted(kept)})")


def check_rebuild(failures, source, program, scratch):
    """A rebuild into the same folder with one file changed: only the new build is left."""
    pages = os.path.join(scratch, "pages")
    shutil.copytree(os.path.join(source, "web"), pages)
    out = os.path.join(scratch, "site")
    make_site = [sys.executable, os.path.join(source, "web", "make_site.py"), "--page", pages,
                 "--program", program, "--out", out]
    subprocess.run(make_site, check=True, stdout=subprocess.DEVNULL)
    before = set(os.listdir(out))
    with open(os.path.join(pages, "page.css"), "a") as style:
        style.write("\n/* changed */\n")
    with open(os.path.join(out, "left-over.txt"), "w") as stray:
        stray.write("not the site's")
    subprocess.run(make_site, check=True, stdout=subprocess.DEVNULL)
    after = set(os.listdir(out))
    changed = sorted(before ^ after)
    failures.check(len(changed) == 2 and all(name.startswith("page.") for name in changed),
                   f"a rebuild with the style changed leaves only the new build: the style "
                   f"under its new name, nothing of the old ({changed})")
    check_site(failures, out)


def fetch(url):
    try:
        with urllib.request.urlopen(url, timeout=20) as response:
            return response.status, response.headers, response.read()
    except urllib.error.HTTPError as error:
        return error.code, error.headers, error.read()


def check_serving(failures, source, site, env):
    server = subprocess.Popen([sys.executable, os.path.join(source, "web", "serve.py"), site,
                               "--port", "0"], stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True, env=env)
    try:
        line = server.stdout.readline()
        origin = re.search(r"http://[0-9.]+:[0-9]+", line)
        if not failures.check(bool(origin), f"serve.py says where it serves ({line.strip()})"):
            return
        origin = origin[0]
        policies = set()
        for name in sorted(os.listdir(site)) + [""]:
            status, headers, body = fetch(f"{origin}/{name}")
            ending = (name or "index.html").rsplit(".", 1)[1]
            immutable = bool(HASHED.match(name))
            cache = headers.get("Cache-Control")
            policies.add(headers.get("Content-Security-Policy"))
            failures.check(
                status == 200 and body == read(os.path.join(site, name or "index.html")) and
                headers.get("Content-Type", "").split(";")[0] == TYPES[ending] and
                cache == ("public, max-age=31536000, immutable" if immutable else "no-cache"),
                f"/{name} comes whole as {headers.get('Content-Type')}, Cache-Control: {cache}")
        policy = policies.pop() if len(policies) == 1 else None
        directives = dict(part.strip().split(" ", 1) for part in (policy or "").split(";"))
        failures.check(policy and directives.get("default-src") == "'self'" and
                       directives.get("script-src") == "'self' 'wasm-unsafe-eval'" and
                       "unsafe-inline" not in policy and "*" not in policy,
                       f"every file comes with one Content-Security-Policy allowing the page's "
                       f"own files and WebAssembly only ({policy})")
        status, _, _ = fetch(f"{origin}/missing.js")
        os.makedirs(os.path.join(site, "folder"))
        listing, _, _ = fetch(f"{origin}/folder/")
        failures.check(status == 404 and listing == 404,
                       f"a missing file is a 404 ({status}), and no folder is listed ({listing})")
    finally:
        server.terminate()
        server.wait(timeout=10)
        server.stdout.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--web-build")
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    build = os.path.abspath(args.web_build or os.path.join(source, "build-web"))
    if not shutil.which("emcc"):
        print("SKIPPED: the site test needs Emscripten (sh scripts/install-deps installs it)")
        return SKIP
    scratch = tempfile.mkdtemp(prefix="tesselcraft-site-")
    env = dict(os.environ, TMPDIR=scratch, HOME=scratch)
    failures = Failures()
    try:
        if subprocess.run(["sh", os.path.join(source, "web", "build.sh"), build], env=env,
                          stdout=subprocess.DEVNULL).returncode != 0:
            print("FAILED  the page does not build")
            return 1
        site = os.path.join(scratch, "built")
        shutil.copytree(os.path.join(build, "site"), site)
        check_site(failures, site)
        check_rebuild(failures, source, os.path.join(build, "program"), scratch)
        check_serving(failures, source, site, env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"site test: {failures.count} failed")
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
