#!/usr/bin/env python3
"""The page's store with many files, timed in headless Chromium: a tile save and a palette
save with 1,000 files in the browser's storage, and 150 and 500 files brought in at once
through the file picker. For each save it prints the longest time the page's main thread
was held (the editor takes no key meanwhile) and the time until the save is in the
browser's storage; for each bringing in, the time until the panel says so and until the
files are stored. The floors beside the figures are what the page is to keep to: a save
within 50 ms, 500 files within 10 s. Timings vary with the machine's load: run it on a
quiet one.

usage: web_store_bench.py --source DIR --site DIR [--saves N] [--give-up SECONDS]
"""
import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "web"))
import engines  # noqa: E402
import site_server  # noqa: E402
from page_checks import DATABASE, PUT_ENTRIES, call  # noqa: E402

SAVE_FLOOR_MS, BRING_IN_FLOOR_S = 50, 10
STORED_FILES = 1000


def numbered_tile(number):
    """A tile file of its own for each number."""
    return [20, 0, 20, 0] + [(7 * i + number) % 256 for i in range(400)]


# Enter pressed at the save prompt: the longest gap between turns of the page's main thread
# (a message bounced back and forth), until the save is stored and the panel shows it.
TIMED_ENTER = """(async (name) => {
  const screen = document.getElementById('screen');
  const channel = new MessageChannel();
  let longest = 0, last = 0, bouncing = true;
  channel.port1.onmessage = () => {
    const now = performance.now();
    longest = Math.max(longest, now - last);
    last = now;
    if (bouncing)
      channel.port2.postMessage(0);
  };
  const began = last = performance.now();
  channel.port2.postMessage(0);
  screen.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', code: 'Enter',
                                                     bubbles: true, cancelable: true}));
  const listed = () => [...document.querySelectorAll('#file-list a')]
    .some((a) => a.dataset.name === name);
  while (!(tesselcraft.resting() && !tesselcraft.storeBusy() && listed()))
    await new Promise((done) => setTimeout(done, 1));
  const stored = performance.now() - began;
  bouncing = false;
  return {longest, stored};
})"""

WATCH_BRINGING_IN = """(() => {
  window.benchDone = null;
  const notice = document.getElementById('files-notice');
  notice.textContent = '';
  const began = performance.now();
  (async () => {
    while (!notice.textContent)
      await new Promise((done) => setTimeout(done, 10));
    const shown = performance.now() - began;
    await tesselcraft.stored();
    window.benchDone = {shown, stored: performance.now() - began, notice: notice.textContent,
                        listed: document.querySelectorAll('#file-list a').length};
  })();
  return true;
})()"""


def time_saves(engine, server, saves):
    tab = engine.open(server.url("/"))
    try:
        # Into the database the page has made, then read in by the page loaded again.
        tab.wait_resting()
        entries = [[f"/files/stored-{i:04d}.tile",
                    {"kind": "file", "timestamp": 1700000000000 + i,
                     "contents": numbered_tile(i)}]
                   for i in range(STORED_FILES)]
        tab.evaluate(call(PUT_ENTRIES, DATABASE, 1, "entries", entries), timeout=60)
        tab.load(timeout=120)
        listed = len(tab.file_names())
        results = {"tile": [], "palette": []}
        for n in range(saves):
            for kind, mode in [("tile", "e"), ("palette", "c")]:
                name = f"{kind}-{n}"
                tab.type(f"{mode} s{name}")
                results[kind].append(tab.evaluate(call(TIMED_ENTER, name), timeout=300))
                tab.wait_resting(timeout=60)
        return listed, results
    finally:
        tab.close()


def time_bringing_in(engine, server, folder, count, give_up):
    files = []
    for i in range(count):
        path = os.path.join(folder, f"brought-{count}-{i:04d}.tile")
        with open(path, "wb") as out:
            out.write(bytes(numbered_tile(i)))
        files.append(path)
    tab = engine.open(server.url("/"))
    try:
        tab.wait_resting(timeout=60)
        document = tab.page.send("DOM.getDocument")["root"]["nodeId"]
        picker = tab.page.send("DOM.querySelector", {"nodeId": document,
                                                     "selector": "#file-picker"})["nodeId"]
        tab.evaluate(WATCH_BRINGING_IN)
        began = time.monotonic()
        tab.page.send("DOM.setFileInputFiles", {"files": files, "nodeId": picker})
        while time.monotonic() - began < give_up:
            try:
                done = tab.evaluate("window.benchDone", timeout=max(1, give_up))
            except TimeoutError:
                done = None
            if done:
                return done
            time.sleep(0.2)
        return None
    finally:
        tab.close()


def summary(values):
    return f"median {statistics.median(values):.1f} ms, most {max(values):.1f} ms"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--saves", type=int, default=5)
    parser.add_argument("--give-up", type=float, default=120,
                        help="seconds after which a bringing in counts as not finished")
    args = parser.parse_args()
    if not engines.ChromiumEngine.find():
        print("the page's benchmark needs Chromium (sh scripts/install-deps chromium installs it)")
        return 1
    root = tempfile.mkdtemp(prefix="tesselcraft-web-bench-", dir="/tmp")
    env = engines.isolated_environment(root)
    engine = engines.ChromiumEngine(root, env)
    servers = []
    try:
        def server():
            made = site_server.SiteServer(os.path.abspath(args.source),
                                          {"/": os.path.abspath(args.site)})
            servers.append(made)
            return made

        listed, saves = time_saves(engine, server(), args.saves)
        print(f"with {STORED_FILES} files stored ({listed} listed), {args.saves} saves of each:")
        for kind, results in saves.items():
            held = [r["longest"] for r in results]
            print(f"  {kind} save: main thread held {summary(held)} (floor {SAVE_FLOOR_MS} ms); "
                  f"stored after {summary([r['stored'] for r in results])}")
        folder = os.path.join(root, "files")
        for count in (150, 500):
            os.makedirs(folder, exist_ok=True)
            done = time_bringing_in(engine, server(), folder, count, args.give_up)
            if done:
                print(f"  {count} files brought in: panel says so after {done['shown'] / 1000:.2f}"
                      f" s, stored after {done['stored'] / 1000:.2f} s ({done['listed']} listed, "
                      f"\"{done['notice']}\")" +
                      (f" (floor {BRING_IN_FLOOR_S} s)" if count == 500 else ""))
            else:
                print(f"  {count} files brought in: not finished after {args.give_up:.0f} s")
            shutil.rmtree(folder)
    finally:
        for made in servers:
            made.stop()
        engine.close()
        shutil.rmtree(root, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
