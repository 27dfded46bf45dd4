"""What every check of the browser test works with: the headless editor to compare with, the
page's servers, the results, and the screen compared pixel for pixel."""
import os
import shutil
import subprocess
import sys
import time

import png_pixels
import site_server

WIDTH, HEIGHT = 320, 200


class Failures:
    def __init__(self, engine):
        self.engine = engine
        self.count = 0

    def check(self, ok, what):
        print(f"{'ok     ' if ok else 'FAILED '} [{self.engine}] {what}", flush=True)
        if not ok:
            self.count += 1
        return ok


def figure(engine, text):
    print(f"figure  [{engine}] {text}", flush=True)


def widen(v):
    v &= 63
    return (v << 2) | (v >> 4)


def screen_colours(raw):
    """The 64,000 screen bytes and the 768 palette bytes as 192,000 bytes of RGB."""
    screen, palette = raw[:64000], raw[64000:64768]
    table = [bytes(widen(c) for c in palette[3 * i:3 * i + 3]) for i in range(256)]
    return b"".join(table[i] for i in screen)


class Replay:
    """The headless editor: the screen and files a key script leaves."""

    def __init__(self, binary, scratch):
        self.binary, self.scratch = binary, scratch

    def run(self, keys, folder, state=None, at=None):
        """The screen after keys, run in folder; with at, as shown that many seconds after
        cycling last started."""
        os.makedirs(folder, exist_ok=True)
        keys_path = os.path.join(self.scratch, "keys.txt")
        raw_path = os.path.join(self.scratch, "screen.raw")
        with open(keys_path, "w", encoding="latin-1") as out:
            out.write(keys)
        command = [self.binary, "--keys", keys_path, "--raw", raw_path]
        if state:
            command += ["--state", state]
        if at is not None:
            command += ["--at", str(at)]
        subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL)
        with open(raw_path, "rb") as raw:
            return screen_colours(raw.read())

    def words(self, keys, option="--speak"):
        """What the editor says for keys (--speak) or of its whole state after them
        (--describe), line by line, in a fresh folder."""
        folder = os.path.join(self.scratch, "words")
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        keys_path = os.path.join(self.scratch, "keys.txt")
        with open(keys_path, "w", encoding="latin-1") as out:
            out.write(keys)
        said = subprocess.run([self.binary, "--keys", keys_path, option], cwd=folder,
                              check=True, capture_output=True, text=True).stdout.splitlines()
        return said[:-1]  # without the closing "idle" or "ended"

    def screen(self, keys, name="replay", at=None):
        """The screen after keys, run in a fresh folder."""
        folder = os.path.join(self.scratch, name)
        shutil.rmtree(folder, ignore_errors=True)
        return self.run(keys, folder, at=at)


def differing_pixels(shown, expected):
    return [i // 3 for i in range(0, len(expected), 3) if shown[i:i + 3] != expected[i:i + 3]]


def describe_difference(shown, expected):
    differing = differing_pixels(shown, expected)
    if not differing:
        return ""
    first = differing[0]
    return (f": {len(differing)} of 64000 pixels differ, the first at "
            f"({first % WIDTH}, {first // WIDTH}): {tuple(shown[3 * first:3 * first + 3])} "
            f"for {tuple(expected[3 * first:3 * first + 3])}")


def same_screen(failures, what, tab, expected):
    """The canvas holds the editor's screen: the centre of each of its screen pixels."""
    shown = tab.screen()
    return failures.check(shown == expected, what + describe_difference(shown, expected))


CANVAS_BOX = """((id) => { const r = document.getElementById(id).getBoundingClientRect();
  return [r.left, r.top, r.width, r.height]; })"""


def centres_shown(shot, box, ratio, across, down):
    """A picture of across x down pixels as a screenshot shows it on the canvas whose
    rectangle is box (CSS pixels): the device pixel at the centre of each of its pixels."""
    _, _, channels, rows = shot
    left, top, width, height = box
    out = bytearray()
    for y in range(down):
        row = rows[int((top + (y + 0.5) * height / down) * ratio)]
        for x in range(across):
            at = channels * int((left + (x + 0.5) * width / across) * ratio)
            out += row[at:at + 3]
    return bytes(out)


def shown_screen(tab, shot=None):
    """The screen as the browser shows it: the centre of each screen pixel in a screenshot."""
    ratio = tab.viewport()[2]
    box = tab.evaluate(f"{CANVAS_BOX}('screen')")
    return centres_shown(shot or png_pixels.decode(tab.screenshot()), box, ratio, WIDTH, HEIGHT)


def layout_source(layout, x, y):
    """Which tile pixel stands at (x, y) of each repeat layout."""
    if layout == "brick":
        return (x - 10 * (y // 20)) % 20, y % 20
    if layout == "half-drop":
        return x % 20, (y - 10 * (x // 20)) % 20
    if layout == "mirror":
        def mirrored(v):
            return v % 20 if (v // 20) % 2 == 0 else 19 - v % 20
        return mirrored(x), mirrored(y)
    return x % 20, y % 20


def tessellation_expected(screen, layout):
    """The 60x60 view of the tile in the screen's preview area, laid out, as RGB."""
    out = bytearray()
    for y in range(60):
        for x in range(60):
            tx, ty = layout_source(layout, x, y)
            at = 3 * ((22 + ty) * WIDTH + 124 + tx)
            out += screen[at:at + 3]
    return bytes(out)


class Run:
    """One engine's run: its servers (each check serves the page from an origin of its own,
    so that its storage starts empty), the headless editor, and the results."""

    def __init__(self, engine, source, replay, build, site, scratch):
        self.engine, self.source, self.replay = engine, source, replay
        # The web build's program and icons, which a rebuild of the site is made of.
        self.program = os.path.join(build, "program")
        self.icons = os.path.join(build, "icons")
        self.site, self.scratch = site, scratch
        self.failures = Failures(engine.name)
        self.servers = []

    def check(self, ok, what):
        return self.failures.check(ok, what)

    def figure(self, text):
        figure(self.engine.name, text)

    def server(self, mounts=None, headers=True):
        server = site_server.SiteServer(self.source, mounts or {"/": self.site}, headers)
        self.servers.append(server)
        return server

    def open(self, url, timeout=20):
        """A tab of the page, once the editor rests."""
        tab = self.engine.open(url)
        tab.wait_resting(timeout)
        return tab

    def stop_servers(self):
        for server in self.servers:
            server.stop()
        self.servers = []

    def folder(self, name):
        path = os.path.join(self.scratch, name)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
        return path


def build_site(run, out, script):
    """The site put together by make_site.py from the page's sources with a script added to
    the end of keys.js, the first the page runs."""
    sources = run.folder(os.path.basename(out) + "-sources")
    page_folder = os.path.join(run.source, "web")
    for name in os.listdir(page_folder):
        if name.endswith((".html", ".js", ".css", ".webmanifest")):
            shutil.copy(os.path.join(page_folder, name), sources)
    with open(os.path.join(sources, "keys.js"), "a") as keys:
        keys.write(script)
    subprocess.run([sys.executable, os.path.join(page_folder, "make_site.py"), "--page", sources,
                    "--program", run.program, "--icons", run.icons, "--out", out], check=True,
                   stdout=subprocess.DEVNULL)


def attempt(run, what, step):
    """Runs one step of a check; a step that fails by an exception (a page that never
    comes, an element missing) is a failure of its own, and the check goes on."""
    try:
        return step()
    except Exception as error:  # noqa: BLE001 - every fault of a step is reported
        run.check(False, f"{what} ({type(error).__name__}: {error})")
        return None


def wait_until(condition, timeout=20, interval=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(interval)
