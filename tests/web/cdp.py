"""A small driver for headless Chromium over the DevTools protocol.

Chromium started with --remote-debugging-pipe reads commands from its file descriptor 3
and writes replies and events to descriptor 4, each a JSON text ended by a NUL byte.
"""
import json
import os
import select
import shutil
import subprocess
import time


class ProtocolError(Exception):
    pass


class Browser:
    """Chromium with its profile in the folder given and the environment given (where its
    HOME, caches and temporary files are)."""

    def __init__(self, chromium, profile, env=None):
        self.profile = profile
        os.makedirs(profile, exist_ok=True)
        to_browser_read, self._to_browser = os.pipe()
        self._from_browser, from_browser_write = os.pipe()
        args = [chromium, "--headless", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--no-default-browser-check", "--mute-audio",
                "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                "--window-size=1280,800", "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")

        def put_pipes_on_3_and_4():
            # Through fresh numbers first, since either end may itself be 3 or 4.
            commands, replies = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(commands, 3)
            os.dup2(replies, 4)

        # Descriptors 3 and 4 stay open in the browser, whatever they are in this process.
        keep = {3, 4, to_browser_read, from_browser_write}
        self.process = subprocess.Popen(args, pass_fds=sorted(keep), env=env,
                                        preexec_fn=put_pipes_on_3_and_4,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self._next_id = 0
        self._buffer = b""
        self.events = []
        self.requested_urls = []  # every URL a page of this browser asked for

    def _read_message(self, timeout):
        deadline = time.monotonic() + timeout
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no message from the browser")
            ready, _, _ = select.select([self._from_browser], [], [], left)
            if ready:
                chunk = os.read(self._from_browser, 1 << 20)
                if not chunk:
                    raise ProtocolError("the browser closed its pipe")
                self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        message = json.loads(message)
        if message.get("method") == "Network.requestWillBeSent":
            self.requested_urls.append(message["params"]["request"]["url"])
        return message

    def send(self, method, params=None, session=None, timeout=30):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message(timeout)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise ProtocolError(f"{method}: {reply['error'].get('message')}")
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def wait_event(self, method, timeout=30, session=None, match=lambda params: True):
        deadline = time.monotonic() + timeout
        while True:
            for i, event in enumerate(self.events):
                if event["method"] == method and (session is None or
                                                  event.get("sessionId") == session) \
                        and match(event.get("params", {})):
                    del self.events[i]
                    return event.get("params", {})
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no " + method)
            message = self._read_message(left)
            if "method" in message:
                self.events.append(message)

    def close(self):
        try:
            self.send("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One tab, attached through a flat session."""

    def __init__(self, browser, target_id=None):
        self.browser = browser
        self.target = target_id or browser.send("Target.createTarget",
                                                {"url": "about:blank"})["targetId"]
        self.session = browser.send("Target.attachToTarget",
                                    {"targetId": self.target, "flatten": True})["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Network.enable")
        # Headless tabs have no window focus of their own; the page acts as if it had it.
        self.send("Emulation.setFocusEmulationEnabled", {"enabled": True})

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def evaluate(self, expression, await_promise=False, timeout=30):
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                "awaitPromise": await_promise}, timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise ProtocolError(f"{expression[:60]}...: {text}")
        return result["result"].get("value")

    def navigate(self, url):
        self.browser.events.clear()
        self.send("Page.navigate", {"url": url})
        self.browser.wait_event("Page.loadEventFired", session=self.session)

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
