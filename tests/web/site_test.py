#!/usr/bin/env python3
"""The site folder and how make serve serves it, without a browser.

Builds the page (web/build.sh) and checks that build-web/site/ holds exactly the files to
publish: index.html, the web app manifest, the service worker, and each file index.html and
the manifest name, under a name that carries its content's hash; that the icons are the
desktop build's icons pixel for pixel; that the service worker keeps that same build; that
a rebuild leaves nothing of the build before; and that web/serve.py sends each file with its
type, the Cache-Control that fits it and the Content-Security-Policy.

Exit status 0 when every check passes, 1 when one fails, 77 without Emscripten.

usage: site_test.py --source DIR [--web-build DIR] [--desktop-icons DIR]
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

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_pixels  # noqa: E402

SKIP = 77
REFERENCE = re.compile(r'\b(?:src|href|data-wasm)="([^"#?:]+)"')
HASHED = re.compile(r"^(?P<stem>[a-z0-9_-]+)\.(?P<hash>[0-9a-f]{12})\."
                    r"(?P<ending>js|css|wasm|png)$")
MANIFEST = "manifest.webmanifest"
TYPES = {"js": "text/javascript", "css": "text/css", "wasm": "application/wasm",
         "html": "text/html", "png": "image/png", "webmanifest": "application/manifest+json"}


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


def manifest_icons(site):
    """The icons the site's manifest names: {file name: size}."""
    try:
        manifest = json.loads(read(os.path.join(site, MANIFEST)))
        return {icon["src"]: int(icon["sizes"].split("x")[0]) for icon in manifest["icons"]}
    except (OSError, ValueError, KeyError):
        return {}


def check_site(failures, site):
    names = set(os.listdir(site))
    page = read(os.path.join(site, "index.html")).decode() if "index.html" in names else ""
    named = (set(REFERENCE.findall(page)) | set(manifest_icons(site))) - {MANIFEST}
    wanted = named | {"index.html", "service_worker.js", MANIFEST}
    failures.check(names == wanted and len(named) >= 18 and MANIFEST in page,
                   f"the site folder holds index.html, the manifest it names, the service worker "
                   f"and the {len(named)} files index.html and the manifest name, nothing else "
                   f"(more: {sorted(names - wanted)}, missing: {sorted(wanted - names)})")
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
                   set(kept) == named | {"index.html", MANIFEST} and
                   all(kept[name] == TYPES[name.rsplit(".", 1)[1]] for name in kept),
                   f"the service worker keeps the page's build and its files, each with its "
                   f"type ({kept_build} for {build and build[1]}, {sorted(kept)})")


def check_icons(failures, site, desktop_icons):
    """The page's icons are the desktop build's, pixel for pixel and colour for colour, at
    every size the desktop has; and a PNG of the size the manifest says at every other."""
    wrong, compared = [], []
    for name, size in sorted(manifest_icons(site).items(), key=lambda item: item[1]):
        width, height, palette, rows = png_pixels.decode_indexed(read(os.path.join(site, name)))
        desktop = os.path.join(desktop_icons or "", f"{size}x{size}", "apps", "tesselcraft.png")
        if (width, height) != (size, size):
            wrong.append(f"{name} is {width}x{height}")
        elif desktop_icons and os.path.isfile(desktop):
            compared.append(size)
            if png_pixels.decode_indexed(read(desktop)) != (width, height, palette, rows):
                wrong.append(f"{name} differs from the desktop's {size}x{size}")
    failures.check(not wrong and (not desktop_icons or len(compared) >= 8),
                   f"the manifest's icons are indexed PNGs of their sizes, the desktop build's "
                   f"own at its sizes {compared} ({wrong})")


def check_rebuild(failures, source, build, scratch):
    """A rebuild into the same folder with one file changed: only the new build is left."""
    pages = os.path.join(scratch, "pages")
    shutil.copytree(os.path.join(source, "web"), pages)
    out = os.path.join(scratch, "site")
    make_site = [sys.executable, os.path.join(source, "web", "make_site.py"), "--page", pages,
                 "--program", os.path.join(build, "program"), "--icons",
                 os.path.join(build, "icons"), "--out", out]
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
    parser.add_argument("--desktop-icons", help="the desktop build's icons/ to compare with")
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
        check_icons(failures, site, args.desktop_icons)
        check_rebuild(failures, source, build, scratch)
        check_serving(failures, source, site, env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"site test: {failures.count} failed")
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
