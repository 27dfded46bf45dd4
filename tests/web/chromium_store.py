"""The page's store under faults only the DevTools protocol makes, in Chromium: the site's
data cleared underneath the page, and a share link refused for room at every load of it
(the browser's estimate of its room put in before the page's own scripts)."""
from page_checks import DATABASE, READ_STORE, TILE, call
from store_checks import NOTICE, PALETTE, cleared_store, encoded


def clear_site_data(run, tab, server):
    tab.page.send("Storage.clearDataForOrigin", {"origin": server.origin,
                                                 "storageTypes": "indexeddb"})


def check_site_data_cleared(run):
    cleared_store(run, "the site's data cleared", clear_site_data)


def check_link_refused_at_each_load(run):
    """A share link of a tile and a palette with room for the tile alone, opened and then
    reloaded twice: refused each time, nothing added at any load."""
    server = run.server()
    tab = run.engine.open("about:blank")
    try:
        tab.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "navigator.storage.estimate = async () => ({quota: 100000, usage: 99000});")})
        tab.navigate(server.url("/") + f"#tile={encoded(TILE)}&palette={encoded(PALETTE)}")
        said = []
        for load in range(3):
            if load:
                tab.reload()
            tab.wait_resting()
            tab.stored()
            said.append(tab.evaluate(NOTICE))
        entries = [key for key, _ in tab.evaluate(call(READ_STORE, DATABASE, "entries")) or []]
        left = [tab.file_names(), entries]
        run.check(all("storage is full" in text for text in said) and left == [[], []],
                  f"a share link refused for room, reloaded twice, adds nothing at any load "
                  f"({said[-1]}, {left})")
    finally:
        tab.close()
        run.stop_servers()


CHECKS = [check_site_data_cleared, check_link_refused_at_each_load]
