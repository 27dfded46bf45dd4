"""The checks the DevTools protocol allows in Chromium alone: the page's size, first frame,
key-to-canvas time, beep and processor use at rest; the tessellation view and fullscreen;
downloads, the file picker, files dropped onto the page, folders and deletion; a full
store and a refusing one; the editor ending and starting again; the keys kept from the
browser; the screen's size at several page sizes; recovery after the renderer is killed;
and the page without a service worker or WebGL. Beside them, in files of their
own: the page on a phone's touch screen, tiles shared by link, and the page installed."""
import gzip
import json
import os
import shutil
import signal
import time

import chromium_install
import chromium_share
import chromium_store
import chromium_touch
from engines import ChromiumTab
import shown_checks
from harness import same_screen, tessellation_expected

READ_TESSELLATION = """(() => {
  const held = tesselcraft.held('tessellation');
  const out = [];
  for (let i = 0; i < 60 * 60; ++i)
    out.push(held[4 * i], held[4 * i + 1], held[4 * i + 2]);
  return out;
})()"""


def tessellation_mismatches(tab, layout, expected_screen):
    """How many of the view's 3600 pixels differ from the replay's preview area laid out."""
    shown = bytes(tab.page.evaluate(READ_TESSELLATION))
    expected = tessellation_expected(expected_screen, layout)
    return sum(shown[i:i + 3] != expected[i:i + 3] for i in range(0, len(expected), 3))


def check_tessellation(run):
    failures, replay, scratch = run.failures, run.replay, run.scratch
    server = run.server()
    # Alt+T opens the view; it shows the repeat T chose for drawing, the plain grid while
    # there is none. Each layout with a line preview across the tile's right edge: the view
    # shows the preview, drawn through that layout, in every copy.
    start = "e mmm<Right> <Right> <Down>nn <Down>"
    across = "a" + "<Right>" * 24 + "<Down><Down>"
    tab = run.open(server.url("/"))
    try:
        tab.type(start)
        tab.chord(["Alt"], "t")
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
        tab.chord(["Alt"], "t")
        tab.wait_resting()
        failures.check(tab.page.evaluate("document.getElementById('tessellation').hidden"),
                       "Alt+T again closes the view")
        same_screen(failures, "the screen beside the view is the editor's", tab, expected_screen)
        fullscreen = []
        for _ in range(2):
            tab.chord(["Alt"], "Enter")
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


def check_files(run):
    failures, replay, scratch = run.failures, run.replay, run.scratch
    server, browser = run.server(), run.engine.browser
    desktop = os.path.join(scratch, "desktop")
    draw_and_save = "e mmm<Right> <Right><Down> nnnnn<Down> s t1<Enter>cmmsp1<Enter>"
    replay.run(draw_and_save, desktop)

    tab = run.open(server.url("/"))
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
        tab.load()  # a fresh editor, as the headless one starts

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
        tab.wait_for("[...document.querySelectorAll('#file-list a')]"
                          ".some((a) => a.dataset.name === 'sample.tile')")
        for kind in ["dragEnter", "dragOver", "drop"]:
            tab.page.send("Input.dispatchDragEvent", {
                "type": kind, "x": 200, "y": 200,
                "data": {"items": [], "files": [palette], "dragOperationsMask": 1}})
        tab.wait_for("[...document.querySelectorAll('#file-list a')]"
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
        tab.wait_for("![...document.querySelectorAll('#file-list a')]"
                          ".some((a) => a.dataset.name === 't1')")
        tab.stored()
        tab.load()
        failures.check("t1" not in tab.file_names() and "walls/brick" in tab.file_names(),
                       "a file deleted in the panel is gone after a reload, the others kept")
    finally:
        tab.close()


def check_full_store(run):
    failures, replay, scratch = run.failures, run.replay, run.scratch
    server = run.server()
    work = "e mmm<Right> <Down> "
    desktop = os.path.join(scratch, "full")
    # A full disk gives the same message whatever the name: /dev/full on the desktop.
    expected_message = replay.run(work + "es/dev/full<Enter>", desktop)
    replay.run(work + "es/dev/full<Enter> eskept<Enter>", desktop)
    with open(os.path.join(desktop, "kept"), "rb") as kept:
        expected_kept = list(kept.read())
    tab = run.open(server.url("/"))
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

        # A browser that refuses to store, at once or when the change is to be committed:
        # "Storing..." ends, the page says what was not kept and why, the editor goes on.
        refusals = [
            ("at once", "IDBObjectStore.prototype.put = function () {"
             " throw new DOMException('The quota has been exceeded.', 'QuotaExceededError'); };",
             "the browser's storage is full"),
            ("when committing", "const transaction = IDBDatabase.prototype.transaction;"
             " IDBDatabase.prototype.transaction = function (...args) {"
             " const made = transaction.apply(this, args);"
             " if (args[1] === 'readwrite') setTimeout(() => made.abort(), 0); return made; };",
             "AbortError"),
        ]
        for when, script, reason in refusals:
            # A tab of its own (the same storage), the script in before the page: a page that
            # could not store asks before it is left, so it is closed rather than reloaded.
            tab.close()
            tab = tab.open_beside("about:blank")
            tab.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            tab.navigate(server.url("/"))
            tab.wait_resting()
            tab.type("esother<Enter>")
            tab.stored()
            said = tab.page.evaluate("document.getElementById('store-state').textContent")
            failures.check("did not keep other" in said and reason in said and
                           "other" in tab.file_names(),
                           f"when the browser refuses to store {when}, the page says what it did "
                           f"not keep and why ({said})")
            tab.close()
            tab = tab.open_beside(server.url("/"))  # a browser that stores again
            tab.wait_resting()
            tab.type("esother<Enter>")
            tab.stored()
            said = tab.page.evaluate("document.getElementById('store-state').textContent")
            failures.check(said == "Kept in this browser.", f"and once it stores again, the "
                           f"next save lands ({said})")
    finally:
        tab.close()


# Both ways the editor ends with a person at the keyboard: the quit prompt, and Ctrl+C at
# the name prompt, whose report waits for a key after a short pause.
ENDINGS = [("y at the quit prompt", "e mmm x", ["y"]),
           ("Ctrl+C at the name prompt and a key", "es ab", ["<C-c>", "PAUSE", " "])]


def check_ending(run):
    failures, replay, scratch = run.failures, run.replay, run.scratch
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        for what, keys, ending in ENDINGS:
            tab.type(keys)
            for key in ending:
                if key == "PAUSE":
                    time.sleep(0.8)
                else:
                    tab.keys(key)
            tab.wait_for("!document.getElementById('ended').hidden")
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
    ("Ctrl+V", {"key": "v", "code": "KeyV", "ctrlKey": True}, "\x16"),
    ("F9", {"key": "F9", "code": "F9"}, "\0C"),
    ("Ctrl+Up", {"key": "ArrowUp", "code": "ArrowUp", "ctrlKey": True}, "\0\x8d"),
    ("Ctrl+Home", {"key": "Home", "code": "Home", "ctrlKey": True}, "\0w"),
    ("PgUp", {"key": "PageUp", "code": "PageUp"}, "\0I"),
    ("Space", {"key": " ", "code": "Space"}, " "),
    ("AltGr+Q on a German layout", {"key": "@", "code": "KeyQ", "ctrlKey": True, "altKey": True,
                                    "modifierAltGraph": True}, "@"),
]


def check_keys(run):
    failures, replay, scratch = run.failures, run.replay, run.scratch
    server = run.server()
    tab = run.open(server.url("/"))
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


# Page sizes in CSS pixels and device pixel ratios.
PAGE_SIZES = [(1280, 800, 1), (800, 600, 1), (1920, 1080, 1), (1000, 700, 2), (600, 900, 1)]


def check_screen_layout(run):
    failures = run.failures
    server = run.server()
    tab = run.open(server.url("/"))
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
            # The stage keeps 3 px on each side for the focus ring.
            fills = abs(w - (shape["stageW"] - 6)) <= 2 or abs(h - (shape["stageH"] - 6)) <= 2
            inside = shape["left"] >= -0.5 and shape["top"] >= -0.5 and \
                w <= shape["stageW"] + 0.5 and h <= shape["stageH"] + 0.5
            failures.check(abs(w / h - 4 / 3) < 0.01 and fills and inside and
                           shape["backW"] == round(w * ratio) and
                           shape["backH"] == round(h * ratio) and
                           shape["around"] == "rgb(0, 0, 0)",
                           f"at {width}x{height}, {ratio} device pixels a pixel, the screen is "
                           f"4:3 and as large as fits, its canvas a device pixel for each of its "
                           f"pixels, black around ({shape})")
        tab.page.send("Emulation.clearDeviceMetricsOverride")
    finally:
        tab.close()



def renderer_processes(browser):
    info = browser.send("SystemInfo.getProcessInfo")["processInfo"]
    return [p for p in info if p["type"] == "renderer"]


# Work, and keys typed after the last wait of the main loop, when the renderer is killed:
# inside the line tool, its endpoint moved and the palette inverted.
RECOVERY_CASES = [
    ("at the main loop", "e mmm<Right> <Down> <Right>nn <Down> ci", ""),
    ("inside the line tool", "e mmmm<Right> <Down> <Right> ", "a<Right><Right><Down>ci"),
]


def check_recovery(run):
    failures, replay, scratch = run.failures, run.replay, run.scratch
    server, browser = run.server(), run.engine.browser
    for what, work, unfinished in RECOVERY_CASES:
        # The headless editor left at its last wait: a run that stops for want of keys
        # leaves its recovery file as a crash does. Inside the tool the file holds what the
        # main loop shows once Esc has left it.
        desktop = os.path.join(scratch, "recovery")
        shutil.rmtree(desktop, ignore_errors=True)
        left = os.path.join(desktop, "left")
        replay.run(work + unfinished, desktop, state=left)
        if not failures.check(os.path.isdir(left) and os.listdir(left),
                              f"the headless editor leaves a recovery file {what}"):
            continue
        expected = {}
        for keys in ["", "y"]:
            state = os.path.join(desktop, "state-" + keys)
            shutil.copytree(left, state)
            expected[keys] = replay.run(keys, desktop, state=state)

        tab = run.open(server.url("/"))
        try:
            tab.type(work)  # and the editor waits at the main loop
            tab.type(unfinished)
            tab.stored()
            for process in renderer_processes(browser):
                os.kill(process["id"], signal.SIGKILL)
            browser.wait_event("Inspector.targetCrashed", timeout=20, session=tab.page.session)
            tab.close()
            tab = tab.open_beside(server.url("/"))
            tab.wait_resting()
            same_screen(failures, f"the renderer killed {what}, the page opened again asks to "
                        "restore", tab, expected[""])
            tab.type("y")
            same_screen(failures, f"the renderer killed {what}, the page opened again, y: the "
                        "screen as the main loop shows the last wait", tab, expected["y"])
        finally:
            tab.close()



def check_figures(run):
    failures, build = run.failures, run.site
    server, browser = run.server(), run.engine.browser
    code = [name for name in os.listdir(build) if name.endswith((".js", ".wasm"))]
    compressed = sum(len(gzip.compress(open(os.path.join(build, name), "rb").read(), 9))
                     for name in code)
    everything = sum(len(gzip.compress(open(os.path.join(build, name), "rb").read(), 9))
                     for name in os.listdir(build))
    run.figure(f"WebAssembly and JavaScript: {compressed / 1000:.1f} kB with gzip -9; the whole "
               f"site {everything / 1000:.1f} kB")
    failures.check(compressed <= 200_000, "the page's WebAssembly and JavaScript take at most "
                   "200 kB compressed")

    tab = run.open(server.url("/"))
    try:
        first_frames = []
        for _ in range(3):
            tab.load()
            first_frames.append(tab.wait_for("tesselcraft.figures.firstFrame"))
        run.figure("first frame of the start screen after navigation: " +
              ", ".join(f"{t:.0f} ms" for t in first_frames))
        failures.check(max(first_frames) < 2000, "the start screen shows soon after navigation")

        # One key at a time, each with an effect on the screen, a frame apart.
        for key in ["<Right>", "<Down>", "m", "<Left>", "n", "<Up>"] * 5:
            tab.keys(key)
            tab.wait_resting()
            time.sleep(0.03)
        time.sleep(0.1)
        figures = tab.page.evaluate("tesselcraft.figures")
        run.figure(f"keys shown on the canvas by the next animation frame: "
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
        run.figure(f"renderer at rest: {share:.2f}% of a processor "
              f"({1000 * used:.0f} ms of processor time in {time.monotonic() - began:.1f} s)")
        failures.check(share < 5, "the renderer at rest uses next to no processor")
    finally:
        tab.close()


# What the page uses where the browser has it, and goes without where it has not.
WITHOUT = ("delete Navigator.prototype.serviceWorker; delete window.OffscreenCanvas;"
           " delete Navigator.prototype.locks;" + shown_checks.WITHOUT_WEBGL)


def check_without_optional_features(run):
    """A browser with no service workers, no OffscreenCanvas, no Web Locks and no WebGL
    (older ones): the page works all the same, from the network."""
    server = run.server()
    desktop = run.folder("no-worker")
    work = "e mmm<Right> <Down> est1<Enter>"
    run.replay.run(work, desktop)
    expected = run.replay.run("elt1<Enter>", desktop)
    context = run.engine.browser.send("Target.createBrowserContext")["browserContextId"]
    tab = ChromiumTab(run.engine, context, "about:blank")
    try:
        tab.page.send("Page.addScriptToEvaluateOnNewDocument",
                      {"source": WITHOUT})
        tab.navigate(server.url("/"))
        tab.wait_resting()
        absent = tab.evaluate("!('serviceWorker' in navigator) && !('locks' in navigator) &&"
                              " typeof OffscreenCanvas === 'undefined' &&"
                              " tesselcraft.renderer() === '2D canvas'")
        tab.type(work)
        tab.stored()
        tab.load()
        tab.type("elt1<Enter>")
        run.check(absent, "a browser without service workers, OffscreenCanvas, Web Locks and "
                  "WebGL")
        same_screen(run.failures, "without them the page works: a tile drawn and saved, the page "
                    "reloaded, the tile loaded back", tab, expected)
    finally:
        tab.close()
        run.stop_servers()


CHROMIUM_CHECKS = [check_figures, check_tessellation, check_files, check_full_store,
                   check_ending, check_keys, check_screen_layout,
                   check_recovery, check_without_optional_features, *chromium_touch.CHECKS,
                   *chromium_share.CHECKS, *chromium_store.CHECKS, *chromium_install.CHECKS]
