"""The page on a phone, in Chromium with touch emulation at 390x844: the key pad shown by
itself, a drawing with every one of its buttons, a save typed through the device-keyboard
field, and a load back, by taps alone, the screen pixel for pixel against the headless
editor for the same keys; a held button repeating; and what a screen reader is given
(the accessibility tree: the screen's role and label, the buttons' names, the live region)."""
import os
import time

from engines import ChromiumTab
from harness import same_screen
from key_events import PAD_KEYS, pad_script

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True}


def phone_tab(run, url):
    """A tab of the page on a phone-sized touch screen, in a browser context of its own."""
    context = run.engine.browser.send("Target.createBrowserContext")["browserContextId"]
    tab = ChromiumTab(run.engine, context, "about:blank")
    tab.page.send("Emulation.setDeviceMetricsOverride", PHONE)
    tab.page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    tab.navigate(url)
    tab.wait_resting()
    return tab


def centre(tab, selector):
    return tab.evaluate(f"(() => {{ const r = document.querySelector('{selector}')"
                        ".getBoundingClientRect(); return [r.left + r.width / 2,"
                        " r.top + r.height / 2]; })()")


def touch(tab, x, y, held=0.0):
    tab.page.send("Input.dispatchTouchEvent", {"type": "touchStart",
                                               "touchPoints": [{"x": x, "y": y}]})
    if held:
        time.sleep(held)
    tab.page.send("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def tap(tab, name, held=0.0):
    touch(tab, *centre(tab, f'#pad-keys button[aria-label="{name}"]'), held)


def tap_all(tab, names):
    """Taps one after another, as fast as a thumb could: the keys queue as typed keys do."""
    for name in names:
        tap(tab, name)
    tab.wait_resting()


def device_keyboard(tab, text=None, key=None):
    """What a phone's own keyboard does in the focused field: text committed as an input
    method commits it, or a key (Backspace, Enter) pressed."""
    if text is not None:
        tab.page.send("Input.insertText", {"text": text})
    if key:
        codes = {"Backspace": 8, "Enter": 13}
        event = {"key": key, "code": key, "windowsVirtualKeyCode": codes[key]}
        tab.page.send("Input.dispatchKeyEvent", dict(event, type="keyDown",
                                                     **({"text": "\r"} if key == "Enter" else {})))
        tab.page.send("Input.dispatchKeyEvent", dict(event, type="keyUp"))
    tab.wait_resting()


# A drawing that presses every button of the pad: pixels in three colours, the dropper and
# replace, a filled box through the line tool with its ends switched, undo and redo, a
# filled circle grown and shrunk, a line tool cancelled, a repeat and a symmetry, the four
# shifts and the half shift, the tile inverted, flipped, upended and turned, the brush
# grabbed, stamped and taken from the whole tile, the other mode, the palette's six keys, a
# copy and a ramp, the cycle keys, and the Y key where it does nothing.
DRAWING = ["E", "Right", "Right", "Down", "M", "M", "M", "Space", "Down", "Left", "N", "Space",
           "D", "Space", "R", "W", "Up",
           "A", "Right", "Right", "B", "F", "S", "Left", "Enter", "Undo", "Redo",
           "B", "Plus", "Plus", "Minus", "F", "Enter", "A", "Down", "Esc",
           "T", "K", "Ctrl+Right", "Ctrl+Down", "Ctrl+Left", "Ctrl+Up", "Ctrl+Home", "I",
           "V", "U", "O", "G", "Right", "Enter", "P", "Ctrl+C", "Down", "Ctrl+V", "Esc",
           "Tab", "Ins", "Ins", "Home", "PgUp", "Del", "End", "PgDn", "Right", "F5", "Right",
           "F6", "F7", "F8", "F9", "Esc", "Y", "C", "E"]
# After the save: the tile inverted, and the quit question answered no.
AFTER_SAVE = ["I", "X", "N"]
ACTIVE = "document.activeElement.id"
KEYS_SENT = "tesselcraft.figures.keys"


def check_touch(run):
    failures, replay = run.failures, run.replay
    server = run.server()
    desktop = run.folder("touch")
    # The save: "t12" typed on the device's keyboard, Backspace and Left on the pad, then "x"
    # typed (where the field types: at the line's end, which End takes the editor's cursor
    # to) and the device's Backspace, and Enter on the device's keyboard.
    saved = pad_script(DRAWING) + "st12<Backspace><Left><End>x<Backspace><Enter>"
    replay.run(saved, desktop)
    loaded = saved + pad_script(AFTER_SAVE) + "lt1<Enter>"
    expected = replay.screen(loaded)
    tab = phone_tab(run, server.url("/"))
    try:
        shown = tab.evaluate("[!document.getElementById('key-pad').hidden,"
                             " matchMedia('(pointer: coarse)').matches]")
        failures.check(shown == [True, True], f"on a phone the key pad shows by itself ({shown})")
        check_accessibility(run, tab)

        tap_all(tab, DRAWING)
        same_screen(failures, "a drawing made with every button of the key pad, by taps: the "
                    "screen as for the same keys typed", tab, replay.screen(pad_script(DRAWING)))
        tap(tab, "S")
        tab.wait_resting()
        field = tab.evaluate(f"[{ACTIVE}, document.getElementById('name-label').textContent]")
        failures.check(field == ["name-field", "Picture Name:"],
                       f"a tap on S opens the name field with the editor's prompt, the focus in "
                       f"it for the device's keyboard ({field})")
        device_keyboard(tab, "t12")
        tap(tab, "Backspace")
        tab.wait_resting()
        after_pad = tab.evaluate(f"[{ACTIVE}, document.getElementById('name-field').value]")
        tap(tab, "Left")
        tab.wait_resting()
        device_keyboard(tab, "x")
        device_keyboard(tab, key="Backspace")
        device_keyboard(tab, key="Enter")
        tab.stored()
        failures.check(after_pad == ["name-field", "t1"],
                       f"a tap on the pad's Backspace keeps the focus in the field, which shows "
                       f"the line as the editor has it ({after_pad})")
        with open(os.path.join(desktop, "t1"), "rb") as written:
            held = tab.evaluate("Array.from(Module.FS.readFile('/files/t1'))")
            failures.check(bytes(held) == written.read(), "the tile saved through the device "
                           "keyboard's field holds the bytes the desktop editor writes")
        closed = tab.evaluate(f"[{ACTIVE}, document.getElementById('name-entry')"
                              ".classList.contains('open')]")
        failures.check(closed == ["screen", False],
                       f"once the prompt ends the field closes, the focus back on the screen "
                       f"({closed})")
        tap_all(tab, AFTER_SAVE + ["L"])
        device_keyboard(tab, "t1")
        tap(tab, "Enter")
        tab.wait_resting()
        same_screen(failures, "the tile loaded back by taps and the device keyboard: the screen "
                    "as for the same keys typed", tab, expected)
        pressed = set(DRAWING + AFTER_SAVE + ["S", "Backspace", "Left", "L", "Enter"])
        failures.check(pressed == set(PAD_KEYS),
                       f"every button was pressed ({sorted(set(PAD_KEYS) - pressed)} not)")

        # Held down, a button repeats until it is let go.
        before = tab.evaluate(KEYS_SENT)
        tap(tab, "Right", held=1.0)
        sent = tab.evaluate(KEYS_SENT) - before
        time.sleep(0.3)
        tab.wait_resting()
        after = tab.evaluate(KEYS_SENT) - before
        failures.check(sent >= 5 and after == sent,
                       f"Right held down for a second repeats as a key does, and stops when let go "
                       f"({sent} keys, {after} once let go)")
        same_screen(failures, "the repeated keys reach the editor", tab,
                    replay.screen(loaded + "<Right>" * after))
        still = tab.evaluate("[visualViewport.scale, scrollX, scrollY, getComputedStyle("
                             "document.querySelector('#pad-keys button')).touchAction]")
        failures.check(still == [1, 0, 0, "none"],
                       f"nothing zoomed or scrolled the page ({still})")
    finally:
        tab.close()
        run.stop_servers()


def ax_nodes(tab):
    return tab.page.send("Accessibility.getFullAXTree")["nodes"]


def ax_value(node, key):
    return (node.get(key) or {}).get("value")


def ax_property(node, name):
    for prop in node.get("properties", []):
        if prop["name"] == name:
            return prop["value"].get("value")
    return None


def check_accessibility(run, tab):
    """What Chromium gives a screen reader: the screen as an application with its label and
    the words key in its description, every pad button by its key's name with what it does,
    and the words as a polite live log."""
    nodes = ax_nodes(tab)
    screen = [n for n in nodes if ax_value(n, "name") == "The editor's screen"]
    found = [(ax_value(n, "role"), ax_value(n, "description")) for n in screen]
    run.check(len(found) == 1 and found[0][0] == "application" and "Alt+W" in (found[0][1] or ""),
              "the screen is an application named \"The editor's screen\", the words key in its "
              f"description ({found})")
    buttons = [(ax_value(n, "name"), ax_value(n, "description")) for n in nodes
               if ax_value(n, "role") == "button" and ax_value(n, "name") in PAD_KEYS]
    run.check([name for name, _ in buttons] == list(PAD_KEYS) and all(does for _, does in buttons),
              f"each button of the pad is named as its key and says what it does "
              f"({buttons[:4]}...)")
    log = [n for n in nodes if ax_value(n, "role") == "log"]
    run.check(len(log) == 1 and ax_property(log[0], "live") == "polite" and
              ax_value(log[0], "name") == "What the screen says",
              f"the words are a polite live log ({[ax_property(n, 'live') for n in log]})")


CHECKS = [check_touch]
