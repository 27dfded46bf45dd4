"""The page's store under faults, in every engine: files brought in with the browser's
storage nearly full or under names the editor cannot type, a share link refused for room,
folder names that are no plain name, the store deleted from another tab or its connection
closed without a word, strict durability asked of every write, and a reload of the
working tab beside a waiting one.

A nearly full store is made as in Chromium's full-store check, by the browser's estimate of
its room; here it is put in after the page has loaded, and the page asked to store, which
estimates the room anew."""
import base64
import json
import os
import shutil

from harness import same_screen, wait_until
from page_checks import DATABASE, READ_STORE, STORE_STATE, TILE, call, check_room_counted

NOTICE = "document.getElementById('files-notice').textContent"
OPEN_STREAMS = "Module.FS.streams.filter(Boolean).length"
PALETTE = [(5 * i + 1) % 64 for i in range(768)]

# The room the browser's estimate leaves, then a store, after which the page knows it.
SET_ROOM = """(async (room) => {
  Object.defineProperty(navigator, 'storage', {configurable: true, value: {
    estimate: async () => ({quota: 1e9, usage: 1e9 - room}),
    persisted: async () => false, persist: async () => false}});
  await tesselcraft.storeAgain();
  return true;
})"""

# Files dropped onto the page, each [name, bytes]; what the panel then says, once stored.
DROP = """(async (files) => {
  const notice = document.getElementById('files-notice');
  notice.textContent = '';
  const transfer = new DataTransfer();
  for (const [name, bytes] of files)
    transfer.items.add(new File([new Uint8Array(bytes)], name));
  document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,
                                                cancelable: true}));
  while (!notice.textContent)
    await new Promise((done) => setTimeout(done, 10));
  await tesselcraft.stored();
  return notice.textContent;
})"""

# What the panel's download link of a file gives.
LINK_BYTES = """(async (name) => {
  const link = [...document.querySelectorAll('#file-list a')].find((a) => a.dataset.name === name);
  return link ? Array.from(new Uint8Array(await (await fetch(link.href)).arrayBuffer())) : null;
})"""


def held(tab, name):
    """The bytes of a file in the page's folders, or None."""
    return tab.evaluate(f"Module.FS.analyzePath('/files/' + {json.dumps(name)}).exists ?"
                        f" Array.from(Module.FS.readFile('/files/' + {json.dumps(name)})) : null")


def stored_bytes(tab, key):
    """The bytes of a file in the page's database, or None."""
    entries = dict(tab.evaluate(call(READ_STORE, DATABASE, "entries", True)) or [])
    return entries[key].get("contents") if key in entries else None


def set_room(tab, room):
    tab.evaluate(call(SET_ROOM, room))


BRICK = "e mmm<Right> <Down> esbrick<Enter>"
PLENTY = 10 ** 8
FULL = "the browser's storage is full"
# Files dropped onto the page, the room the browser leaves: refused with the reason, the
# store as it was (brick as saved, nothing new, no file stream left open), or taken in. A
# file over one of the same size needs no room.
BRING_IN_CASES = [
    ("a larger file over brick, the room short", "brick", 768, 200, FULL),
    ("a file under a new name, the room short", "new.tile", 404, 200, FULL),
    ("a name with * and ?", "a*b?.tile", 404, PLENTY, '"*" or "?"'),
    ("a name beyond ASCII", "caf\u00e9.tile", 404, PLENTY, "beyond ASCII"),
    ("a file of brick's size over it, no room left", "brick", 404, 0, None),
]


def check_bringing_in(run):
    server = run.server(headers=False)  # the policy of make serve keeps fetch() from blob:
    tab = run.open(server.url("/"))
    try:
        tab.type(BRICK)
        tab.stored()
        for what, name, size, room, reason in BRING_IN_CASES:
            set_room(tab, room)
            names, brick, streams = tab.file_names(), held(tab, "brick"), \
                tab.evaluate(OPEN_STREAMS)
            contents = [(7 * i + size) % 64 for i in range(size)]
            said = tab.evaluate(call(DROP, [[name, contents]]))
            state = [tab.file_names(), held(tab, "brick"), held(tab, name),
                     stored_bytes(tab, "/files/" + name),
                     tab.evaluate(OPEN_STREAMS)]
            if reason:
                kept = [names, brick, brick if name == "brick" else None,
                        brick if name == "brick" else None, streams]
                run.check(said.startswith(f"Not brought in: {name} (") and reason in said and
                          state == kept,
                          f"{what}: refused, saying why (\"{said}\"), the store as it was, no "
                          f"file stream left open ({state[0]}, brick {len(state[1] or [])} "
                          f"bytes, {state[4]} streams for {streams})")
            else:
                shown = tab.evaluate(call(LINK_BYTES, name))
                run.check(said == f"Brought in {name}." and state[2] == contents and
                          state[3] == contents and shown == contents,
                          f"{what}: taken in, in the store and behind the panel's link "
                          f"(\"{said}\")")
        check_room_counted(run, tab, "files brought in and refused")
        # The file taken in over another, deleted: gone, the one it replaced with it.
        tab.evaluate("document.querySelector('#file-list button[data-name=\"brick\"]').click()"
                     " || true")
        tab.wait_for("!Module.FS.analyzePath('/files/brick').exists && "
                     "!document.querySelector('#file-list a[data-name=\"brick\"]')", timeout=5)
        tab.stored()
        run.check(stored_bytes(tab, "/files/brick") is None,
                  "a file taken in over another and then deleted is gone from the page and "
                  "the store")
        check_room_counted(run, tab, "a file deleted")
    finally:
        tab.close()
        run.stop_servers()


def encoded(data):
    return base64.urlsafe_b64encode(bytes(data)).decode().rstrip("=")


def check_link_refused(run):
    """A share link of a tile and a palette, with room for the tile alone: refused whole."""
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        set_room(tab, 1000)
        streams = tab.evaluate(OPEN_STREAMS)
        tab.evaluate(f"document.getElementById('files-notice').textContent = '',"
                     f" location.hash = '#tile={encoded(TILE)}&palette={encoded(PALETTE)}', true")
        said = tab.wait_for(NOTICE, timeout=10)
        tab.stored()
        entries = [key for key, _ in tab.evaluate(call(READ_STORE, DATABASE, "entries")) or []]
        left = [tab.file_names(), tab.evaluate("Module.FS.readdir('/files')"), entries,
                tab.evaluate(OPEN_STREAMS)]
        run.check(FULL in said and "Nothing was changed" in said and
                  left == [[], [".", ".."], [], streams],
                  f"a share link refused for room leaves no trace (\"{said}\", {left})")
    finally:
        tab.close()
        run.stop_servers()


# Names typed at "New folder": refused with the reason, or made.
FOLDER_CASES = [
    ("../state/x.recovery", 'no "/"'),
    ("walls/inner", 'no "/"'),
    ("..", 'not "." or ".."'),
    ("a*b", '"*" or "?"'),
    ("walls", None),
]


def check_folder_names(run):
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        for name, reason in FOLDER_CASES:
            said = tab.evaluate(f"(() => {{ const form = document.getElementById('new-folder');"
                                f" form.elements.folder.value = {json.dumps(name)};"
                                f" form.querySelector('button').click();"
                                f" return document.getElementById('files-notice').textContent;"
                                f" }})()")
            tab.stored()
            entries = [key for key, _ in tab.evaluate(call(READ_STORE, DATABASE, "entries"))]
            if reason:
                run.check(said.startswith(f"No folder {name}/ is made:") and reason in said and
                          entries == [] and
                          not tab.evaluate("Module.FS.analyzePath('/state/x.recovery').exists"),
                          f"a folder named {name} is refused, saying why (\"{said}\"), nothing "
                          f"made ({entries})")
            else:
                run.check(said == f"Made the folder {name}/." and entries == ["/files/walls"],
                          f"a folder named {name} is made ({entries})")
        tab.load()
        same_screen(run.failures, "after the folders refused, the page reloaded starts as "
                    "always", tab, run.replay.screen(""))
    finally:
        tab.close()
        run.stop_servers()


CLEARED = "had been cleared"


def delete_from_another_tab(run, tab, server):
    other = tab.open_beside(server.url("/blank.html"))
    try:
        other.evaluate(f"new Promise((done, fail) => {{"
                       f" const request = indexedDB.deleteDatabase({json.dumps(DATABASE)});"
                       f" request.onsuccess = () => done(true);"
                       f" request.onerror = () => fail(request.error); }})")
    finally:
        other.close()


def check_store_deleted(run):
    cleared_store(run, "the store deleted from another tab", delete_from_another_tab)


def cleared_store(run, what, clear):
    """The store cleared underneath the page (clear(run, tab, server)) while the page holds
    files and unsaved work: the page opens it again, stores everything again and says so."""
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        tab.type(BRICK + " mmm ")  # and unsaved work, kept in the recovery file
        tab.stored()
        before = sorted(key for key, _ in tab.evaluate(call(READ_STORE, DATABASE, "entries")))
        clear(run, tab, server)
        wait_until(lambda: CLEARED in tab.evaluate(NOTICE), timeout=10)
        tab.stored()
        said, state = tab.evaluate(NOTICE), tab.evaluate(STORE_STATE)
        after = sorted(key for key, _ in
                       tab.evaluate(call(READ_STORE, DATABASE, "entries")) or [])
        run.check(state == "Kept in this browser." and after == before and
                  any(key.startswith("/state/") for key in after),
                  f"{what}: the page says so (\"{said}\"), stores every file and the unsaved "
                  f"work again ({after} for {before}), \"{state}\"")
        tab.type(" esafter<Enter>")
        tab.stored()
        state = tab.evaluate(STORE_STATE)
        tab.load()
        names = tab.file_names()
        run.check(state == "Kept in this browser." and names == ["after", "brick"],
                  f"{what}: the next save lands, both files there after a reload ({names}, "
                  f"\"{state}\")")
    finally:
        tab.close()
        run.stop_servers()


# The page's connection closed the next time it writes, as a browser may close it without
# an event: the page hears of it only from the write that fails.
CLOSE_SILENTLY = """(() => {
  const transaction = IDBDatabase.prototype.transaction;
  let closed = false;
  IDBDatabase.prototype.transaction = function (stores, mode) {
    if (mode === 'readwrite' && !closed) {
      closed = true;
      this.close();
    }
    return transaction.apply(this, arguments);
  };
  return true;
})()"""


def check_connection_closed_silently(run):
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        tab.type(BRICK)
        tab.stored()
        tab.evaluate(CLOSE_SILENTLY)
        tab.type(" esnext<Enter>")
        tab.stored()
        state = tab.evaluate(STORE_STATE)
        if run.check(state == "Kept in this browser.", f"the connection closed without a "
                     f"word: the page opens the database again and stores (\"{state}\")"):
            tab.load()
            names = tab.file_names()
            run.check(names == ["brick", "next"], f"and the save is there after a reload "
                      f"({names})")
    finally:
        tab.close()
        run.stop_servers()


# Every transaction the page asks for from now on: its mode, the durability asked, and the
# durability the engine gives (undefined where it knows no such option).
WATCH_TRANSACTIONS = """(() => {
  window.transactionsAsked = [];
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, options) {
    const made = transaction.apply(this, arguments);
    transactionsAsked.push([mode || 'readonly', options ? options.durability : null,
                            made.durability === undefined ? 'unknown' : made.durability]);
    return made;
  };
  return true;
})()"""


def check_strict_durability(run):
    """Each write of the store asks for strict durability, so that "Kept in this browser."
    means kept on the disk; an engine that does not know the option stores all the same."""
    server = run.server()
    tab = run.open(server.url("/"))
    try:
        tab.evaluate(WATCH_TRANSACTIONS)
        tab.type("e mmm<Right> <Down> est1<Enter>")
        tab.stored()
        tab.evaluate(call(DROP, [["in.tile", TILE]]))
        asked = tab.evaluate("transactionsAsked")
        writes = [entry for entry in asked if entry[0] == "readwrite"]
        tab.load()
        run.check(writes and all(entry[1] == "strict" for entry in writes) and
                  all(entry[2] in ("strict", "unknown") for entry in writes) and
                  tab.file_names() == ["in.tile", "t1"],
                  f"every write of the store asks for strict durability and lands ({writes})")
    finally:
        tab.close()
        run.stop_servers()


WORK = "e mmm<Right> <Down> <Right>nn "
RUNNING = "[tesselcraft.running(), document.getElementById('loading').textContent]"


def check_reload_keeps_editor(run):
    """The working tab reloaded beside a waiting one: it keeps the editor and offers its own
    unsaved work back; the waiting tab goes on waiting, and starts once the first is closed."""
    desktop = run.folder("reload")
    left = os.path.join(desktop, "left")
    run.replay.run(WORK, desktop, state=left)
    state = os.path.join(desktop, "state")
    shutil.copytree(left, state)
    restore = run.replay.run("", desktop, state=state)
    server = run.server()
    first = run.open(server.url("/"))
    second = None
    try:
        first.type(WORK)
        first.stored()
        second = first.open_beside(server.url("/"))
        second.wait_for("document.getElementById('loading').textContent.includes('another tab')")
        first.reload()
        wait_until(lambda: first.evaluate("window.tesselcraft && tesselcraft.resting()"),
                   timeout=30)
        shown = [first.evaluate(RUNNING), second.evaluate(RUNNING)]
        run.check(shown[0][0] and not shown[1][0] and "another tab" in shown[1][1],
                  f"the working tab reloaded beside a waiting one keeps the editor, the other "
                  f"goes on waiting ({shown})")
        same_screen(run.failures, "and the reloaded tab asks to restore its own unsaved work",
                    first, restore)
        first.close()
        first = None
        second.wait_resting(30)
        run.check(second.evaluate("tesselcraft.running()"),
                  "once the working tab is closed the waiting one starts")
    finally:
        for tab in (first, second):
            if tab:
                tab.close()
        run.stop_servers()


CHECKS = [check_bringing_in, check_link_refused, check_folder_names, check_store_deleted,
          check_connection_closed_silently, check_strict_durability, check_reload_keeps_editor]
