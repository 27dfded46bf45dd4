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
