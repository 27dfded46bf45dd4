"""The documentation pages as the tests of them read them: README.md, CHANGELOG.md and every
page under docs/, each with its headings and the anchors GitHub gives them, its links and
images, its fenced code blocks and its tables.

A fenced code block in sh is meant to run unless the line before its fence (blank lines
aside) is an HTML comment that begins "not run", which a reader of the rendered page never
sees:

    <!-- not run: example file names -->
    ```sh
    tesselcraft-convert png brick.tile brick.png
    ```
"""
import glob
import os
import re

HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
FENCE = re.compile(r"^\s{0,3}(`{3,}|~{3,})\s*([^`\s]*)")
NOT_RUN = re.compile(r"^\s*<!--\s*not run\b\s*:?\s*(.*?)\s*-->\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target) and ![alt](target), the target up to a blank or the closing parenthesis.
INLINE_LINK = re.compile(r"(!?)\[((?:[^\[\]]|\[[^\]]*\])*)\]"
                         r"\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENCE_LINK = re.compile(r"(!?)\[((?:[^\[\]]|\[[^\]]*\])+)\]\[([^\]]*)\]")
REFERENCE_DEFINITION = re.compile(r"^\s{0,3}\[([^\]]+)\]:\s*<?(\S+?)>?(?:\s.*)?$")
HTML_REFERENCE = re.compile(r"<(?:a|img)\b[^>]*?\b(?:href|src)=\"([^\"]*)\"")
HTML_ANCHOR = re.compile(r"<a\b[^>]*?\b(?:id|name)=\"([^\"]*)\"")
RUNNABLE = {"sh", "shell", "bash"}


def page_paths(source):
    """The pages, as paths relative to the source folder."""
    found = [name for name in ("README.md", "CHANGELOG.md")
             if os.path.isfile(os.path.join(source, name))]
    found += sorted(os.path.relpath(path, source)
                    for path in glob.glob(os.path.join(source, "docs", "*.md")))
    return found


def rendered_text(markdown):
    """What a heading shows: code spans without their backticks, links as their text,
    emphasis without its marks."""
    text = CODE_SPAN.sub(lambda span: span[2].strip(), markdown)
    text = INLINE_LINK.sub(lambda link: link[2], text)
    return re.sub(r"(\*+|(?<!\w)_+|_+(?!\w))", "", text)


def github_anchor(text):
    """The anchor GitHub gives a heading: its text in lower case, every character that is not a
    letter, a digit, an underscore, a hyphen or a blank left out, blanks as hyphens."""
    return re.sub(r"[^\w\- ]", "", rendered_text(text).lower()).replace(" ", "-")


class Placed:
    """Something of a page, found at a line of it."""

    def __init__(self, page, line):
        self.page = page
        self.line = line

    def where(self):
        return f"{self.page.path}:{self.line}"


class Block(Placed):
    """A fenced code block: its page, the line of its opening fence, its language, its text,
    and why it is not run (None when it is)."""

    def __init__(self, page, line, language, not_run):
        super().__init__(page, line)
        self.language = language
        self.not_run = not_run
        self.lines = []

    @property
    def text(self):
        return "\n".join(self.lines) + "\n"

    @property
    def runs(self):
        return self.language in RUNNABLE and self.not_run is None


class Table(Placed):
    """A table: the headings it stands under as (level, text), outermost first, its header
    cells and its rows of cells, each cell as written."""

    def __init__(self, page, line, headings, header):
        super().__init__(page, line)
        self.headings = headings
        self.header = header
        self.rows = []


def table_cells(line):
    """The cells of a table row, split at each | that is not escaped."""
    inner = line.strip()
    inner = inner[1:] if inner.startswith("|") else inner
    inner = inner[:-1] if inner.endswith("|") and not inner.endswith("\\|") else inner
    return [cell.strip().replace("\\|", "|") for cell in re.split(r"(?<!\\)\|", inner)]


class Page:
    """One page: its path relative to the source folder, its headings as (level, text) with
    their anchors, the links and images it gives as (line, target, is_image), its code
    blocks and its tables."""

    def __init__(self, source, path):
        self.source = source
        self.path = path
        with open(os.path.join(source, path), encoding="utf-8") as text:
            self.lines = text.read().split("\n")
        self.headings = []
        self.anchors = set()
        self.links = []
        self.blocks = []
        self.tables = []
        self._read()

    def _add_anchor(self, text):
        anchor = github_anchor(text)
        unique, count = anchor, 0
        while unique in self.anchors:
            count += 1
            unique = f"{anchor}-{count}"
        self.anchors.add(unique)

    def _read(self):
        definitions = {}
        references = []
        block = None
        fence = ""
        table = None
        open_headings = []
        previous = ""  # the last line with anything on it, outside blocks
        for number, line in enumerate(self.lines, start=1):
            if block is not None:
                closing = FENCE.match(line)
                if (closing and closing[1][0] == fence[0] and len(closing[1]) >= len(fence)
                        and not closing[2]):
                    self.blocks.append(block)
                    block = None
                else:
                    block.lines.append(line)
                continue
            opening = FENCE.match(line)
            if opening:
                fence = opening[1]
                marker = NOT_RUN.match(previous)
                block = Block(self, number, opening[2].lower(),
                              marker[1] or "no reason given" if marker else None)
                table = None
                continue
            heading = HEADING.match(line)
            if heading:
                level, text = len(heading[1]), heading[2]
                self.headings.append((level, text))
                self._add_anchor(text)
                open_headings = [h for h in open_headings if h[0] < level] + [(level, text)]
            self.anchors.update(HTML_ANCHOR.findall(line))
            definition = REFERENCE_DEFINITION.match(line)
            if definition:
                definitions[definition[1].lower()] = definition[2]
            else:
                plain = CODE_SPAN.sub("", line)
                for link in INLINE_LINK.finditer(plain):
                    self.links.append((number, link[3], link[1] == "!"))
                for link in REFERENCE_LINK.finditer(plain):
                    references.append((number, (link[3] or link[2]).lower(), link[1] == "!"))
                for target in HTML_REFERENCE.findall(plain):
                    self.links.append((number, target, False))
            if line.lstrip().startswith("|"):
                if table is None:
                    table = Table(self, number, list(open_headings), table_cells(line))
                elif not re.fullmatch(r"[\s|:\-]+", line):
                    table.rows.append(table_cells(line))
                if table not in self.tables:
                    self.tables.append(table)
            else:
                table = None
            if line.strip():
                previous = line
        if block is not None:
            raise ValueError(f"{self.path}:{block.line}: a code block that never closes")
        for number, name, is_image in references:
            self.links.append((number, definitions.get(name, f"[undefined reference {name}]"),
                               is_image))


def read_pages(source):
    return [Page(source, path) for path in page_paths(source)]
