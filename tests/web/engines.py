"""The three browser engines the page is tested in, each behind the same few operations on a
tab: go to an address, evaluate an expression, press keys, click, take a screenshot, size
the viewport. Chromium is driven through the DevTools protocol over a pipe, Firefox through
Marionette, WebKitGTK through WebKitWebDriver under an Xvfb display of its own.

Every engine runs with HOME, the XDG folders and TMPDIR inside the test's one temporary
folder, so that nothing of theirs lands in the real home or in /tmp.
"""
import base64
import glob
import os
import shutil
import socket
import subprocess
import time

import cdp
import key_events
import webdriver

# The screen as the page holds it for drawing, the centre of each screen pixel: 320x200 RGB.
READ_SCREEN = """(() => {
  const held = tesselcraft.held('screen');
  const out = new Uint8Array(320 * 200 * 3);
  for (let i = 0; i < 320 * 200; ++i)
    out.set(held.subarray(4 * i, 4 * i + 3), 3 * i);
  let text = '';
  for (let i = 0; i < out.length; i += 8192)
    text += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
  return btoa(text);
})()"""


def isolated_environment(root):
    """The environment for browsers, drivers and displays: every folder they write into is
    inside root."""
    env = dict(os.environ)
    for name, folder in [("HOME", "home"), ("XDG_CONFIG_HOME", "home/.config"),
                         ("XDG_CACHE_HOME", "home/.cache"), ("XDG_DATA_HOME", "home/.local/share"),
                         ("XDG_STATE_HOME", "home/.local/state"), ("XDG_RUNTIME_DIR", "runtime"),
                         ("TMPDIR", "tmp")]:
        path = os.path.join(root, folder)
        os.makedirs(path, mode=0o700, exist_ok=True)
        env[name] = path
    # No desktop session to talk to.
    env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
    env["NO_AT_BRIDGE"] = "1"
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Tab:
    """One tab of the page. The engines give navigate, reload, evaluate, press, click,
    screenshot, set_viewport and close; the rest is the same everywhere."""

    def wait_for(self, expression, timeout=20, interval=0.02):
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise TimeoutError("the page never had " + expression[:80])
            time.sleep(interval)

    def wait_resting(self, timeout=20):
        self.wait_for("window.tesselcraft && tesselcraft.resting()", timeout=timeout)

    def load(self, url=None, timeout=20):
        """To the page (again): once the store has settled, since a page still storing asks
        before it is left."""
        self.evaluate("window.tesselcraft ? tesselcraft.stored().then(() => true) : true")
        self.navigate(url or self.url)
        self.wait_resting(timeout)

    def type(self, script):
        self.keys(script)
        self.wait_resting()

    def screen(self):
        return base64.b64decode(self.evaluate(READ_SCREEN))

    def stored(self):
        self.evaluate("tesselcraft.stored().then(() => true)")

    def file_names(self):
        return self.evaluate(
            "[...document.querySelectorAll('#file-list a')].map((a) => a.dataset.name)")

    def viewport(self):
        """[width, height, device pixels a CSS pixel] of the page as it is now."""
        return self.evaluate("[innerWidth, innerHeight, devicePixelRatio]")

    def next_frame(self):
        self.evaluate("new Promise((done) => requestAnimationFrame(() => "
                      "requestAnimationFrame(() => done(true))))")


class ChromiumTab(Tab):
    def __init__(self, engine, context, url):
        """A tab in the browser context given, or in the browser's own with None."""
        self.engine, self.context, self.url = engine, context, url
        target = engine.browser.send("Target.createTarget", dict(
            {"url": "about:blank"}, **({"browserContextId": context} if context else {})))
        self.page = cdp.Page(engine.browser, target_id=target["targetId"])
        self.navigate(url)

    def navigate(self, url, timeout=30):
        self.url = url
        self.engine.browser.events.clear()
        self.page.send("Page.navigate", {"url": url})
        self.engine.browser.wait_event("Page.loadEventFired", session=self.page.session,
                                       timeout=timeout)

    def reload(self, timeout=30):
        """The browser's own reload of the page."""
        self.engine.browser.events.clear()
        self.page.send("Page.reload")
        self.engine.browser.wait_event("Page.loadEventFired", session=self.page.session,
                                       timeout=timeout)

    def evaluate(self, expression, timeout=30):
        return self.page.evaluate(expression, await_promise=True, timeout=timeout)

    def keys(self, script):
        for event in key_events.events_for_script(script):
            self._press(event)

    def chord(self, modifiers, name):
        self._press(key_events.chord_event(modifiers, name))

    def _press(self, event):
        down = dict(event, type="keyDown" if "text" in event else "rawKeyDown")
        self.page.send("Input.dispatchKeyEvent", down)
        up = {k: v for k, v in event.items() if k not in ("text", "unmodifiedText")}
        self.page.send("Input.dispatchKeyEvent", dict(up, type="keyUp"))

    def click(self, x, y):
        for kind in ["mouseMoved", "mousePressed", "mouseReleased"]:
            self.page.send("Input.dispatchMouseEvent",
                           {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})

    def screenshot(self):
        return base64.b64decode(self.page.send("Page.captureScreenshot")["data"])

    def set_viewport(self, width, height, ratio=1):
        """The page width x height CSS pixels, ratio device pixels a CSS pixel (a phone's,
        above 1); the viewport it got."""
        self.page.send("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": ratio, "mobile": ratio > 1})
        self.next_frame()
        return self.viewport()

    def open_beside(self, url):
        return ChromiumTab(self.engine, self.context, url)

    def close(self):
        self.page.close()


class ChromiumEngine:
    name = "chromium"
    # What the DevTools protocol lets the Chromium run check beyond the others.
    devtools = True

    @staticmethod
    def find():
        for name in ("chromium", "chromium-browser", "google-chrome"):
            if shutil.which(name):
                return shutil.which(name)
        return None

    def __init__(self, root, env):
        self.browser = cdp.Browser(self.find(), os.path.join(root, "chromium-profile"), env)
        self.contexts = []

    def open(self, url):
        """A tab in a browser context of its own: its storage starts empty."""
        context = self.browser.send("Target.createBrowserContext")["browserContextId"]
        self.contexts.append(context)
        return ChromiumTab(self, context, url)

    def started_at_ratio(self, ratio):
        return None  # its tabs take any ratio

    def close(self):
        self.browser.close()


class WebDriverTab(Tab):
    def __init__(self, engine, url):
        self.engine, self.url = engine, url
        engine.opening()
        self.handle = engine.driver.command("new window",
                                            {"type": engine.new_window_type})["handle"]
        engine.opened(self.handle)
        self.navigate(url)

    def _command(self, command, params=None, timeout=60):
        self.engine.switch_to(self.handle)
        return self.engine.driver.command(command, params, timeout)

    def navigate(self, url, timeout=30):
        self.url = url
        self._command("navigate", {"url": url}, timeout=timeout + 10)

    def reload(self, timeout=30):
        """The browser's own reload of the page."""
        self._command("refresh", timeout=timeout + 10)

    def evaluate(self, expression, timeout=30):
        # A promise returned is waited for by the driver.
        return self._command("execute", {"script": f"return ({expression});", "args": []},
                             timeout=timeout + 10)

    def _perform(self, source):
        self._command("actions", {"actions": [source]})
        self._command("release actions")

    def keys(self, script):
        self._perform({"type": "key", "id": "keyboard",
                       "actions": key_events.webdriver_actions(script)})

    def chord(self, modifiers, name):
        self._perform({"type": "key", "id": "keyboard",
                       "actions": key_events.chord_actions(modifiers, name)})

    def click(self, x, y):
        self._perform({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [{"type": "pointerMove", "x": int(x), "y": int(y),
                                    "origin": "viewport", "duration": 0},
                                   {"type": "pointerDown", "button": 0},
                                   {"type": "pointerUp", "button": 0}]})

    def screenshot(self):
        return base64.b64decode(self._command("screenshot", {"full": False}))

    def set_viewport(self, width, height, ratio=1):
        """The window sized so that its viewport is width x height CSS pixels, at ratio
        device pixels a CSS pixel where the engine can be set to it; the viewport it got."""
        self.engine.set_ratio(ratio)
        for _ in range(3):
            inner = self.evaluate("[innerWidth, innerHeight, outerWidth, outerHeight]")
            if inner[:2] == [width, height]:
                break
            self._command("window rect", {"width": width + inner[2] - inner[0],
                                          "height": height + inner[3] - inner[1]})
            time.sleep(0.2)
        self.next_frame()
        return self.viewport()

    def open_beside(self, url):
        return WebDriverTab(self.engine, url)

    def close(self):
        self._command("close window")
        # New windows are opened from the current one, which must exist: the first, blank.
        self.engine.current = None
        self.engine.switch_to(self.engine.base)


class WebDriverEngine:
    devtools = False
    new_window_type = "tab"

    def switch_to(self, handle):
        if self.current != handle:
            self.driver.command("switch window", {"handle": handle})
            self.current = handle
            self.focus(handle)

    # What an engine does around opening a window and to give it the keyboard's focus.
    def opening(self):
        pass

    def opened(self, handle):
        pass

    def focus(self, handle):
        pass

    def set_ratio(self, ratio):
        """Device pixels a CSS pixel, where the engine can change it while it runs."""

    def started_at_ratio(self, ratio):
        """Another engine of the kind at ratio device pixels a CSS pixel, for an engine that
        takes its ratio only as it starts; None where set_ratio sets it."""
        return None

    def open(self, url):
        """A new tab; storage is the origin's, so each check serves the page from an origin
        of its own."""
        return WebDriverTab(self, url)


class FirefoxEngine(WebDriverEngine):
    name = "firefox"
    PREFERENCES = {
        "marionette.port": 0,  # any free port, written to MarionetteActivePort
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.aboutwelcome.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "datareporting.healthreport.uploadEnabled": False,
        "toolkit.telemetry.enabled": False,
        "app.update.disabledForTesting": True,
        "app.normandy.enabled": False,
        "extensions.update.enabled": False,
        "browser.safebrowsing.malware.enabled": False,
        "browser.safebrowsing.phishing.enabled": False,
        "network.captive-portal-service.enabled": False,
        "network.connectivity-service.enabled": False,
        "browser.newtabpage.enabled": False,
        "media.autoplay.default": 0,
    }

    @staticmethod
    def find():
        return shutil.which("firefox-esr") or shutil.which("firefox")

    def __init__(self, root, env):
        profile = os.path.join(root, "firefox-profile")
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for name, value in self.PREFERENCES.items():
                written = str(value).lower() if isinstance(value, bool) else str(value)
                prefs.write(f'user_pref("{name}", {written});\n')
        env = dict(env, MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH="2400", MOZ_HEADLESS_HEIGHT="1500")
        self.process = subprocess.Popen(
            [self.find(), "--marionette", "-remote-allow-system-access", "--headless",
             "--no-remote", "--profile", profile, "about:blank"], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, "MarionetteActivePort")
        deadline = time.monotonic() + 60
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("Firefox did not start Marionette")
            time.sleep(0.05)
        self.driver = webdriver.Marionette(int(open(port_file).read()))
        self.driver.start_session({"pageLoadStrategy": "normal",
                                   "unhandledPromptBehavior": "accept"})
        self.driver.command("timeouts", {"pageLoad": 30000, "script": 30000})
        self.current = self.base = self.driver.command("window handle")
        self.ratio = 1

    def set_ratio(self, ratio):
        """Through the preference a user sets for a screen's scale, in the browser's own
        context (what -remote-allow-system-access opens)."""
        if ratio == self.ratio:
            return
        self.driver.call("Marionette:SetContext", {"value": "chrome"})
        try:
            self.driver.call("WebDriver:ExecuteScript", {"script": (
                "Services.prefs.setCharPref('layout.css.devPixelsPerPx', arguments[0]);"), "args":
                [str(ratio)]})
        finally:
            self.driver.call("Marionette:SetContext", {"value": "content"})
        self.ratio = ratio

    def close(self):
        if getattr(self, "driver", None):
            self.driver.quit()
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class WebKitEngine(WebDriverEngine):
    name = "webkit"
    # A tab behind another is hidden, and a hidden page draws no frames: windows of their
    # own are all shown on the display.
    new_window_type = "window"

    @staticmethod
    def mini_browser():
        found = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))
        return found[-1] if found else None

    @classmethod
    def find(cls):
        return (shutil.which("WebKitWebDriver") and shutil.which("Xvfb") and
                shutil.which("xdotool") and cls.mini_browser())

    # The display has no window manager to give a window the focus (and a page without it
    # shows no focus ring): xdotool gives it, by the X window each tab opened.
    def _x_windows(self):
        found = subprocess.run(["xdotool", "search", "--class", "MiniBrowser"],
                               env=self.display_env, capture_output=True, text=True)
        return {int(window) for window in found.stdout.split()}

    def opening(self):
        self.windows_before = self._x_windows()

    def opened(self, handle):
        new = self._x_windows() - self.windows_before
        if new:
            self.x_windows[handle] = max(new)
        self.focus(handle)

    def focus(self, handle):
        if handle in self.x_windows:
            subprocess.run(["xdotool", "windowfocus", str(self.x_windows[handle])],
                           env=self.display_env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)

    def __init__(self, root, env, ratio=1):
        self.display = self.driver_process = self.driver = None
        self.root, self.env = root, env
        self.x_windows = {}
        # The display says its number on a pipe once it is ready.
        read_end, write_end = os.pipe()
        self.display = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"2400x{1500 * ratio}x24",
             "-nolisten", "tcp"], pass_fds=[write_end], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.close()
            raise RuntimeError("Xvfb did not start")
        # GTK's scale for the whole display, which WebKitGTK takes for the ratio.
        env = self.display_env = dict(env, DISPLAY=":" + number.decode().strip(),
                                      GDK_SCALE=str(ratio))
        port = free_port()
        self.driver_process = subprocess.Popen(["WebKitWebDriver", f"--port={port}"], env=env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL)
        self.driver = webdriver.HttpWebDriver(port)
        self.driver.wait_until_up()
        self.driver.start_session({"webkitgtk:browserOptions": {
            "binary": self.mini_browser(), "args": ["--automation"]}})
        self.driver.command("timeouts", {"pageLoad": 30000, "script": 30000})
        self.current = self.base = self.driver.command("window handle")

    def started_at_ratio(self, ratio):
        return WebKitEngine(self.root, self.env, ratio)

    def close(self):
        if self.driver:
            self.driver.quit()
        for process in (self.driver_process, self.display):
            if process:
                process.terminate()
                try:
                    process.wait(timeout=20)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


ENGINES = {"chromium": ChromiumEngine, "firefox": FirefoxEngine, "webkit": WebKitEngine}
