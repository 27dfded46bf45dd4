"""The checks run in every engine: the screen pixel for pixel against the headless editor,
files saved, reloaded and loaded back, entries of the store the page did not write, two
copies of the page on one server, a waiting second tab, clicks and the keyboard in the
files panel, the focus ring, the key pad, the screen in words, colour cycling with its
ranges' file, and updates of the site through the service worker."""
import json
import os
import shutil
import time

import png_pixels
import site_server
from harness import (attempt, build_site, describe_difference, same_screen, shown_screen,
                     wait_until)
from key_events import PAD_KEYS, pad_script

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
# Where the screen is also compared as the browser shows it.
SHOWN_CASE = "after drawing"


def check_screens(run):
    violations = []
    for what, keys in SCREEN_CASES:
        expected = run.replay.screen(keys)
        server = run.server()

        def case():
            tab = run.open(server.url("/"))
            try:
                tab.type(keys)
                same_screen(run.failures, "the screen " + what, tab, expected)
                if what == SHOWN_CASE:
                    # A size where each screen pixel spans three device pixels or more.
                    tab.set_viewport(1366, 768)
                    shown = shown_screen(tab)
                    run.check(shown == expected, "the screen " + what + " is what the browser "
                              "shows, every screen pixel's centre in a screenshot" +
                              describe_difference(shown, expected))
                violations.extend(tab.evaluate("tesselcraft.figures.policyViolations"))
            finally:
                tab.close()
        attempt(run, "the screen " + what, case)
        run.stop_servers()
    run.check(not violations, "under the Content-Security-Policy of make serve the page does "
              f"nothing it forbids ({violations})")


def check_room_counted(run, tab, what):
    """The room the page counts its files as taking, kept by each change since it loaded (its
    refusals for room rest on it), is what they take counted afresh."""
    running, counted = tab.evaluate("tesselcraft.storeHeld()")
    run.check(running == counted, f"{what}, the room the files take as counted change by "
              f"change is what they take ({running} bytes for {counted})")


def check_as_written(run, tab, desktop, names):
    """The page's store holds each file as the desktop editor wrote it in the folder."""
    for name in names:
        with open(os.path.join(desktop, name), "rb") as written:
            held = tab.evaluate(f"Array.from(Module.FS.readFile('/files/{name}'))")
            run.check(bytes(held) == written.read(),
                      f"{name} holds the bytes the desktop editor writes")


def check_save_and_load_back(run):
    desktop = run.folder("desktop")
    draw_and_save = "e mmm<Right> <Right><Down> nnnnn<Down> s t1<Enter>cmmsp1<Enter>"
    run.replay.run(draw_and_save, desktop)
    load_back = "elt1<Enter>clp1<Enter>"
    expected = run.replay.run(load_back, desktop)
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        tab.type(draw_and_save)
        tab.stored()
        run.check(tab.file_names() == ["p1", "t1"],
                  f"the files panel lists what was saved ({tab.file_names()})")
        check_as_written(run, tab, desktop, ["t1", "p1"])
        check_room_counted(run, tab, "a tile and a palette saved")
        tab.load()
        tab.type(load_back)
        same_screen(run.failures, "a tile and a palette saved, the page reloaded, loaded back",
                    tab, expected)
    finally:
        tab.close()
        run.stop_servers()


# Entries of the store the page did not write itself, as earlier builds (their store for
# the whole server) and other programs leave them (a file mode, a Date or a number for the
# time), each beside a good file: what the page makes of it. "Set aside" ones are kept,
# named in the panel with their reason. The last is in the page's own store.
FILE_MODE, TILE = 0o100666, [20, 0, 20, 0] + [(3 * i) % 256 for i in range(400)]
EARLIER, OWN = "an earlier build's store", "the page's own store"
STORE_CASES = [
    ("a numeric timestamp", EARLIER, "/files/odd",
     {"timestamp": 1700000000000, "mode": FILE_MODE, "contents": TILE}, ("loads", "odd")),
    ("mode 0", EARLIER, "/files/odd",
     {"timestamp": {"date": 1700000000000}, "mode": 0, "contents": TILE},
     ("set aside", "neither a file nor a folder")),
    ("a file under a missing folder", EARLIER, "/files/walls/odd",
     {"timestamp": {"date": 1700000000000}, "mode": FILE_MODE, "contents": TILE},
     ("loads", "walls/odd")),
    ("no contents", EARLIER, "/files/odd",
     {"timestamp": {"date": 1700000000000}, "mode": FILE_MODE}, ("set aside", "no contents")),
    ("text for its bytes", OWN, "/files/odd",
     {"kind": "file", "timestamp": "yesterday", "contents": "text"}, ("set aside", "no contents")),
]
GOOD_ENTRY = ("/files/kept", {"timestamp": {"date": 1690000000000}, "mode": FILE_MODE,
                              "contents": TILE})

PUT_ENTRIES = """(async (name, version, store, entries) => {
  const revive = (value) => {
    const out = Object.assign({}, value);
    if (value.timestamp && value.timestamp.date) out.timestamp = new Date(value.timestamp.date);
    if (Array.isArray(value.contents)) out.contents = new Uint8Array(value.contents);
    return out;
  };
  const db = await new Promise((done, fail) => {
    const request = indexedDB.open(name, version);
    request.onupgradeneeded = () => {
      const made = request.result.createObjectStore(store);
      made.createIndex('timestamp', 'timestamp', {unique: false});
    };
    request.onsuccess = () => done(request.result);
    request.onerror = () => fail(request.error);
  });
  const transaction = db.transaction(store, 'readwrite');
  for (const [key, value] of entries)
    transaction.objectStore(store).put(revive(value), key);
  await new Promise((done, fail) => {
    transaction.oncomplete = done;
    transaction.onabort = () => fail(transaction.error);
  });
  db.close();
  return true;
})"""

READ_STORE = """(async (name, store, withBytes) => {
  const db = await new Promise((done, fail) => {
    const request = indexedDB.open(name);
    request.onsuccess = () => done(request.result);
    request.onerror = () => fail(request.error);
  });
  if (!db.objectStoreNames.contains(store)) { db.close(); return null; }
  const read = (request) => new Promise((done, fail) => {
    request.onsuccess = () => done(request.result);
    request.onerror = () => fail(request.error);
  });
  const objects = db.transaction(store, 'readonly').objectStore(store);
  const [keys, values] = await Promise.all([read(objects.getAllKeys()), read(objects.getAll())]);
  db.close();
  return keys.map((key, i) => [key, JSON.parse(JSON.stringify(values[i], (k, v) =>
    !ArrayBuffer.isView(v) ? v : withBytes ? Array.from(v) : {bytes: v.byteLength}))]);
})"""

SET_ASIDE_SHOWN = "[...document.querySelectorAll('#set-aside-list li')].map((li) => li.textContent)"
STORE_STATE = "document.getElementById('store-state').textContent"
DATABASE = "tesselcraft /"


def call(function, *args):
    return f"{function}(...{json.dumps(list(args))})"


def check_store_entries(run):
    for case in STORE_CASES:
        server = run.server()
        attempt(run, f"a store with {case[0]} in {case[1]}", lambda: store_case(run, server, *case))
        run.stop_servers()


def store_case(run, server, what, store, key, value, expectation):
    outcome, detail = expectation
    what = f"{what} in {store}"
    expected_odd = None
    if outcome == "loads":
        folder = run.folder("store")
        with open(os.path.join(folder, "odd"), "wb") as out:
            out.write(bytes(TILE))
        expected_odd = run.replay.run("elodd<Enter>", folder)
    tab = run.engine.open(server.url("/blank.html"))
    try:
        if store == OWN:
            # The page makes its database; the entry goes in beside what it stored.
            tab.navigate(server.url("/"))
            tab.wait_resting()
            tab.evaluate(call(PUT_ENTRIES, DATABASE, 1, "entries", [GOOD_ENTRY, [key, value]]))
        else:
            tab.evaluate(call(PUT_ENTRIES, "/files", 21, "FILE_DATA", [GOOD_ENTRY, [key, value]]))
        tab.navigate(server.url("/"))
        tab.wait_resting()
        names, state = tab.file_names(), tab.evaluate(STORE_STATE)
        shown_aside = tab.evaluate(SET_ASIDE_SHOWN)
        name = key[len("/files/"):]
        if outcome == "loads":
            run.check(name in names and "kept" in names and state == "Kept in this browser.",
                      f"a store with {what}: it loads with the rest ({names}, \"{state}\")")
            tab.type(f"el{name}<Enter>")
            same_screen(run.failures, f"a store with {what}: the file loads into the editor",
                        tab, expected_odd)
        else:
            aside = tab.evaluate(call(READ_STORE, DATABASE, "set-aside")) or []
            kept = [found for _, found in aside if found.get("name") == key]
            run.check(names == ["kept"] and state == "Kept in this browser." and
                      any(name in text and detail in text for text in shown_aside) and
                      len(kept) == 1 and kept[0].get("found", {}).get("mode") ==
                      value.get("mode") and detail in kept[0].get("reason", ""),
                      f"a store with {what}: the rest loads, the entry is set aside, kept as "
                      f"it was and named in the panel ({names}, \"{state}\", {shown_aside}, "
                      f"{kept})")
            if store == OWN:
                entries = tab.evaluate(call(READ_STORE, DATABASE, "entries")) or []
                run.check(key not in [k for k, _ in entries],
                          f"a store with {what}: the entry leaves the files' store")
        # A save lands, and is there after a reload.
        tab.type("esnew<Enter>")
        settled = tab.evaluate("Promise.race([tesselcraft.stored().then(() => true),"
                               " new Promise((done) => setTimeout(() => done(false), 10000))])")
        state = tab.evaluate(STORE_STATE)
        run.check(settled and state == "Kept in this browser.",
                  f"a store with {what}: a save is stored (\"{state}\")")
        tab.load()
        names = tab.file_names()
        run.check("new" in names and "kept" in names and
                  (outcome == "loads" or tab.evaluate(SET_ASIDE_SHOWN) == shown_aside),
                  f"a store with {what}: after a reload the save and the rest are there "
                  f"({names})")
    finally:
        tab.close()


def check_two_paths(run):
    server = run.server({"/": run.site, "/beta/": run.site})
    root = run.open(server.url("/"))
    beta = None
    try:
        root.type("esrootfile<Enter>")
        root.stored()
        beta = root.open_beside(server.url("/beta/"))
        started = attempt(run, "the copy at /beta/ starts beside the one at /",
                          lambda: beta.wait_resting(15) or True)
        if started:
            beta.type("esbetafile<Enter>")
            beta.stored()
            beta_names = beta.file_names()
            root.load()
            root_names = root.file_names()
            run.check(root_names == ["rootfile"] and beta_names == ["betafile"],
                      "two copies of the page under two paths of one server keep their files "
                      f"apart (/: {root_names}, /beta/: {beta_names})")
            if root.evaluate("'serviceWorker' in navigator"):
                kept = wait_until(lambda: scopes_kept(root), timeout=20)
                run.check(kept == ["/", "/beta/"],
                          f"and each keeps its own copy of the page's files ({kept})")
    finally:
        if beta:
            beta.close()
        root.close()
        run.stop_servers()


def scopes_kept(tab):
    names = tab.evaluate("caches.keys()")
    scopes = sorted({name.split(" ")[1] for name in names if name.startswith("tesselcraft ")})
    return scopes if len(scopes) == 2 else None


WAITING_VIEW = """(() => {
  const shown = (id) => { const e = document.getElementById(id);
    return !!e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden'; };
  return {loading: document.getElementById('loading').textContent,
          files: shown('files'), noFiles: shown('no-files'), form: shown('new-folder'),
          focusState: shown('focus-state'), running: tesselcraft.running()};
})()"""


def check_waiting_tab(run):
    server = run.server()
    first = run.open(server.url("/"))
    second = None
    try:
        first.type("esmine<Enter>")
        first.stored()
        second = first.open_beside(server.url("/"))
        view = second.wait_for(f"document.getElementById('loading').textContent"
                               f".includes('another tab') && {WAITING_VIEW}")
        run.check(not view["running"] and not view["files"] and not view["noFiles"] and
                  not view["form"] and not view["focusState"],
                  f"a second tab waits and shows only that it waits ({view})")
        first.close()
        first = None
        second.wait_resting()
        names = second.file_names()
        run.check(names == ["mine"], "once the first tab is closed the second starts, with the "
                  f"files the first saved ({names})")
    finally:
        for tab in (first, second):
            if tab:
                tab.close()
        run.stop_servers()


def element_box(tab, selector):
    return tab.evaluate(f"(() => {{ const r = document.querySelector({json.dumps(selector)})"
                        ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height];"
                        " })()")


def check_first_click(run):
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        tab.type("esa1<Enter>sa2<Enter>")
        tab.stored()
        button = '#file-list button[data-name="a1"]'
        # Where the button is with the screen focused and with nothing focused.
        tab.evaluate("document.getElementById('screen').blur() || true")
        unfocused = element_box(tab, button)
        tab.evaluate("document.getElementById('screen').focus() || true")
        focused = tab.evaluate("document.activeElement.id")
        left, top, width, height = element_box(tab, button)
        run.check([left, top, width, height] == unfocused,
                  f"the files panel stays where it is when the screen's focus changes "
                  f"({unfocused} -> {[left, top, width, height]})")
        tab.click(left + width / 2, top + height / 2)
        gone = attempt(run, "the first click on Delete while the screen has focus",
                       lambda: tab.wait_for("!document.querySelector('#file-list a"
                                            "[data-name=\"a1\"]')", timeout=5))
        run.check(focused == "screen" and bool(gone),
                  "the first click on a file's Delete while the screen has focus deletes it")
        tab.stored()
    finally:
        tab.close()
        run.stop_servers()


ACTIVE = """(() => { const e = document.activeElement;
  return [e.id || e.tagName.toLowerCase(), e.dataset.name || e.textContent.trim(),
          !!e.closest('#side')]; })()"""


def check_keyboard(run):
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        tab.type("esk1<Enter>")
        tab.stored()
        tab.chord(["Shift"], "Tab")
        out = tab.evaluate(ACTIVE)
        tab.chord([], "Tab")
        back = tab.evaluate(ACTIVE)
        run.check(out[2] and back[0] == "screen",
                  f"Shift+Tab leaves the screen for the files panel ({out}), Tab from its end "
                  f"comes back to the screen ({back})")
        # Back along the panel to the file's Delete button, and Enter deletes the file.
        reached = None
        for _ in range(12):
            tab.chord(["Shift"], "Tab")
            active = tab.evaluate(ACTIVE)
            if active[:2] == ["button", "k1"]:
                reached = active
                break
        if run.check(reached is not None, "the files panel's buttons are reached by keyboard"):
            tab.keys("<Enter>")
            gone = attempt(run, "Enter on a file's Delete button",
                           lambda: tab.wait_for("!document.querySelector('#file-list a"
                                                "[data-name=\"k1\"]')", timeout=5))
            run.check(bool(gone), "Enter on a file's Delete button deletes the file")
        tab.stored()
    finally:
        tab.close()
        run.stop_servers()


RING = (61, 139, 253)  # #3d8bfd
RING_SIZES = [(1366, 768), (1920, 1080), (640, 400), (500, 700)]


def check_focus_ring(run):
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        for width, height in RING_SIZES:
            tab.set_viewport(width, height)
            tab.evaluate("document.getElementById('screen').focus() || true")
            tab.next_frame()
            left, top, w, h = element_box(tab, "#screen")
            view = tab.evaluate("[innerWidth, innerHeight, devicePixelRatio]")
            _, _, channels, rows = png_pixels.decode(tab.screenshot())
            ratio = view[2]

            def colour(x, y):
                x, y = int(x * ratio), int(y * ratio)
                if not (0 <= y < len(rows) and 0 <= x < len(rows[0]) // channels):
                    return None
                return tuple(rows[y][channels * x:channels * x + 3])

            # Just outside the middle of each side of the screen.
            sides = {"top": colour(left + w / 2, top - 1),
                     "bottom": colour(left + w / 2, top + h + 1),
                     "left": colour(left - 1, top + h / 2),
                     "right": colour(left + w + 1, top + h / 2)}
            ring = {side: c is not None and all(abs(a - b) <= 40 for a, b in zip(c, RING))
                    for side, c in sides.items()}
            run.check(all(ring.values()),
                      f"at {width}x{height} (viewport {view[0]}x{view[1]}) the focus ring shows on "
                      f"every side of the screen ({sides})")
    finally:
        tab.close()
        run.stop_servers()


def pad_button_centre(tab, name):
    left, top, width, height = element_box(tab, f'#pad-keys button[aria-label="{name}"]')
    return left + width / 2, top + height / 2


PAD_NAMES = ("[...document.querySelectorAll('#pad-keys button')]"
             ".map((b) => b.getAttribute('aria-label'))")
PAD_STATE = """[!document.getElementById('key-pad').hidden,
  document.getElementById('pad-toggle').getAttribute('aria-pressed')]"""
# Clicked with the mouse: a drawing, the line tool with a box, undo and redo, a shift, the
# other mode and a palette key.
PAD_CLICKS = ["E", "Right", "Right", "Down", "M", "M", "M", "Space", "A", "Right", "Down", "B",
              "Enter", "Undo", "Redo", "Ctrl+Right", "Tab", "PgUp", "PgUp"]


def check_key_pad(run):
    """The key pad on a desktop: hidden until the Key pad button shows it, a button for each
    key, named as its key; clicked, each sends the key the keyboard sends, and the keyboard's
    focus stays on the screen; reached by keyboard, a button sends its key on Enter."""
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        tab.set_viewport(1366, 768)  # a desktop's, whatever an earlier check left
        names = tab.evaluate(PAD_NAMES)
        run.check(names == list(PAD_KEYS), f"the key pad has a button for each key, named as "
                  f"its key ({names})")
        hidden = tab.evaluate(PAD_STATE)
        left, top, width, height = element_box(tab, "#pad-toggle")
        tab.click(left + width / 2, top + height / 2)
        tab.next_frame()
        shown = tab.evaluate(PAD_STATE)
        run.check(hidden == [False, "false"] and shown == [True, "true"],
                  f"on a desktop the key pad is hidden until the Key pad button shows it "
                  f"({hidden}, then {shown})")
        tab.evaluate("document.getElementById('screen').focus() || true")
        for name in PAD_CLICKS:
            tab.click(*pad_button_centre(tab, name))
            tab.wait_resting()
        keys = pad_script(PAD_CLICKS)
        same_screen(run.failures, "buttons of the key pad clicked: the screen as for the same "
                    "keys typed", tab, run.replay.screen(keys))
        focused = tab.evaluate("document.activeElement.id")
        tab.type("<Down> ")
        keys += "<Down> "
        run.check(focused == "screen", f"a click on the key pad leaves the keyboard's focus on "
                  f"the screen ({focused})")
        same_screen(run.failures, "and the keyboard types on into the editor", tab,
                    run.replay.screen(keys))
        # Shift+Tab from the screen reaches the pad's last button; Enter there sends its key.
        tab.chord(["Shift"], "Tab")
        reached = tab.evaluate("document.activeElement.getAttribute('aria-label')")
        tab.keys("<Enter>")
        tab.wait_resting()
        run.check(reached == list(PAD_KEYS)[-1], f"Shift+Tab from the screen reaches the key "
                  f"pad's last button ({reached})")
        same_screen(run.failures, "Enter on a button of the key pad sends its key once", tab,
                    run.replay.screen(keys + PAD_KEYS[list(PAD_KEYS)[-1]]))
        tab.click(left + width / 2, top + height / 2)
        tab.next_frame()
        run.check(tab.evaluate(PAD_STATE) == [False, "false"], "the Key pad button hides it again")
    finally:
        tab.close()
        run.stop_servers()


WORDS_SAID = "[...document.querySelectorAll('#words p')].map((p) => p.textContent)"
# Typed a key at a time: a mode, a move, a shape tool and an option of it, a prompt and what
# is typed and deleted at it, a failure message and its end, and the quit question.
WORD_KEYS = ["e", "<Right>", "a", "b", "<Esc>", "l", "n", "o", "<Backspace>", "<Enter>", " ",
             "x", "n"]


def check_live_words(run):
    """The live region says what the headless editor says for the same keys typed slowly,
    key by key, and Alt+W reads the whole state into it as --describe gives it."""
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        region = tab.evaluate("(() => { const r = document.getElementById('words');"
                              " return [r.getAttribute('role'), r.getAttribute('aria-live')]; })()")
        run.check(region == ["log", "polite"], f"the words go to a polite live region ({region})")
        said = tab.evaluate(WORDS_SAID)
        expected = run.replay.words("")
        run.check(said == expected, f"at the start the region says all the screen shows ({said})")
        typed, wrong = "", []
        for key in WORD_KEYS:
            before = len(tab.evaluate(WORDS_SAID))
            tab.type(key)
            now = tab.evaluate(WORDS_SAID)[before:]
            expected_now = run.replay.words(typed + key)[len(run.replay.words(typed)):]
            if now != expected_now:
                wrong.append(f"{key}: {now} for {expected_now}")
            typed += key
        run.check(not wrong, "each key typed, the region says what the editor says for it: a "
                  f"prompt, a failure message, a move, a question ({wrong})")
        before = len(tab.evaluate(WORDS_SAID))
        tab.chord(["Alt"], "w")
        tab.wait_resting()
        whole = tab.evaluate(WORDS_SAID)[before:]
        expected = run.replay.words(typed, "--describe")
        run.check(whole == expected, f"Alt+W reads the whole state into the region ({whole} for "
                  f"{expected})")
    finally:
        tab.close()
        run.stop_servers()


# Colours 4 to 9 cycling at one step a second: six moments, a second apart, come round.
CYCLING_KEYS = "mmmm<Right><Down><F7><F8><F8><F8><F8>"
CYCLE_MOMENTS = 6


def moments_shown(tab, moments, seconds):
    """Which of the moments the page holds for drawing, and which the browser shows drawn on
    the canvas in a screenshot, each read again and again for a while: two sets, None among
    them for a read that showed none of the moments."""
    held, drawn = set(), set()

    def moment(screen):
        return next((at for at, wanted in enumerate(moments) if wanted == screen), None)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        held.add(moment(tab.screen()))
        drawn.add(moment(shown_screen(tab)))
        time.sleep(0.15)
    return held, drawn


def check_moments(run, seen, what):
    """Every read showed one of the moments, and more than one came round, in what the page
    holds and in what the browser shows drawn."""
    for where, moments in zip(["held for drawing", "drawn on the canvas"], seen):
        run.check(None not in moments and len(moments) >= 2, f"{what}, {where} (moments seen: "
                  f"{sorted(moments, key=str)})")


def check_cycling(run):
    """While the editor rests the page shows its ranges cycling, step by step as the headless
    editor shows them --at those moments; the ranges are saved beside the palette in the
    browser's store as the desktop editor writes them, and load back with it after a reload."""
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        # A size where each screen pixel spans three device pixels or more.
        tab.set_viewport(1366, 768)
        moments = [run.replay.screen(CYCLING_KEYS, at=at) for at in range(CYCLE_MOMENTS)]
        tab.type(CYCLING_KEYS)
        check_moments(run, moments_shown(tab, moments, 3.5), "the page shows the palette "
                      "cycling, each step as the editor has it at that moment")
        desktop = run.folder("cycling")
        run.replay.run(CYCLING_KEYS + "slava<Enter>", desktop)
        tab.type("slava<Enter>")
        tab.stored()
        check_as_written(run, tab, desktop, ["lava", "lava.cycles"])
        check_room_counted(run, tab, "palette and ranges saved")
        tab.load()
        tab.type("llava<Enter>")
        loaded = [run.replay.run("llava<Enter>", desktop, at=at) for at in range(CYCLE_MOMENTS)]
        check_moments(run, moments_shown(tab, loaded, 3.5), "after a reload the palette loads "
                      "with its ranges, and they cycle")
    finally:
        tab.close()
        run.stop_servers()


# A rebuild: the page's sources with one file changed, put together by make_site.py.
REBUILT_MARK = "window.rebuiltMark = 'rebuilt';\n"


def rebuild(run, out):
    build_site(run, out, REBUILT_MARK)


def build_of(folder):
    with open(os.path.join(folder, "index.html")) as page:
        text = page.read()
    marker = 'name="tesselcraft-build" content="'
    return text[text.index(marker) + len(marker):].split('"')[0]


SHOWN_BUILD = "(document.querySelector('meta[name=\"tesselcraft-build\"]') || {}).content || null"
LOADED_FILES = """[...new Set([...performance.getEntriesByType('resource').map((e) => e.name),
  ...[...document.scripts].map((s) => s.src), ...[...document.styleSheets].map((s) => s.href)]
  .filter((u) => u && u.startsWith(location.origin)).map((u) => new URL(u).pathname.slice(1)))]"""


def controlled_tab(run, server):
    """A tab of the page loaded through its service worker, or None where there is none."""
    tab = run.open(server.url("/"))
    if not tab.evaluate("'serviceWorker' in navigator"):
        run.check(True, "no service worker in this engine: updates through it are not tried")
        tab.close()
        return None
    tab.evaluate("navigator.serviceWorker.ready.then(() => true)")
    tab.load()
    run.check(tab.evaluate("!!navigator.serviceWorker.controller"),
              "loaded again, the page comes through its service worker")
    return tab


def check_rebuild(run):
    """The site rebuilt with a changed file: one reload shows the new build whole, and the
    old build's copy goes. Served as a plain static server does, with Last-Modified only,
    from files last changed ten days ago, which a browser's own cache keeps for a day."""
    old_site, new_site = run.folder("site-old"), run.folder("site-new")
    shutil.rmtree(old_site)
    shutil.copytree(run.site, old_site)
    long_ago = time.time() - 10 * 86400
    for name in os.listdir(old_site):
        os.utime(os.path.join(old_site, name), (long_ago, long_ago))
    rebuild(run, new_site)
    new_build, new_files = build_of(new_site), set(os.listdir(new_site))
    server = run.server({"/": old_site}, headers=False)
    tab = controlled_tab(run, server)
    if not tab:
        return
    try:
        server.mounts["/"] = new_site  # the rebuild is published
        began = time.monotonic()
        tab.load()
        shown = [tab.evaluate(SHOWN_BUILD), tab.evaluate("window.rebuiltMark || null"),
                 sorted(set(tab.evaluate(LOADED_FILES)) - new_files)]
        run.check(shown == [new_build, "rebuilt", []],
                  f"after a rebuild with a changed file, one reload shows the new build whole "
                  f"(build {shown[0]} for {new_build}, changed file {shown[1]}, files of "
                  f"another build {shown[2]})")
        kept = wait_until(lambda: tab.evaluate(
            "caches.keys().then((names) => names.filter((n) => n.startsWith('tesselcraft / ')))"
        ) == [f"tesselcraft / {new_build}"], timeout=20)
        run.check(kept, f"once the new build is kept whole, the old copy goes "
                  f"({tab.evaluate('caches.keys()')}, {time.monotonic() - began:.1f} s)")
    finally:
        tab.close()
        run.stop_servers()


OUTAGES = [(site_server.UNAVAILABLE, "a 503 for every file"),
           (site_server.PORTAL, "a captive portal's page for every address"),
           (site_server.SILENT, "a server that takes the connection and never answers"),
           (None, "no server, later")]


def check_outages(run):
    """With the page kept, each way a network fails gives the kept copy, whole: a 503, a
    captive portal's page for every address, a server that never answers, and (after the
    portal) none at all. The files are served as just changed, so that no browser's cache
    answers for the server."""
    site = run.folder("site-now")
    shutil.rmtree(site)
    shutil.copytree(run.site, site)
    for name in os.listdir(site):
        os.utime(os.path.join(site, name))
    build, start_screen = build_of(site), run.replay.screen("")
    server = run.server({"/": site}, headers=False)
    tab = controlled_tab(run, server)
    if not tab:
        return
    try:
        time.sleep(1.5)  # what the browser keeps by the files' age has gone stale
        for mode, what in OUTAGES:
            if mode:
                server.set_mode(mode)
            else:
                server.stop()
            began = time.monotonic()

            def reload():
                tab.load(timeout=20)
                return [tab.evaluate(SHOWN_BUILD), tab.screen() == start_screen]
            result = attempt(run, f"with {what} the page opens", reload)
            if result:
                run.check(result == [build, True],
                          f"with {what} the page opens from the kept copy, whole, and works "
                          f"({result}, {time.monotonic() - began:.1f} s)")
    finally:
        tab.close()
        run.stop_servers()


COMMON_CHECKS = [check_screens, check_save_and_load_back, check_store_entries, check_two_paths,
                 check_waiting_tab, check_first_click, check_keyboard, check_focus_ring,
                 check_key_pad, check_live_words, check_cycling, check_rebuild, check_outages]
