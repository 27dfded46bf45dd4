"""Key scripts (the notation tesselcraft-replay reads) as DevTools key events."""
import re

CTRL, SHIFT = 2, 8

# name: (key, code, Windows virtual key code)
NAMED = {
    "Up": ("ArrowUp", "ArrowUp", 38), "Down": ("ArrowDown", "ArrowDown", 40),
    "Left": ("ArrowLeft", "ArrowLeft", 37), "Right": ("ArrowRight", "ArrowRight", 39),
    "Home": ("Home", "Home", 36), "End": ("End", "End", 35),
    "PgUp": ("PageUp", "PageUp", 33), "PgDn": ("PageDown", "PageDown", 34),
    "Ins": ("Insert", "Insert", 45), "Del": ("Delete", "Delete", 46),
    "Enter": ("Enter", "Enter", 13), "Esc": ("Escape", "Escape", 27),
    "Tab": ("Tab", "Tab", 9), "Backspace": ("Backspace", "Backspace", 8),
    "Space": (" ", "Space", 32),
}
for n in range(1, 13):
    NAMED[f"F{n}"] = (f"F{n}", f"F{n}", 111 + n)

# Keys whose press also types text.
TEXT = {"Enter": "\r", "Space": " "}

SHIFTED = '~!@#$%^&*()_+{}|:"<>?'
UNSHIFTED = "`1234567890-=[]\\;',./"


def character_event(c):
    if c.isalpha():
        code, vk = "Key" + c.upper(), ord(c.upper())
    elif c.isdigit():
        code, vk = "Digit" + c, ord(c)
    elif c == " ":
        code, vk = "Space", 32
    else:
        code, vk = "", 0
    shifted = c.isupper() or c in SHIFTED
    return {"key": c, "code": code, "windowsVirtualKeyCode": vk, "text": c,
            "unmodifiedText": c, "modifiers": SHIFT if shifted else 0}


def named_event(name):
    modifiers = 0
    if name.startswith("C-"):
        modifiers, name = CTRL, name[2:]
    if len(name) == 1:  # Ctrl with a letter
        return {"key": name, "code": "Key" + name.upper(),
                "windowsVirtualKeyCode": ord(name.upper()), "modifiers": modifiers}
    key, code, vk = NAMED[name]
    event = {"key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": modifiers}
    if name in TEXT and not modifiers:
        event["text"] = event["unmodifiedText"] = TEXT[name]
    return event


def events_for_script(script):
    """Each key of the script as the parameters of its key press; line feeds are ignored."""
    events = []
    for token in re.findall(r"<[^<>]+>|.", script.replace("\n", ""), re.S):
        if token == "<lt>":
            events.append(character_event("<"))
        elif len(token) > 2 and token.startswith("<"):
            events.append(named_event(token[1:-1]))
        else:
            events.append(character_event(token))
    return events


def alt_event(key, code, vk):
    return {"key": key, "code": code, "windowsVirtualKeyCode": vk, "modifiers": 1}


# The same keys as W3C WebDriver key actions (Marionette, WebKitWebDriver).
WEBDRIVER_NAMED = {
    "Up": "\ue013", "Down": "\ue015", "Left": "\ue012", "Right": "\ue014",
    "Home": "\ue011", "End": "\ue010", "PgUp": "\ue00e", "PgDn": "\ue00f",
    "Ins": "\ue016", "Del": "\ue017", "Enter": "\ue006", "Esc": "\ue00c",
    "Tab": "\ue004", "Backspace": "\ue003", "Space": " ",
}
for n in range(1, 13):
    WEBDRIVER_NAMED[f"F{n}"] = chr(0xE031 + n - 1)
WEBDRIVER_MODIFIERS = {"Ctrl": "\ue009", "Shift": "\ue008", "Alt": "\ue00a"}


def webdriver_value(name):
    """A key by its name in a key script (or a single character) as a WebDriver key value."""
    return WEBDRIVER_NAMED.get(name, name)


def webdriver_actions(script):
    """The key actions (keyDown and keyUp pairs) of a key script."""
    actions = []
    for token in re.findall(r"<[^<>]+>|.", script.replace("\n", ""), re.S):
        modifiers, name = [], token
        if token == "<lt>":
            name = "<"
        elif len(token) > 2 and token.startswith("<"):
            name = token[1:-1]
            if name.startswith("C-"):
                modifiers, name = ["Ctrl"], name[2:]
        actions += chord_actions(modifiers, name)
    return actions


def chord_actions(modifiers, name):
    """A key pressed with modifiers held, e.g. (["Shift"], "Tab"), as key actions."""
    value = webdriver_value(name)
    held = [WEBDRIVER_MODIFIERS[m] for m in modifiers]
    return ([{"type": "keyDown", "value": m} for m in held] +
            [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}] +
            [{"type": "keyUp", "value": m} for m in reversed(held)])


CDP_MODIFIER_BITS = {"Alt": 1, "Ctrl": 2, "Meta": 4, "Shift": 8}


def chord_event(modifiers, name):
    """A key pressed with modifiers held as a DevTools key event."""
    if name in NAMED:
        key, code, vk = NAMED[name]
    else:
        key, code, vk = name, "Key" + name.upper(), ord(name.upper())
    return {"key": key, "code": code, "windowsVirtualKeyCode": vk,
            "modifiers": sum(CDP_MODIFIER_BITS[m] for m in modifiers)}


# The key pad's buttons by their names, in the order they stand, each as the key script
# names the key the keyboard sends for it.
PAD_KEYS = {
    "Esc": "<Esc>", "Up": "<Up>", "Tab": "<Tab>", "Space": " ", "Enter": "<Enter>",
    "Backspace": "<Backspace>",
    "Left": "<Left>", "Down": "<Down>", "Right": "<Right>", "Undo": "<C-z>", "Redo": "<C-y>",
    "Plus": "+", "Minus": "-", "Y": "y",
    "C": "c", "E": "e", "A": "a", "B": "b", "D": "d", "R": "r", "W": "w", "F": "f",
    "M": "m", "N": "n", "I": "i", "T": "t", "K": "k", "L": "l", "S": "s", "X": "x",
    "Ins": "<Ins>", "Home": "<Home>", "PgUp": "<PgUp>", "F5": "<F5>", "F6": "<F6>", "F7": "<F7>",
    "F8": "<F8>", "F9": "<F9>",
    "Del": "<Del>", "End": "<End>", "PgDn": "<PgDn>", "G": "g", "P": "p", "Ctrl+Home": "<C-Home>",
    "Ctrl+Up": "<C-Up>",
    "V": "v", "U": "u", "O": "o", "Ctrl+C": "<C-c>", "Ctrl+V": "<C-v>", "Ctrl+Left": "<C-Left>",
    "Ctrl+Down": "<C-Down>", "Ctrl+Right": "<C-Right>",
}


def pad_script(presses):
    """The key script of presses of the key pad's buttons, by name."""
    return "".join(PAD_KEYS[name] for name in presses)
