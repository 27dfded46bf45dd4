#!/usr/bin/env python3
"""The keys and options that the programs' --help gives are those the manual page and the
pages under docs/ give.

Keys, by where they act: at the main loop, in the line and box tool, in the circle tool, in
the grab tool, at the name prompt and in the window.
- --help of tesselcraft and of tesselcraft-replay: the lines under "Keys" are the keys of the
  main loop (a line whose key column is blank goes on with the line above); each paragraph
  after them ("Line tool: ...", "Grab: ...", "Name prompt: ...") names keys of its place,
  or of the main loop.
- share/tesselcraft.6: the tags of the .TP entries of each subsection of KEYS; "Line and box
  tool", "Circle tool", "Grab tool", "Name prompt" and "Window" are those places, every
  other subsection is the main loop.
- docs/keys.md: the keys in backticks in the first column of each table, the place being
  that of the ## heading above it ("At the main loop", "In the line and box tool", "In the
  circle tool", "In the grab tool", "At the name prompt", "In the window"); tables under
  other headings (the page, the questions) are not compared.
The main loop's keys are the same in all three; every other place has the same keys in the
manual page and in docs/keys.md, and --help names none that they lack. The key pad's table
in docs/keys.md shows web/key_pad.js's buttons where the pad has them.

Options: the options of tesselcraft and tesselcraft-replay, the commands of
tesselcraft-convert and each command's options are those of the manual page's OPTIONS,
HEADLESS RUNS and TILES AND PALETTES FOR OTHER PROGRAMS sections, and of the tables of the
pages whose first header cell is "`tesselcraft` option", "`tesselcraft-replay` option" or
"`tesselcraft-convert` command". The options that tesselcraft-convert --help lists under
"options:" are its own or every command's (--first-256): the manual page's section and the
page of the commands table name each of them, and no command's entry or row need.

Exit status 0 when everything agrees, 1 when anything does not.

usage: help_agreement_test.py --source DIR --programs DIR
"""
import argparse
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_pages  # noqa: E402

MAIN, LINE, CIRCLE, GRAB, PROMPT, WINDOW = ("the main loop", "the line and box tool",
                                            "the circle tool", "the grab tool",
                                            "the name prompt", "the window")
PLACES = (MAIN, LINE, CIRCLE, GRAB, PROMPT, WINDOW)
NAMED_KEYS = {name.lower(): name for name in (
    "Up Down Left Right Home End PgUp PgDn Ins Del Enter Esc Tab Backspace Space".split()
    + [f"F{n}" for n in range(1, 13)])}
ARROWS = ("Up", "Down", "Left", "Right")
MODIFIER = re.compile(r"^(Ctrl|Alt|Shift)\+(.+)$")
# A key named in running text: a letter alone, a named key, arrows, + or -, after modifiers.
KEY_IN_TEXT = re.compile(
    r"(?<![\w+\-])((?:(?:Ctrl|Alt|Shift)\+)*(?:[A-Z]|F1[0-2]|F[1-9]|" +
    "|".join(sorted(NAMED_KEYS.values(), key=len, reverse=True)) + r"|arrows)|[+\-])(?![\w+\-])")
OPTION_NAME = r"--[a-z][a-z0-9-]*"  # --first-256 too
OPTION = re.compile(OPTION_NAME)


def keys_of(name):
    """The keys a name stands for ("Ctrl+arrows" for four), or None when it names no key."""
    name = name.strip().replace("−", "-")
    if name in ("+", "-"):
        return {name}
    modifiers = []
    while MODIFIER.match(name):
        modifier, name = MODIFIER.match(name).groups()
        modifiers.append(modifier)
    if name.lower() == "arrows":
        bases = ARROWS
    elif len(name) == 1 and name.isprintable() and name != " ":
        bases = (name.upper(),)
    elif name.lower() in NAMED_KEYS:
        bases = (NAMED_KEYS[name.lower()],)
    else:
        return None
    return {"+".join(modifiers + [base]) for base in bases}


def add_keys(keys, name, failures, where):
    """Adds the keys a name stands for, or fails when it names none."""
    named = keys_of(name)
    if named is None:
        failures.fail(f'{where}: "{name}" is no key')
    else:
        keys |= named


class Failures:
    def __init__(self):
        self.count = 0

    def check(self, ok, what, detail=""):
        print(("ok      " if ok else "FAILED  ") + what + ("" if ok or not detail
                                                           else "\n        " + detail))
        self.count += not ok
        return ok

    def fail(self, what):
        self.check(False, what)


def differences(first_name, first, second_name, second):
    lacking = [f"{second_name} lacks {', '.join(sorted(first - second))}"] if first - second else []
    extra = [f"{first_name} lacks {', '.join(sorted(second - first))}"] if second - first else []
    return "; ".join(lacking + extra)


# --help --------------------------------------------------------------------------------------

HELP_PARAGRAPHS = {"line tool": (LINE,), "circle tool": (CIRCLE,), "both tools": (LINE, CIRCLE),
                   "grab": (GRAB,), "name prompt": (PROMPT,), "window": (WINDOW,)}


def help_keys(text, failures, program):
    """The keys a --help names, by place: {place: keys}."""
    places = {place: set() for place in PLACES}
    lines = text.split("\n")
    start = next((i for i, line in enumerate(lines) if line.startswith("Keys")), None)
    if start is None:
        failures.fail(f"{program} --help has no Keys list")
        return places
    at = start + 1
    while at < len(lines) and lines[at].startswith("  "):
        if lines[at].startswith("   "):  # the text of the line above, going on
            at += 1
            continue
        for name in re.split(r"\s{2,}", lines[at].strip())[0].split(", "):
            add_keys(places[MAIN], name, failures, f"{program} --help's Keys list")
        at += 1
    # The paragraphs after the list, to the first blank line: "Label: text", its lines after
    # the first indented or not.
    paragraph_places, paragraph = (), []
    for line in lines[at:] + [""]:
        label = re.match(r"^([A-Z][a-z]*(?: [a-z]+)*): ", line)
        if label or not line.strip():
            for name in KEY_IN_TEXT.findall(" ".join(paragraph)):
                for place in paragraph_places:
                    places[place] |= keys_of(name)
            paragraph = []
        if not line.strip():
            break
        if label:
            paragraph_places = HELP_PARAGRAPHS.get(label[1].lower())
            if paragraph_places is None:
                failures.fail(f'{program} --help: this test knows no place for "{label[1]}:"; '
                              "add it to HELP_PARAGRAPHS")
                paragraph_places = ()
            line = line[len(label[0]):]
        paragraph.append(line)
    return places


def listed_under(text, title, pattern):
    """What a --help lists under a line `title` ("Options:", "commands:"), up to the next blank
    line: the first group of `pattern` on each line that matches it."""
    lines = text.split("\n")
    start = next((i for i, line in enumerate(lines) if line.lower() == title), None)
    found = set()
    for line in lines[start + 1:] if start is not None else []:
        if not line.strip():
            break
        match = re.match(pattern, line)
        if match:
            found.add(match[1])
    return found


def help_options(text):
    return listed_under(text, "options:", r"^\s+(" + OPTION_NAME + ")")


def convert_commands(text):
    return listed_under(text, "commands:", r"^  ([a-z]+) ")


# The manual page ---------------------------------------------------------------------------

def roff_text(text):
    return text.replace("\\-", "-").replace("\\%", "").replace("\\(mi", "-")


def roff_arguments(line):
    """A macro line's arguments, quoted ones whole."""
    rest = line.split(None, 1)[1] if len(line.split(None, 1)) > 1 else ""
    return [roff_text(quoted if quoted or not bare else bare)
            for quoted, bare in re.findall(r'"((?:[^"]|"")*)"|(\S+)', rest)]


def bold_pieces(line):
    """The bold words of a tag line: .B's arguments, every other one of .BR and .RB."""
    macro = line.split()[0]
    arguments = roff_arguments(line)
    if macro == ".B":
        return [" ".join(arguments)]
    if macro in (".BR", ".BI"):
        return arguments[0::2]
    if macro in (".RB", ".IB"):
        return arguments[1::2]
    return []


def man_sections(text):
    """{section name: [its lines]}, for .SH sections."""
    sections, name = {}, None
    for line in text.split("\n"):
        if line.startswith(".SH "):
            name = roff_arguments(line) and " ".join(roff_arguments(line))
            sections[name] = []
        elif name:
            sections[name].append(line)
    return sections


def tagged_entries(lines):
    """The .TP entries of some lines, as (tag line, body lines), leaving out those inside
    .RS and .RE."""
    entries, depth, at = [], 0, 0
    while at < len(lines):
        line = lines[at]
        depth += line.startswith(".RS") - line.startswith(".RE")
        if line.startswith(".TP") and depth == 0 and at + 1 < len(lines):
            body = []
            for following in lines[at + 2:]:
                if following.startswith((".TP", ".PP", ".SS", ".SH", ".RS")):
                    break
                body.append(following)
            entries.append((lines[at + 1], body))
            at += 1
        at += 1
    return entries


MAN_SUBSECTIONS = {"line and box tool": LINE, "circle tool": CIRCLE, "grab tool": GRAB,
                   "name prompt": PROMPT, "window": WINDOW}


def man_keys(sections, failures):
    places = {place: set() for place in PLACES}
    subsections, name = {}, None
    for line in sections.get("KEYS", []):
        if line.startswith(".SS "):
            name = " ".join(roff_arguments(line))
            subsections[name] = []
        elif name:
            subsections[name].append(line)
    for name, lines in subsections.items():
        place = MAN_SUBSECTIONS.get(name.lower(), MAIN)
        for tag, _ in tagged_entries(lines):
            for piece in bold_pieces(tag):
                add_keys(places[place], piece, failures, f"the manual page's KEYS, {name}")
    return places


def man_options(lines):
    options = set()
    for tag, _ in tagged_entries(lines):
        options |= set(OPTION.findall(roff_text(tag)))
    return options


def man_convert(lines):
    """{command: its options} of the converter's section, and every option it names."""
    commands = {}
    for tag, body in tagged_entries(lines):
        arguments = roff_arguments(tag)
        if arguments:
            commands[arguments[0].split()[0]] = set(OPTION.findall(roff_text("\n".join(body))))
    return commands, set(OPTION.findall(roff_text("\n".join(lines))))


# docs/ ---------------------------------------------------------------------------------------

KEYS_PAGE_PLACES = {"at the main loop": MAIN, "in the line and box tool": LINE,
                    "in the circle tool": CIRCLE, "in the grab tool": GRAB,
                    "at the name prompt": PROMPT, "in the window": WINDOW}


def code_spans(cell):
    return [span[2].strip() for span in doc_pages.CODE_SPAN.finditer(cell)]


def page_keys(page, failures):
    places = {place: set() for place in PLACES}
    for table in page.tables:
        level_two = [text for level, text in table.headings if level == 2]
        place = KEYS_PAGE_PLACES.get(level_two[0].lower()) if level_two else None
        if place is None:
            continue
        for row in table.rows:
            for name in code_spans(row[0]):
                add_keys(places[place], name, failures, table.where())
    return places


def page_option_tables(pages, header):
    """The first columns' code spans of the tables whose first header cell is `header`."""
    for page in pages:
        for table in page.tables:
            if table.header and table.header[0] == header:
                yield table, [code_spans(row[0]) for row in table.rows]


def key_pad_buttons(source):
    """The key pad's buttons as (row, column, width, face, what it does), from web/key_pad.js."""
    with open(os.path.join(source, "web", "key_pad.js"), encoding="utf-8") as script:
        text = script.read()
    text_field = r"'((?:[^'\\]|\\.)*)',\s*"
    pattern = re.compile(r"\[\s*" + text_field * 3 + r"'(?:[^'\\]|\\.)*',\s*(?:true|false),\s*"
                         r"(\d+),\s*(\d+)(?:,\s*(\d+))?\s*\]")
    return [(int(row), int(column), int(width or 1), face, does)
            for _, face, does, row, column, width in pattern.findall(text)]


def check_key_pad(source, keys_page, failures):
    buttons = key_pad_buttons(source)
    tables = [table for table in keys_page.tables
              if any("key pad" in heading.lower() for _, heading in table.headings)]
    if not failures.check(bool(buttons) and len(tables) == 1,
                          "docs/keys.md has one table of the key pad, and web/key_pad.js buttons"):
        return
    table = tables[0]
    expected = {}
    for row, column, width, face, does in buttons:
        expected[(row, column)] = f"{face} {does}"
        for covered in range(column + 1, column + width):
            expected[(row, covered)] = ""
    shown = {}
    for row, cells in enumerate(table.rows, start=1):
        for column, cell in enumerate(cells, start=1):
            shown[(row, column)] = " ".join(re.sub(r"<br\s*/?>", " ", cell).replace("`", "")
                                            .replace("*", "").split())
    wrong = [f"row {row}, column {column}: the page shows \"{shown.get((row, column), '')}\", "
             f"the pad \"{expected.get((row, column), '')}\""
             for row, column in sorted(set(expected) | set(shown))
             if shown.get((row, column), "") != expected.get((row, column), "")]
    failures.check(not wrong, f"{table.where()}: the key pad's table shows its buttons where the "
                   "pad has them", "; ".join(wrong[:6]))


# The checks ----------------------------------------------------------------------------------

def run(program, *arguments):
    return subprocess.run([program, *arguments], capture_output=True, text=True,
                          check=True).stdout


def check_keys(help_texts, sections, keys_page, failures):
    manual = man_keys(sections, failures)
    documented = page_keys(keys_page, failures)
    for place in PLACES:
        failures.check(bool(manual[place]) and bool(documented[place]),
                       f"the manual page and docs/keys.md each give keys of {place}")
    failures.check(manual[MAIN] == documented[MAIN],
                   "the manual page and docs/keys.md give the same keys at the main loop",
                   differences("the manual page", manual[MAIN], "docs/keys.md", documented[MAIN]))
    for place in PLACES[1:]:
        failures.check(manual[place] == documented[place],
                       f"the manual page and docs/keys.md give the same keys in {place}",
                       differences("the manual page", manual[place], "docs/keys.md",
                                   documented[place]))
    for program, text in help_texts.items():
        helped = help_keys(text, failures, program)
        failures.check(helped[MAIN] == documented[MAIN],
                       f"{program} --help lists the keys of the main loop as docs/keys.md does",
                       differences(f"{program} --help", helped[MAIN], "docs/keys.md",
                                   documented[MAIN]))
        for place in PLACES[1:]:
            unknown = helped[place] - documented[place] - documented[MAIN]
            failures.check(not unknown, f"{program} --help names no key of {place} that "
                           "docs/keys.md and the manual page lack", ", ".join(sorted(unknown)))


def check_options(programs, pages, sections, failures):
    for program, section in (("tesselcraft", "OPTIONS"), ("tesselcraft-replay", "HEADLESS RUNS")):
        helped = help_options(run(os.path.join(programs, program), "--help"))
        manual = man_options(sections.get(section, []))
        failures.check(bool(helped) and helped == manual,
                       f"{program} --help and the manual page's {section} give the same options",
                       differences("--help", helped, "the manual page", manual))
        for table, firsts in page_option_tables(pages, f"`{program}` option"):
            shown = {OPTION.match(spans[0])[0] for spans in firsts if spans
                     and OPTION.match(spans[0])}
            failures.check(helped == shown, f"{table.where()}: the table of {program}'s options "
                           "lists those of --help",
                           differences("--help", helped, "the table", shown))

    convert = os.path.join(programs, "tesselcraft-convert")
    overview = run(convert, "--help")
    commands = convert_commands(overview)
    options = {command: set(re.findall(r"(?m)^\s+(" + OPTION_NAME + ")",
                                       run(convert, command, "--help")))
               for command in commands}
    # The options of the overview's list (--first-256 among them) are every command's: the
    # manual page and the pages name them once, beside the commands, not in each.
    general = help_options(overview)
    manual, named = man_convert(sections.get("TILES AND PALETTES FOR OTHER PROGRAMS", []))
    failures.check(bool(commands) and commands == set(manual),
                   "tesselcraft-convert --help and the manual page give the same commands",
                   differences("--help", commands, "the manual page", set(manual)))
    for command in sorted(commands & set(manual)):
        own, shown = options[command] - general, manual[command] - general
        failures.check(own == shown, f"tesselcraft-convert {command} --help and the manual page "
                       "give the same options", differences("--help", own, "the manual page",
                                                            shown))
    failures.check(bool(general) and general <= named,
                   "the manual page names tesselcraft-convert's own options",
                   ", ".join(sorted(general - named)))
    for table, firsts in page_option_tables(pages, "`tesselcraft-convert` command"):
        written = set(OPTION.findall("\n".join(table.page.lines)))
        failures.check(general <= written, f"{table.page.path} names tesselcraft-convert's own "
                       "options", ", ".join(sorted(general - written)))
        shown = {spans[0].split()[0]: set(OPTION.findall(spans[0])) for spans in firsts if spans}
        failures.check(commands == set(shown), f"{table.where()}: the table of the converter's "
                       "commands lists those of --help",
                       differences("--help", commands, "the table", set(shown)))
        for command in sorted(commands & set(shown)):
            own, listed = options[command] - general, shown[command] - general
            failures.check(own == listed,
                           f"{table.where()}: {command}'s options are those of its --help",
                           differences("--help", own, "the table", listed))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--programs", required=True, help="the build folder with the programs")
    args = parser.parse_args()
    failures = Failures()
    pages = doc_pages.read_pages(args.source)
    keys_page = next(page for page in pages if page.path == os.path.join("docs", "keys.md"))
    with open(os.path.join(args.source, "share", "tesselcraft.6"), encoding="utf-8") as manual:
        sections = man_sections(manual.read())
    help_texts = {program: run(os.path.join(args.programs, program), "--help")
                  for program in ("tesselcraft", "tesselcraft-replay")}
    check_keys(help_texts, sections, keys_page, failures)
    check_key_pad(args.source, keys_page, failures)
    check_options(args.programs, pages, sections, failures)
    return 1 if failures.count else 0


if __name__ == "__main__":
    sys.exit(main())
