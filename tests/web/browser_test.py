#!/usr/bin/env python3
"""The editor's page in a real headless Chromium, against the headless editor.

Builds the page (web/build.sh), serves it from 127.0.0.1, types keys into it through the
DevTools protocol and compares the centre colour of every one of the 64,000 screen pixels
on its canvas with what tesselcraft-replay draws for the same keys. Checks the files kept
in the browser (saved, reloaded, brought in, downloaded, a full store), the tessellation
view, the end of the editor, recovery after the renderer is killed, and work without a
network; measures the page's size, its first frame, key-to-canvas time and its processor
use at rest, and prints them.

Exit status 0 when every check passes, 1 when one fails, 77 when Chromium or Emscripten is
missing (the test is then skipped).

usage: browser_test.py --source DIR --replay PATH [--web-build DIR]
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import key_events  # noqa: E402
import png_pixels  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 320, 200
PAGE_CODE = ["tesselcraft.wasm", "tesselcraft.js", "page.js", "keys.js", "screen_view.js",
             "file_store.js", "files_panel.js", "service_worker.js"]


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return None


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, ok, what):
        print(("ok      " if ok else "FAILED  ") + what, flush=True)
        if not ok:
            self.count += 1
        return ok


class Server:
    """The built page, served from 127.0.0.1 on a free port; every path asked is noted."""

    def __init__(self, root):
        requested = self.requested = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                              ".wasm": "application/wasm", ".js": "text/javascript"}

            def log_message(self, *args):
                requested.append(self.path)

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=root))
        self.origin = f"http://127.0.0.1:{self.httpd.server_address[1]}"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Replay:
    """The headless editor: the screen and files a key script leaves."""

    def __init__(self, binary, scratch):
        self.binary, self.scratch = binary, scratch

    def run(self, keys, folder, state=None):
        os.makedirs(folder, exist_ok=True)
        keys_path = os.path.join(self.scratch, "keys.txt")
        raw_path = os.path.join(self.scratch, "screen.raw")
        with open(keys_path, "w", encoding="latin-1") as out:
            out.write(keys)
        command = [self.binary, "--keys", keys_path, "--raw", raw_path]
        if state:
            command += ["--state", state]
        subprocess.run(command, cwd=folder, check=True, stdout=subprocess.DEVNULL)
        with open(raw_path, "rb") as raw:
            return screen_colours(raw.read())


def widen(v):
    v &= 63
    return (v << 2) | (v >> 4)


def screen_colours(raw):
    """The 64,000 screen bytes and the 768 palette bytes as 192,000 bytes of RGB."""
    screen, palette = raw[:64000], raw[64000:64768]
    table = [bytes(widen(c) for c in palette[3 * i:3 * i + 3]) for i in range(256)]
    return b"".join(table[i] for i in screen)


READ_SCREEN = """(() => {
  const canvas = document.getElementById('screen');
  const across = canvas.width / 320, down = canvas.height / 200;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const out = new Uint8Array(320 * 200 * 3);
  for (let y = 0; y < 200; ++y)
    for (let x = 0; x < 320; ++x) {
      const at = 4 * ((y * down + (down >> 1)) * canvas.width + x * across + (across >> 1));
      out.set(data.subarray(at, at + 3), 3 * (320 * y + x));
    }
  let text = '';
  for (let i = 0; i < out.length; i += 8192)
    text += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
  return btoa(text);
})()"""

READ_TESSELLATION = """(() => {
  const canvas = document.getElementById('tessellation-canvas');
  const across = canvas.width / 60, down = canvas.height / 60;
  const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
  const out = [];
  for (let y = 0; y < 60; ++y)
    for (let x = 0; x < 60; ++x) {
      const at = 4 * ((y * down + (down >> 1)) * canvas.width + x * across + (across >> 1));
      out.push(data[at], data[at + 1], data[at + 2]);
    }
  return out;
})()"""


class Tab:
    """A page of the editor in a browser context of its own: storage starts empty."""

    def __init__(self, browser, server, context=None):
        self.browser, self.server = browser, server
        self.context = context or browser.send("Target.createBrowserContext")["browserContextId"]
        self.open()

    def open(self):
        target = self.browser.send("Target.createTarget",
                                   {"url": "about:blank", "browserContextId": self.context})
        self.page = cdp.Page(self.browser, target_id=target["targetId"])
        self.load()

    def load(self):
        # A page still storing asks before it is left: the test waits instead.
        self.page.evaluate("window.tesselcraft && tesselcraft.stored()", await_promise=True)
        self.page.navigate(self.server.origin + "/index.html")
        self.wait_resting()

    def wait_resting(self, timeout=20):
        self.page.wait_for("window.tesselcraft && tesselcraft.resting()", timeout=timeout)

    def type(self, keys):
        for event in key_events.events_for_script(keys):
            self.press(event)
        self.wait_resting()

    def press(self, event):
        down = dict(event, type="keyDown" if "text" in event else "rawKeyDown")
        self.page.send("Input.dispatchKeyEvent", down)
        up = {k: v for k, v in event.items() if k not in ("text", "unmodifiedText")}
        self.page.send("Input.dispatchKeyEvent", dict(up, type="keyUp"))

    def screen(self):
        return base64.b64decode(self.page.evaluate(READ_SCREEN))

    def stored(self):
        self.page.evaluate("tesselcraft.stored()", await_promise=True)

    def file_names(self):
        return self.page.evaluate(
            "[...document.querySelectorAll('#file-list a')].map((a) => a.dataset.name)")

    def close(self):
        self.page.close()
        self.browser.send("Target.disposeBrowserContext", {"browserContextId": self.context})


def same_screen(failures, what, tab, expected):
    shown = tab.screen()
    differing = [i for i in range(0, len(expected), 3) if shown[i:i + 3] != expected[i:i + 3]]
    detail = ""
    if differing:
        first = differing[0] // 3
        detail = (f": {len(differing)} of 64000 pixels differ, the first at "
                  f"({first % WIDTH}, {first // WIDTH}): {tuple(shown[3 * first:3 * first + 3])} "
                  f"for {tuple(expected[3 * first:3 * first + 3])}")
    return failures.check(not differing, what + detail)


# The key scripts both editors are given. Tile and palette keys of every kind, shapes,
# the prompt half typed, the failures of the file services, and the keys other features
# add to the main loop, which must reach the editor as the window gives them.
SCREEN_CASES = [
    ("the start screen", ""),
    ("after drawing", "e<Right><Right><Down>mmm <Down> <Right>nn <Left><Left>d<Up> "),
    ("after a line, a filled box and a circle",
     "mmmmea<Right><Right><Right><Down><Down><Enter>"
     "<Down>a<Right><Right><Down><Down>f<Enter>"
     "<Down><Down>b+++f<Enter>"),
    ("after inverting the palette", "mmm<Down> ci"),
    ("during a name prompt", "e<Right> s tile one<Left><Left><Ins>X"),
    ("after a bad file name", "esa*b<Enter>"),
    ("after a load of a missing file", "elmissing<Enter>"),
    ("after a save into a missing folder", "esnofolder/t<Enter>"),
    ("after tile shifts", "e mmm<Right> <Down> <C-Right><C-Right><C-Down><C-Home><C-Up><C-Left>"),
    ("after undo and redo", "e mmm<Right> <Right> <Down>ci<C-z><C-z><C-z><C-y>"),
    ("after palette editing",
     "mmm<Right><Right> <Ins><Ins><PgUp><Home><Del><F5><Right><Right><Right><F6><End><PgDn>"),
    ("after Tab, Home, End, Del and Backspace at the prompt",
     "cs abc def<Home><Del><End><Backspace><C-Left>X<Tab>y"),
    ("after drawing through brick with a symmetry, and a fill",
     "ttkmmme<Right>a<Left><Left><Left><Up><Up><Enter>b+++++++<Enter>mF"),
]


def check_screens(failures, browser, server, replay, scratch):
    for what, keys in SCREEN_CASES:
        folder = os.path.join(scratch, "screens")
        shutil.rmtree(folder, ignore_errors=True)
        expected = replay.run(keys, folder)
        tab = Tab(browser, server)  # storage of its own: nothing left from the case before
        try:
            tab.type(keys)
            same_screen(failures, "the screen " + what, tab, expected)
        finally:
            tab.close()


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


def tessellation_mismatches(tab, layout, expected_screen):
    """How many of the view's 3600 pixels differ from the replay's preview area laid out."""
    shown = tab.page.evaluate(READ_TESSELLATION)
    wrong = 0
    for y in range(60):
        for x in range(60):
            tx, ty = layout_source(layout, x, y)
            at = 3 * ((22 + ty) * WIDTH + 124 + tx)
            wrong += shown[3 * (60 * y + x):3 * (60 * y + x) + 3] != \
                list(expected_screen[at:at + 3])
    return wrong


def check_tessellation(failures, browser, server, replay, scratch):
    # Alt+T opens the view; it shows the repeat T chose for drawing, the plain grid while
    # there is none. Each layout with a line preview across the tile's right edge: the view
    # shows the preview, drawn through that layout, in every copy.
    start = "e mmm<Right> <Right> <Down>nn <Down>"
    across = "a" + "<Right>" * 24 + "<Down><Down>"
    tab = Tab(browser, server)
    try:
        tab.type(start)
        tab.press(key_events.alt_event("t", "KeyT", 84))
        tab.wait_resting()
        steps = [(start, "grid", "drawing does not wrap", "Alt+T")]
        keys = start
        for layout in ["grid", "brick", "half-drop", "mirror"]:
            keys += "t" + across
            steps.append((keys, layout, layout, "T and a line across the right edge"))
            keys += "<Esc>"
        keys += "t"
        steps.append((keys, "grid", "drawing does not wrap", "T back to none"))
        typed = start
        for step_keys, layout, caption, what in steps:
            tab.type(step_keys[len(typed):])
            typed = step_keys
            expected_screen = replay.run(step_keys, os.path.join(scratch, "tessellation"))
            name = tab.page.evaluate("document.getElementById('layout-name').textContent")
            wrong = tessellation_mismatches(tab, layout, expected_screen)
            failures.check(name == caption and wrong == 0,
                           f"after {what} the view shows {layout} under \"{caption}\" "
                           f"(named \"{name}\", {wrong} of 3600 pixels differ)")
            same_screen(failures, "the screen beside the view is the editor's", tab,
                        expected_screen)
        tab.press(key_events.alt_event("t", "KeyT", 84))
        tab.wait_resting()
        failures.check(tab.page.evaluate("document.getElementById('tessellation').hidden"),
                       "Alt+T again closes the view")
        same_screen(failures, "the screen beside the view is the editor's", tab, expected_screen)
        fullscreen = []
        for _ in range(2):
            tab.press(key_events.alt_event("Enter", "Enter", 13))
            time.sleep(0.3)
            fullscreen.append(tab.page.evaluate(
                "document.fullscreenElement && document.fullscreenElement.id"))
        failures.check(fullscreen == ["stage", None],
                       f"Alt+Enter takes the screen to fullscreen and back ({fullscreen})")
        same_screen(failures, "Alt+Enter reaches the editor not at all", tab, expected_screen)
    finally:
        tab.close()


def download(browser, tab, name, folder):
    os.makedirs(folder, exist_ok=True)
    browser.send("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder,
                                                 "browserContextId": tab.context,
                                                 "eventsEnabled": True})
    tab.page.evaluate(f"document.querySelector('#file-list a[data-name=\"{name}\"]').click()")
    browser.wait_event("Browser.downloadProgress", timeout=20,
                       match=lambda params: params.get("state") == "completed")
    with open(os.path.join(folder, name), "rb") as kept:
        return kept.read()


def check_files(failures, browser, server, replay, scratch):
    desktop = os.path.join(scratch, "desktop")
    draw_and_save = "e mmm<Right> <Right><Down> nnnnn<Down> s t1<Enter>cmmsp1<Enter>"
    replay.run(draw_and_save, desktop)
    load_back = "elt1<Enter>clp1<Enter>"
    expected_loaded = replay.run(load_back, desktop)

    tab = Tab(browser, server)
    try:
        tab.type(draw_and_save)
        tab.stored()
        failures.check(tab.file_names() == ["p1", "t1"],
                       f"the files panel lists what was saved ({tab.file_names()})")
        for name in ["t1", "p1"]:
            with open(os.path.join(desktop, name), "rb") as written:
                failures.check(download(browser, tab, name, os.path.join(scratch, "downloads")) ==
                               written.read(),
                               f"{name} downloaded has the bytes the desktop editor writes")
        tab.load()
        tab.type(load_back)
        same_screen(failures, "a tile and a palette saved, the page reloaded, loaded back", tab,
                    expected_loaded)

        # Brought in through the file picker, then by dropping onto the page.
        sample = os.path.join(scratch, "sample.tile")
        with open(sample, "wb") as out:
            out.write(bytes([20, 0, 20, 0]) + bytes((7 * x + 3 * y) % 256
                                                    for y in range(20) for x in range(20)))
        palette = os.path.join(scratch, "warm.pal")
        with open(palette, "wb") as out:
            out.write(bytes((i * 5 + c * 21) % 64 for i in range(256) for c in range(3)))
        shutil.copy(sample, desktop)
        shutil.copy(palette, desktop)
        document = tab.page.send("DOM.getDocument")["root"]["nodeId"]
        picker = tab.page.send("DOM.querySelector", {"nodeId": document,
                                                     "selector": "#file-picker"})["nodeId"]
        tab.page.send("DOM.setFileInputFiles", {"files": [sample], "nodeId": picker})
        tab.page.wait_for("[...document.querySelectorAll('#file-list a')]"
                          ".some((a) => a.dataset.name === 'sample.tile')")
        for kind in ["dragEnter", "dragOver", "drop"]:
            tab.page.send("Input.dispatchDragEvent", {
                "type": kind, "x": 200, "y": 200,
                "data": {"items": [], "files": [palette], "dragOperationsMask": 1}})
        tab.page.wait_for("[...document.querySelectorAll('#file-list a')]"
                          ".some((a) => a.dataset.name === 'warm.pal')")
        tab.stored()
        keys = "elsample.tile<Enter>clwarm.pal<Enter>"
        tab.type(keys)
        same_screen(failures, "a tile brought in by the picker and a palette dropped onto the "
                    "page load", tab, replay.run(keys, desktop))

        # Folders: a name with "/" saves into a folder made in the panel.
        tab.page.evaluate("document.querySelector('#new-folder input').value = 'walls';"
                          "document.querySelector('#new-folder button').click()")
        keys = "eswalls/brick<Enter>"
        tab.type(keys)
        tab.stored()
        failures.check("walls/brick" in tab.file_names(),
                       "a name with \"/\" saves into a folder of the store")
        # A file changed again within the same millisecond as its stored copy is stored too.
        tab.page.evaluate("""(async () => {
          const frozen = Date.now();
          Date.now = () => frozen;
          Module.FS.writeFile('/files/twice', new Uint8Array([1]));
          await tesselcraft.stored();
          Module.FS.writeFile('/files/twice', new Uint8Array([2, 2]));
          await tesselcraft.stored();
        })()""", await_promise=True)
        tab.load()
        twice = tab.page.evaluate("Array.from(Module.FS.readFile('/files/twice'))")
        failures.check(twice == [2, 2], f"a change within the millisecond of the last store is "
                       f"stored ({twice})")
        # Deleting from the panel.
        tab.page.evaluate("document.querySelector('#file-list button[data-name=\"t1\"]').click()")
        tab.page.wait_for("![...document.querySelectorAll('#file-list a')]"
                          ".some((a) => a.dataset.name === 't1')")
        tab.stored()
        tab.load()
        failures.check("t1" not in tab.file_names() and "walls/brick" in tab.file_names(),
                       "a file deleted in the panel is gone after a reload, the others kept")
    finally:
        tab.close()


def check_full_store(failures, browser, server, replay, scratch):
    work = "e mmm<Right> <Down> "
    desktop = os.path.join(scratch, "full")
    # A full disk gives the same message whatever the name: /dev/full on the desktop.
    expected_message = replay.run(work + "es/dev/full<Enter>", desktop)
    replay.run(work + "es/dev/full<Enter> eskept<Enter>", desktop)
    with open(os.path.join(desktop, "kept"), "rb") as kept:
        expected_kept = list(kept.read())
    tab = Tab(browser, server)
    try:
        tab.type("es" + "kept<Enter>")
        tab.stored()
        # A browser whose storage has 300 bytes left: a new tile does not fit.
        nearly_full = tab.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "navigator.storage.estimate = async () => ({quota: 100000, usage: 99700});")})
        tab.load()
        tab.type(work + "esnew<Enter>")
        same_screen(failures, "a save into a full store shows the editor's \"Disk full\"", tab,
                    expected_message)
        # Nothing is lost: the tile still saves over a file that needs no more room.
        tab.type(" eskept<Enter>")
        tab.stored()
        kept = tab.page.evaluate("Array.from(Module.FS.readFile('/files/kept'))")
        failures.check(kept == expected_kept and tab.file_names() == ["kept"],
                       f"after \"Disk full\" the tile is whole and no half-made file is left "
                       f"({tab.file_names()})")
        tab.page.send("Page.removeScriptToEvaluateOnNewDocument",
                      {"identifier": nearly_full["identifier"]})

        # A browser that refuses to store: the page says so, the editor goes on.
        refusing = tab.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "IDBObjectStore.prototype.put = function () {"
            " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };")})
        tab.load()
        tab.type("esother<Enter>")
        tab.stored()
        said = tab.page.evaluate("document.getElementById('store-state').textContent")
        failures.check("did not keep" in said and "other" in tab.file_names(),
                       f"when the browser refuses to store, the page says so ({said})")
        tab.page.send("Page.removeScriptToEvaluateOnNewDocument",
                      {"identifier": refusing["identifier"]})
    finally:
        tab.close()


# Both ways the editor ends with a person at the keyboard: the quit prompt, and Ctrl+C at
# the name prompt, whose report waits for a key after a short pause.
ENDINGS = [("y at the quit prompt", "e mmm x", ["y"]),
           ("Ctrl+C at the name prompt and a key", "es ab", ["<C-c>", "PAUSE", " "])]


def check_ending(failures, browser, server, replay, scratch):
    tab = Tab(browser, server)
    try:
        for what, keys, ending in ENDINGS:
            tab.type(keys)
            for key in ending:
                if key == "PAUSE":
                    time.sleep(0.8)
                else:
                    tab.press(key_events.events_for_script(key)[0])
            tab.page.wait_for("!document.getElementById('ended').hidden")
            failures.check(not tab.page.evaluate("tesselcraft.running()"),
                           what + " ends the editor and the page says so")
            tab.page.evaluate("document.getElementById('start-again').click()")
            tab.wait_resting()
            same_screen(failures, "Start again after " + what + " shows the start screen", tab,
                        replay.run("", os.path.join(scratch, "ending")))
    finally:
        tab.close()


# Key presses the browser keeps for itself, and some the editor takes from it.
BROWSER_KEYS = [
    ("Ctrl+T", {"key": "t", "code": "KeyT", "ctrlKey": True}),
    ("Ctrl+W", {"key": "w", "code": "KeyW", "ctrlKey": True}),
    ("Ctrl+N", {"key": "n", "code": "KeyN", "ctrlKey": True}),
    ("Ctrl+Shift+T", {"key": "T", "code": "KeyT", "ctrlKey": True, "shiftKey": True}),
    ("Ctrl+Tab", {"key": "Tab", "code": "Tab", "ctrlKey": True}),
    ("Ctrl+PgDn", {"key": "PageDown", "code": "PageDown", "ctrlKey": True}),
    ("Ctrl+L", {"key": "l", "code": "KeyL", "ctrlKey": True}),
    ("Alt+Left", {"key": "ArrowLeft", "code": "ArrowLeft", "altKey": True}),
    ("Ctrl+F5", {"key": "F5", "code": "F5", "ctrlKey": True}),
    ("Shift+Tab", {"key": "Tab", "code": "Tab", "shiftKey": True}),
    ("Meta+Q", {"key": "q", "code": "KeyQ", "metaKey": True}),
]
EDITOR_KEYS = [
    ("Tab", {"key": "Tab", "code": "Tab"}, "\t"),
    ("F5", {"key": "F5", "code": "F5"}, "\0?"),
    ("F6", {"key": "F6", "code": "F6"}, "\0@"),
    ("F12", {"key": "F12", "code": "F12"}, "\0\x86"),
    ("Ctrl+Z", {"key": "z", "code": "KeyZ", "ctrlKey": True}, "\x1a"),
    ("Ctrl+Y", {"key": "y", "code": "KeyY", "ctrlKey": True}, "\x19"),
    ("Ctrl+Shift+Z", {"key": "Z", "code": "KeyZ", "ctrlKey": True, "shiftKey": True}, "\x19"),
    ("Ctrl+C on a Cyrillic layout", {"key": "\u0441", "code": "KeyC", "ctrlKey": True}, "\x03"),
    ("Ctrl+Up", {"key": "ArrowUp", "code": "ArrowUp", "ctrlKey": True}, "\0\x8d"),
    ("Ctrl+Home", {"key": "Home", "code": "Home", "ctrlKey": True}, "\0w"),
    ("PgUp", {"key": "PageUp", "code": "PageUp"}, "\0I"),
    ("Space", {"key": " ", "code": "Space"}, " "),
    ("AltGr+Q on a German layout", {"key": "@", "code": "KeyQ", "ctrlKey": True, "altKey": True,
                                    "modifierAltGraph": True}, "@"),
]


def check_keys(failures, browser, server, replay, scratch):
    tab = Tab(browser, server)
    try:
        meaning = ("(init) => { const event = new KeyboardEvent('keydown', init);"
                   " if (init.modifierAltGraph) event.getModifierState ="
                   " (name) => name === 'AltGraph'; return EditorKeys.forKeyDown(event); }")
        for what, init in BROWSER_KEYS:
            got = tab.page.evaluate(f"({meaning})({json.dumps(init)})")
            failures.check(got is None, f"{what} stays the browser's ({got})")
        for what, init, key in EDITOR_KEYS:
            got = tab.page.evaluate(f"({meaning})({json.dumps(init)})")
            failures.check(got == {"key": key},
                           f"{what} goes to the editor ({got})")

        # Pressed for real, the editor's keys do nothing of the browser's: F5 does not reload,
        # Tab does not move the focus, Backspace does not go back.
        tab.page.evaluate("window.stillHere = true; window.keptFromBrowser = [];"
                          "window.addEventListener('keydown',"
                          " (e) => keptFromBrowser.push(e.defaultPrevented))")
        tab.type("<F5><F6><Tab><Backspace><PgDn><C-Left> <F1><Tab>")
        state = tab.page.evaluate("[window.stillHere, keptFromBrowser,"
                                  " document.activeElement.id]")
        failures.check(state == [True, [True] * 9, "screen"],
                       f"the editor's keys are kept from the browser ({state})")

        # Keys typed while the screen has no focus reach nothing, and the page says so.
        tab.load()
        tab.page.evaluate("document.getElementById('screen').blur()")
        said = tab.page.evaluate("document.getElementById('focus-state').textContent + ' ' +"
                                 "getComputedStyle(document.getElementById('focus-hint')).display")
        tab.type("e mmm ")
        failures.check("Click the screen" in said and not said.endswith("none"),
                       f"without focus the page says where keys go ({said})")
        same_screen(failures, "keys typed without focus reach nothing", tab,
                    replay.run("", os.path.join(scratch, "keys")))
        tab.page.evaluate("document.getElementById('screen').focus()")
        keys = "e mmm "
        tab.type(keys)
        same_screen(failures, "with focus back the keys reach the editor", tab,
                    replay.run(keys, os.path.join(scratch, "keys")))
    finally:
        tab.close()


def check_shown_sharp(failures, browser, server, replay, scratch):
    """What the page shows, as the browser composes it: the centre of each screen pixel has
    exactly its colour, at sizes that are no whole multiple of the screen (where a screen
    pixel spans three device pixels or more, so that its centre is clear of its edges)."""
    keys = "e mmm<Right> <Down> <Right>nn ea<Right><Right><Down><Down>f<Enter>ci"
    expected = replay.run(keys, os.path.join(scratch, "sharp"))
    tab = Tab(browser, server)
    try:
        tab.type(keys)
        for width, height in [(1280, 800), (1920, 1080)]:
            tab.page.send("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})
            tab.page.evaluate("new Promise((r) => requestAnimationFrame(() => r(true)))",
                              await_promise=True)
            box = tab.page.evaluate("(() => { const r = document.getElementById('screen')"
                                    ".getBoundingClientRect(); return [r.left, r.top, r.width,"
                                    " r.height]; })()")
            shot = base64.b64decode(tab.page.send("Page.captureScreenshot")["data"])
            _, _, channels, rows = png_pixels.decode(shot)
            left, top, w, h = box
            wrong = 0
            for y in range(HEIGHT):
                row = rows[int(top + (y + 0.5) * h / HEIGHT)]
                for x in range(WIDTH):
                    at = channels * int(left + (x + 0.5) * w / WIDTH)
                    wrong += row[at:at + 3] != expected[3 * (WIDTH * y + x):3 * (WIDTH * y + x) + 3]
            failures.check(wrong == 0, f"shown at {w:.0f}x{h:.0f} on a {width}x{height} page, "
                           f"every screen pixel's centre has its colour ({wrong} of 64000 differ)")
        tab.page.send("Emulation.clearDeviceMetricsOverride")
    finally:
        tab.close()


# Page sizes in CSS pixels and device pixel ratios.
PAGE_SIZES = [(1280, 800, 1), (800, 600, 1), (1920, 1080, 1), (1000, 700, 2), (600, 900, 1)]


def check_screen_layout(failures, browser, server, replay, scratch):
    tab = Tab(browser, server)
    try:
        for width, height, ratio in PAGE_SIZES:
            tab.page.send("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})
            tab.page.evaluate("new Promise((r) => requestAnimationFrame(() => r(true)))",
                              await_promise=True)
            shape = tab.page.evaluate("""(() => {
              const stage = document.getElementById('stage').getBoundingClientRect();
              const canvas = document.getElementById('screen');
              const shown = canvas.getBoundingClientRect();
              return {stageW: stage.width, stageH: stage.height, w: shown.width, h: shown.height,
                      left: shown.left - stage.left, top: shown.top - stage.top,
                      backW: canvas.width, backH: canvas.height, ratio: devicePixelRatio,
                      around: getComputedStyle(document.getElementById('stage')).backgroundColor};
            })()""")
            w, h = shape["w"], shape["h"]
            fills = abs(w - shape["stageW"]) <= 2 or abs(h - shape["stageH"]) <= 2
            inside = shape["left"] >= -0.5 and shape["top"] >= -0.5 and \
                w <= shape["stageW"] + 0.5 and h <= shape["stageH"] + 0.5
            across = -(-round(w * ratio) // 320)
            down = -(-round(h * ratio) // 200)
            failures.check(abs(w / h - 4 / 3) < 0.01 and fills and inside and
                           shape["backW"] == 320 * max(1, across) and
                           shape["backH"] == 200 * max(1, down) and
                           shape["around"] == "rgb(0, 0, 0)",
                           f"at {width}x{height}, {ratio} device pixels a pixel, the screen is "
                           f"4:3 and as large as fits, black around ({shape})")
        tab.page.send("Emulation.clearDeviceMetricsOverride")
    finally:
        tab.close()


def check_second_tab(failures, browser, server, replay, scratch):
    first = Tab(browser, server)
    second = None
    try:
        first.type("es" + "mine<Enter>")
        first.stored()
        target = browser.send("Target.createTarget",
                              {"url": "about:blank", "browserContextId": first.context})
        second = cdp.Page(browser, target_id=target["targetId"])
        second.navigate(server.origin + "/index.html")
        said = second.wait_for("document.getElementById('loading').textContent"
                               ".includes('another tab') && "
                               "document.getElementById('loading').textContent")
        failures.check(not second.evaluate("tesselcraft.running()"),
                       f"a second tab waits while the first holds the store ({said})")
        first.page.close()
        second.wait_for("tesselcraft.resting()")
        names = second.evaluate(
            "[...document.querySelectorAll('#file-list a')].map((a) => a.dataset.name)")
        failures.check(names == ["mine"], "once the first tab is closed the second starts, "
                       f"with the files the first saved ({names})")
    finally:
        if second:
            second.close()
        browser.send("Target.disposeBrowserContext", {"browserContextId": first.context})


def renderer_processes(browser):
    info = browser.send("SystemInfo.getProcessInfo")["processInfo"]
    return [p for p in info if p["type"] == "renderer"]


# Work, and keys typed after the last wait of the main loop, when the renderer is killed.
RECOVERY_CASES = [
    ("at the main loop", "e mmm<Right> <Down> <Right>nn <Down> ci", ""),
    ("inside the line tool", "e mmmm<Right> <Down> <Right> ", "a<Right><Right><Down>"),
]


def check_recovery(failures, browser, server, replay, scratch):
    for what, work, unfinished in RECOVERY_CASES:
        # The headless editor left at its last main-loop wait: a run that stops for want of
        # keys leaves its recovery file as a crash does. Keys typed after that wait change
        # nothing the file holds, so the run stops right after the work.
        desktop = os.path.join(scratch, "recovery")
        shutil.rmtree(desktop, ignore_errors=True)
        left = os.path.join(desktop, "left")
        replay.run(work, desktop, state=left)
        if not failures.check(os.path.isdir(left) and os.listdir(left),
                              f"the headless editor leaves a recovery file {what}"):
            continue
        expected = {}
        for keys in ["", "y"]:
            state = os.path.join(desktop, "state-" + keys)
            shutil.copytree(left, state)
            expected[keys] = replay.run(keys, desktop, state=state)

        tab = Tab(browser, server)
        try:
            tab.type(work)  # and the editor waits at the main loop
            tab.type(unfinished)
            tab.stored()
            for process in renderer_processes(browser):
                os.kill(process["id"], signal.SIGKILL)
            browser.wait_event("Inspector.targetCrashed", timeout=20, session=tab.page.session)
            tab.page.close()
            tab.open()
            same_screen(failures, f"the renderer killed {what}, the page opened again asks to "
                        "restore", tab, expected[""])
            tab.type("y")
            same_screen(failures, f"the renderer killed {what}, the page opened again, y: the "
                        "screen as at the last main-loop wait", tab, expected["y"])
        finally:
            tab.close()


def check_offline(failures, browser, server, replay, scratch):
    tab = Tab(browser, server)
    try:
        tab.page.wait_for("navigator.serviceWorker.controller !== null || "
                          "navigator.serviceWorker.ready.then(() => true)", timeout=20)
        tab.page.evaluate("navigator.serviceWorker.ready.then(() => true)", await_promise=True)
        tab.load()  # now through the service worker, which keeps what it fetches
        server.stop()
        tab.load()
        same_screen(failures, "the page opens without its server once it has been loaded", tab,
                    replay.run("", os.path.join(scratch, "offline")))
    finally:
        tab.close()


def check_figures(failures, browser, server, build):
    compressed = sum(len(gzip.compress(open(os.path.join(build, name), "rb").read(), 9))
                     for name in PAGE_CODE)
    print(f"figure  WebAssembly and JavaScript: {compressed / 1000:.1f} kB with gzip -9")
    failures.check(compressed <= 200_000, "the page's WebAssembly and JavaScript take at most "
                   "200 kB compressed")

    tab = Tab(browser, server)
    try:
        first_frames = []
        for _ in range(3):
            tab.load()
            first_frames.append(tab.page.wait_for("tesselcraft.figures.firstFrame"))
        print("figure  first frame of the start screen after navigation: " +
              ", ".join(f"{t:.0f} ms" for t in first_frames))
        failures.check(max(first_frames) < 2000, "the start screen shows soon after navigation")

        # One key at a time, each with an effect on the screen, a frame apart.
        for key in ["<Right>", "<Down>", "m", "<Left>", "n", "<Up>"] * 5:
            tab.press(key_events.events_for_script(key)[0])
            tab.wait_resting()
            time.sleep(0.03)
        time.sleep(0.1)
        figures = tab.page.evaluate("tesselcraft.figures")
        print(f"figure  keys shown on the canvas by the next animation frame: "
              f"{figures['keysByNextFrame']} of {figures['keys']}, slowest key to canvas "
              f"{figures['slowestKeyToCanvas']:.1f} ms")
        failures.check(figures["keys"] == 30 and figures["keysByNextFrame"] == figures["keys"],
                       "every key's effect is on the canvas by the next animation frame")

        # The prompt refuses Up with a beep, through Web Audio, which lets the device go
        # again once the tone has played.
        tab.type("es<Up>")
        sound = tab.page.evaluate("[tesselcraft.figures.beeps, tesselcraft.sound()]")
        tab.type("<Esc><Enter>")
        time.sleep(1)
        after = tab.page.evaluate("tesselcraft.sound()")
        failures.check(sound == [1, "running"] and after == "suspended",
                       f"the beep sounds through Web Audio, which then rests ({sound}, {after})")

        # At rest: the renderer's processor time over a few seconds.
        time.sleep(1.5)
        start = sum(p["cpuTime"] for p in renderer_processes(browser))
        began = time.monotonic()
        time.sleep(6)
        used = sum(p["cpuTime"] for p in renderer_processes(browser)) - start
        share = 100 * used / (time.monotonic() - began)
        print(f"figure  renderer at rest: {share:.2f}% of a processor "
              f"({1000 * used:.0f} ms of processor time in {time.monotonic() - began:.1f} s)")
        failures.check(share < 5, "the renderer at rest uses next to no processor")
    finally:
        tab.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--replay", required=True)
    parser.add_argument("--web-build")
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    build = os.path.abspath(args.web_build or os.path.join(source, "build-web"))

    chromium = find_chromium()
    if not chromium:
        print("SKIPPED: the browser test needs Chromium (sh scripts/install-deps installs it)")
        return SKIP
    if not shutil.which("emcc"):
        print("SKIPPED: the browser test needs Emscripten (sh scripts/install-deps installs it)")
        return SKIP
    built = subprocess.run(["sh", os.path.join(source, "web", "build.sh"), build])
    if built.returncode != 0:
        print("FAILED  the page does not build")
        return 1

    scratch = tempfile.mkdtemp(prefix=f"tesselcraft-web-{os.getpid()}-")
    failures = Failures()
    server = Server(build)
    browser = cdp.Browser(chromium)
    replay = Replay(os.path.abspath(args.replay), scratch)
    started = time.monotonic()
    try:
        # First, while the browser has nothing else to do: the figures.
        check_figures(failures, browser, server, build)
        for check in (check_screens, check_tessellation, check_files, check_full_store,
                      check_ending, check_keys, check_screen_layout, check_shown_sharp,
                      check_second_tab,
                      check_recovery):
            check(failures, browser, server, replay, scratch)
        outside = sorted({url for url in browser.requested_urls
                          if not url.startswith((server.origin + "/", "data:", "blob:"))})
        failures.check(not outside, "the page loads nothing but its own files " + str(outside))
        check_offline(failures, browser, server, replay, scratch)
    finally:
        browser.close()
        server.stop() if server.thread.is_alive() else None
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"browser test: {failures.count} failed, {time.monotonic() - started:.0f} s")
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
