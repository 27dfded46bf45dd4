"""The page as an installable app, in Chromium: its manifest, the icons it names at their
sizes, kept by the service worker for offline use, and Chromium's own installability check
with no error; and the store asked to be kept, the files panel saying so when the browser
declines."""
import json

from engines import ChromiumTab

READ_MANIFEST = """(async () => {
  const address = document.querySelector('link[rel="manifest"]').href;
  const manifest = await (await fetch(address)).json();
  const icons = [];
  for (const icon of manifest.icons) {
    const response = await fetch(new URL(icon.src, address));
    const picture = await createImageBitmap(await response.blob());
    icons.push([icon.sizes, icon.type, response.headers.get('Content-Type'),
                picture.width + 'x' + picture.height]);
  }
  return {manifest, icons, address: new URL(address).pathname};
})()"""
KEPT = """(async () => {
  const names = (await caches.keys()).filter((name) => name.startsWith('tesselcraft / '));
  if (names.length !== 1) return null;
  const cache = await caches.open(names[0]);
  return (await cache.keys()).map((request) => new URL(request.url).pathname);
})()"""


def check_installable(run):
    failures = run.failures
    server = run.server()
    # Installing is offered in the browser's own profile, not in a context of its own (which
    # Chromium counts as incognito).
    tab = ChromiumTab(run.engine, None, server.url("/"))
    try:
        tab.wait_resting()
        tab.evaluate("navigator.serviceWorker.ready.then(() => true)")
        found = tab.evaluate(READ_MANIFEST)
        manifest = found["manifest"]
        wanted = {"name": "20x20 Tesselcraft", "short_name": "Tesselcraft", "start_url": "./",
                  "scope": "./", "display": "standalone"}
        failures.check(all(manifest.get(key) == value for key, value in wanted.items()) and
                       manifest.get("theme_color") and manifest.get("background_color"),
                       f"the page links its manifest: name, short name, standalone, start and "
                       f"scope its own folder, theme and background colours "
                       f"({ {key: manifest.get(key) for key in wanted} })")
        right = [icon for icon in found["icons"] if icon[0] == icon[3] and
                 icon[1] == icon[2] == "image/png"]
        sizes = [icon[0] for icon in found["icons"]]
        failures.check(right == found["icons"] and "256x256" in sizes and "16x16" in sizes,
                       f"each icon it names is a PNG of its size ({found['icons']})")
        errors = None
        for _ in range(20):  # the check waits for the worker and the icons
            errors = tab.page.send("Page.getInstallabilityErrors")["installabilityErrors"]
            if not errors:
                break
            tab.evaluate("new Promise((done) => setTimeout(() => done(true), 250))")
        failures.check(errors == [], f"Chromium's installability check finds no error ({errors})")
        kept = tab.evaluate(KEPT) or []
        icons = [icon["src"] for icon in manifest["icons"]]
        failures.check(found["address"] in kept and all("/" + icon in kept for icon in icons),
                       f"the service worker keeps the manifest and the icons ({kept})")
    finally:
        tab.close()
        run.stop_servers()


# How the browser answers the page's request to keep its store, and what the panel then says.
PERSIST_CASES = [("declines", "false", True), ("grants", "true", False)]
KEPT_LINE = "document.getElementById('store-kept').textContent"


def check_kept_store(run):
    for what, answer, warned in PERSIST_CASES:
        server = run.server()
        context = run.engine.browser.send("Target.createBrowserContext")["browserContextId"]
        tab = ChromiumTab(run.engine, context, "about:blank")
        try:
            tab.page.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
                "window.persistAsked = 0;"
                "StorageManager.prototype.persisted = async () => false;"
                "StorageManager.prototype.persist = async () => { ++window.persistAsked;"
                f" return {answer}; }};")})
            tab.navigate(server.url("/"))
            tab.wait_resting()
            before = tab.evaluate(f"[window.persistAsked, {KEPT_LINE}]")
            tab.type("esone<Enter>")
            tab.stored()
            tab.wait_for("window.persistAsked > 0", timeout=10)
            tab.next_frame()
            after = tab.evaluate(f"[window.persistAsked, {KEPT_LINE}]")
            said = after[1]
            run.check(before == [0, ""] and after[0] == 1 and
                      (("Download the ones you want to keep" in said) if warned else said == ""),
                      f"when the browser {what} to keep the store, asked once the store holds a "
                      f"file, the panel {'says so' if warned else 'says nothing'} "
                      f"({json.dumps(after)})")
        finally:
            tab.close()
            run.stop_servers()


CHECKS = [check_installable, check_kept_store]
