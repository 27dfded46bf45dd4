"""Tiles shared by link, in Chromium: Share puts the tile and a changed palette into the
address and on the clipboard; the link opened in a fresh profile adds shared.tile and
shared.pal holding the desktop editor's bytes for the same keys, which L loads; opened
again it adds shared-2.tile, leaving the unsaved work alone; a tile alone makes a link
without a palette; a reload of the tab's own link takes nothing in; a clipboard that is
refused leaves the link in a field to copy; and malformed links are refused, nothing
changed."""
import base64
import os
import time

from harness import same_screen

# A tile drawn and the palette changed; the desktop editor saves both for comparison.
DRAWN = "e mmm<Right> <Down> <Right>nn <Down>mmmmm <Left><Left>cmmm<Ins><Ins><PgUp><Down><Home>"
TILE_ONLY = "e mmm<Right> <Down> "
SHARE_STATE = "document.getElementById('share-state').textContent"
NOTICE = "document.getElementById('files-notice').textContent"
LINK = "document.getElementById('share-link').value"


def click(tab, selector):
    left, top, width, height = tab.evaluate(
        f"(() => {{ const r = document.querySelector('{selector}').getBoundingClientRect();"
        " return [r.left, r.top, r.width, r.height]; })()")
    tab.click(left + width / 2, top + height / 2)


def share(tab):
    """Share clicked as a user clicks it; the link the page made."""
    click(tab, "#share-button")
    tab.wait_for(f"{SHARE_STATE} !== ''", timeout=10)
    return tab.evaluate(LINK)


def open_anew(tab, url):
    """The page loaded afresh at url, even where only the part after "#" differs from the
    address it has (which would only change the fragment of the page already there)."""
    tab.stored()
    tab.navigate(tab.url.split("#")[0] + "blank.html")
    tab.navigate(url)
    tab.wait_resting()


def file_bytes(tab, name):
    return bytes(tab.evaluate(f"Array.from(Module.FS.readFile('/files/{name}'))"))


def encoded(data):
    return base64.urlsafe_b64encode(data).decode().rstrip("=")


def check_share(run):
    failures, replay = run.failures, run.replay
    server, browser = run.server(), run.engine.browser
    desktop = run.folder("share")
    replay.run(DRAWN + "est<Enter>csp<Enter>", desktop)
    with open(os.path.join(desktop, "t"), "rb") as tile:
        tile_file = tile.read()
    with open(os.path.join(desktop, "p"), "rb") as palette:
        palette_file = palette.read()

    maker = run.open(server.url("/"))
    opener = None
    try:
        browser.send("Browser.grantPermissions", {
            "origin": server.origin, "browserContextId": maker.context,
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        maker.type(DRAWN)
        link = share(maker)
        copied = maker.evaluate("navigator.clipboard.readText()")
        failures.check(link == f"{server.url('/')}#tile={encoded(tile_file)}"
                       f"&palette={encoded(palette_file)}",
                       f"Share makes the link of the tile and the palette, each file's bytes in "
                       f"base64url ({link[:60]}...)")
        failures.check(maker.evaluate("location.href") == link and copied == link and
                       "Copied" in maker.evaluate(SHARE_STATE),
                       f"the link is the page's address and on the clipboard "
                       f"({maker.evaluate(SHARE_STATE)})")

        # Opened in a fresh profile: the tile and the palette join its files.
        opener = run.open(link)
        opener.stored()
        names, notice = opener.file_names(), opener.evaluate(NOTICE)
        failures.check(names == ["shared.pal", "shared.tile"] and "shared.tile" in notice and
                       opener.evaluate("location.hash") == "",
                       f"the link opened in a fresh profile adds shared.tile and shared.pal, says "
                       f"so and leaves the address ({names}, \"{notice}\")")
        failures.check(file_bytes(opener, "shared.tile") == tile_file and
                       file_bytes(opener, "shared.pal") == palette_file,
                       "shared.tile and shared.pal hold the bytes the desktop editor saves for the "
                       "same keys")
        opener.type("elshared.tile<Enter>clshared.pal<Enter>")
        same_screen(failures, "L loads the shared tile and palette as the desktop editor loads "
                    "its files", opener, replay.run("elt<Enter>clp<Enter>", desktop))

        # Opened again with work unsaved: shared-2 beside the first, the work as it was.
        opener.type("e<Down>mmm ")
        before = opener.screen()
        opener.evaluate(f"location.hash = {link[link.index('#'):]!r}, true")
        opener.wait_for("location.hash === ''", timeout=10)
        opener.wait_resting()
        opener.stored()
        names = opener.file_names()
        failures.check(names == ["shared-2.pal", "shared-2.tile", "shared.pal", "shared.tile"] and
                       file_bytes(opener, "shared-2.tile") == tile_file and
                       opener.screen() == before,
                       f"opened again, the link adds shared-2.tile and shared-2.pal, overwriting "
                       f"nothing and leaving the unsaved work on the screen ({names})")

        # A tile with the start palette: no palette in the link.
        plain = run.open(server.url("/"))
        try:
            plain.type(TILE_ONLY)
            only = share(plain)
            failures.check("#tile=" in only and "palette" not in only,
                           f"a tile with the start palette makes a link without one ({only[-30:]})")
        finally:
            plain.close()

        # The tab's own link, reloaded, is its own work: nothing taken in.
        open_anew(maker, link)
        failures.check(maker.file_names() == [] and maker.evaluate("location.href") == link,
                       f"a reload of the tab's own link takes nothing in ({maker.file_names()})")

        # A clipboard refused: the link waits in a field, selected, to copy by hand.
        maker.evaluate("navigator.clipboard.writeText = () => Promise.reject(new DOMException("
                       "'Write permission denied.', 'NotAllowedError')), true")
        again = share(maker)
        field = maker.evaluate("(() => { const f = document.getElementById('share-link');"
                               " return [document.activeElement === f, f.selectionStart,"
                               " f.selectionEnd, f.value.length,"
                               " f.getClientRects().length > 0]; })()")
        address = maker.evaluate("location.href")
        failures.check(again == address and field == [True, 0, len(again), len(again), True] and
                       "did not let" in maker.evaluate(SHARE_STATE),
                       f"with the clipboard refused, the link shows in a field, selected to copy "
                       f"by hand ({field}, \"{maker.evaluate(SHARE_STATE)}\")")
        check_malformed(run, opener, tile_file, palette_file)
    finally:
        for tab in (maker, opener):
            if tab:
                tab.close()
        run.stop_servers()


def malformed_links(tile, palette):
    good_tile, good_palette = encoded(tile), encoded(palette)
    wide = bytes([40, 0, 20, 0]) + tile[4:]
    # The tile's last character with bits set that no byte uses.
    last = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
    spare = good_tile[:-1] + last[last.index(good_tile[-1]) | 1]
    return [
        ("over-long", "#tile=" + "A" * 2000, "longer than"),
        ("with an unknown key", f"#tile={good_tile}&colours={good_palette}", "neither"),
        ("with the tile twice", f"#tile={good_tile}&tile={good_tile}", "twice"),
        ("without a tile", f"#palette={good_palette}", "no tile"),
        ("with a character of base64 that base64url has not",
         f"#tile={good_tile[:-2]}+{good_tile[-1]}", "characters"),
        ("padded", f"#tile={good_tile}=", "characters"),
        ("a byte short", f"#tile={encoded(tile[:-1])}", "404 bytes"),
        ("with bits set past the last byte", f"#tile={spare}", "404 bytes"),
        ("with a palette a byte short", f"#tile={good_tile}&palette={encoded(palette[:-1])}",
         "768 bytes"),
        ("with a picture header of 40x20", f"#tile={encoded(wide)}", "40x20"),
    ]


def check_malformed(run, tab, tile, palette):
    """Each malformed fragment, put into the address of a page that runs (and the first by
    opening the page): refused with a line naming why, the store and the screen unchanged."""
    names, screen = tab.file_names(), tab.screen()
    for index, (what, fragment, reason) in enumerate(malformed_links(tile, palette)):
        if index == 0:
            open_anew(tab, tab.url.split("#")[0] + fragment)
            screen = tab.screen()
        else:
            tab.evaluate(f"location.hash = {fragment!r}, true")
            time.sleep(0.1)
            tab.wait_resting()
        tab.stored()
        notice = tab.evaluate(NOTICE)
        run.check("not taken in" in notice and reason in notice and
                  tab.file_names() == names and tab.screen() == screen,
                  f"a link {what} is refused, nothing changed (\"{notice}\")")


CHECKS = [check_share]
