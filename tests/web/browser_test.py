#!/usr/bin/env python3
"""The editor's page in a real browser engine, against the headless editor.

Builds the site (web/build.sh), serves it from 127.0.0.1, drives the page in one engine
(Chromium, Firefox or WebKitGTK) and compares the centre colour of every one of the 64,000
screen pixels on its canvas with what tesselcraft-replay draws for the same keys. In every
engine it checks files saved, reloaded and loaded back, odd entries of the browser's store,
two copies of the page on one server, a waiting second tab, clicks and the keyboard in the
files panel, the focus ring at several sizes, whole updates through the service worker
(a rebuild, a 503, a captive portal, a server that never answers, none at all), and the
store under faults (refusals for room and for names, the store deleted underneath, a
reload beside a waiting tab); in Chromium also what its DevTools protocol allows (figures,
downloads, a full store, the site's data cleared, the renderer killed, ...). Prints the
figures it measures.

Every profile, cache and temporary file of the browsers goes into one temporary folder,
their HOME, XDG folders and TMPDIR pointed there, removed at the end.

Exit status 0 when every check passes, 1 when one fails, 77 when the engine or Emscripten
is missing (the test is then skipped).

usage: browser_test.py --engine chromium|firefox|webkit --source DIR --replay PATH
                       [--web-build DIR] [--site DIR] [--only CHECK,...]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium_checks  # noqa: E402
import engines  # noqa: E402
import page_checks  # noqa: E402
import shown_checks  # noqa: E402
import store_checks  # noqa: E402
from harness import Replay, Run, attempt  # noqa: E402

SKIP = 77
INSTALL = "sh scripts/install-deps installs it"
NEEDS = {"chromium": "Chromium", "firefox": "Firefox (firefox-esr)",
         "webkit": "WebKitGTK's WebKitWebDriver and MiniBrowser (webkit2gtk-driver), Xvfb and "
                   "xdotool"}


def short_temporary_parent():
    """Where the browsers' folder goes: the temporary folder, unless its path is so long that
    a browser's sockets inside it would pass the 107 bytes a socket's path may have (Chromium
    will not start then); /tmp in that case, since the folder is removed after the run."""
    parent = tempfile.gettempdir()
    return parent if len(parent) <= 24 else "/tmp"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", required=True, choices=sorted(engines.ENGINES))
    parser.add_argument("--source", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--web-build")
    parser.add_argument("--site", help="a site folder already built (no build then)")
    parser.add_argument("--only", help="the checks to run, by name, comma-separated")
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    build = os.path.abspath(args.web_build or os.path.join(source, "build-web"))
    engine_class = engines.ENGINES[args.engine]

    if not engine_class.find():
        print(f"SKIPPED: the {args.engine} run of the browser test needs {NEEDS[args.engine]} "
              f"({INSTALL})")
        return SKIP
    if not args.site and not shutil.which("emcc"):
        print(f"SKIPPED: the browser test needs Emscripten ({INSTALL})")
        return SKIP

    root = tempfile.mkdtemp(prefix=f"tesselcraft-web-{args.engine}-", dir=short_temporary_parent())
    env = engines.isolated_environment(root)
    started = time.monotonic()
    engine = run = None
    try:
        if not args.site:
            built = subprocess.run(["sh", os.path.join(source, "web", "build.sh"), build],
                                   env=dict(env, DISPLAY=""), stdout=subprocess.DEVNULL)
            if built.returncode != 0:
                print("FAILED  the page does not build")
                return 1
        # A copy of its own: another run may rebuild the site meanwhile.
        site = os.path.join(root, "site")
        shutil.copytree(os.path.abspath(args.site) if args.site
                        else os.path.join(build, "site"), site)
        scratch = os.path.join(root, "scratch")
        os.makedirs(scratch)
        checks = page_checks.COMMON_CHECKS + shown_checks.CHECKS + store_checks.CHECKS
        if engine_class.devtools:
            checks = chromium_checks.CHROMIUM_CHECKS[:1] + checks + \
                chromium_checks.CHROMIUM_CHECKS[1:]  # the figures first, on a quiet browser
        if args.only:
            wanted = args.only.split(",")
            checks = [check for check in checks if check.__name__ in wanted]

        engine = engine_class(root, env)
        run = Run(engine, source, Replay(os.path.abspath(args.replay), scratch), build, site,
                  scratch)
        for check in checks:
            began = time.monotonic()
            attempt(run, check.__name__, lambda: check(run))
            run.stop_servers()
            print(f"        [{engine.name}] {check.__name__}: {time.monotonic() - began:.1f} s",
                  flush=True)
        if engine_class.devtools:
            outside = sorted({url for url in engine.browser.requested_urls
                              if not url.startswith(("http://127.0.0.1:", "data:", "blob:"))})
            run.check(not outside, f"the page loads nothing but its own files {outside}")
    finally:
        if run:
            run.stop_servers()
        if engine:
            engine.close()
        shutil.rmtree(root, ignore_errors=True)
    failed = run.failures.count if run else 1
    print(f"browser test [{args.engine}]: {failed} failed, {time.monotonic() - started:.0f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
