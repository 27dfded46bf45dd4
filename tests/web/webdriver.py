"""The W3C WebDriver commands the browser test uses, over either of two transports:
Firefox's Marionette (length-prefixed JSON over TCP, spoken to the browser itself) and
WebDriver over HTTP (WebKitWebDriver for WebKitGTK). Python's standard library only.
"""
import json
import socket
import time
import urllib.error
import urllib.request


class WebDriverError(Exception):
    pass


# Command: (Marionette name, HTTP method, HTTP path below /session/ID).
COMMANDS = {
    "navigate": ("WebDriver:Navigate", "POST", "/url"),
    "refresh": ("WebDriver:Refresh", "POST", "/refresh"),
    "execute": ("WebDriver:ExecuteScript", "POST", "/execute/sync"),
    "actions": ("WebDriver:PerformActions", "POST", "/actions"),
    "release actions": ("WebDriver:ReleaseActions", "DELETE", "/actions"),
    "screenshot": ("WebDriver:TakeScreenshot", "GET", "/screenshot"),
    "window rect": ("WebDriver:SetWindowRect", "POST", "/window/rect"),
    "new window": ("WebDriver:NewWindow", "POST", "/window/new"),
    "switch window": ("WebDriver:SwitchToWindow", "POST", "/window"),
    "close window": ("WebDriver:CloseWindow", "DELETE", "/window"),
    "window handle": ("WebDriver:GetWindowHandle", "GET", "/window"),
    "timeouts": ("WebDriver:SetTimeouts", "POST", "/timeouts"),
}


class Marionette:
    """Firefox's own remote protocol: each message is its length, a colon and a JSON text;
    a command is [0, id, name, parameters], its reply [1, id, error, result]."""

    def __init__(self, port, timeout=60):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.buffer = b""
        self.next_id = 0
        hello = self._receive()
        if hello.get("applicationType") != "gecko":
            raise WebDriverError(f"not Marionette: {hello}")

    def _receive(self):
        while b":" not in self.buffer:
            self._read()
        length, rest = self.buffer.split(b":", 1)
        length = int(length)
        self.buffer = rest
        while len(self.buffer) < length:
            self._read()
        message, self.buffer = self.buffer[:length], self.buffer[length:]
        return json.loads(message)

    def _read(self):
        chunk = self.socket.recv(1 << 20)
        if not chunk:
            raise WebDriverError("Firefox closed the connection")
        self.buffer += chunk

    def call(self, name, params=None, timeout=60):
        self.next_id += 1
        data = json.dumps([0, self.next_id, name, params or {}]).encode()
        self.socket.settimeout(timeout)
        self.socket.sendall(str(len(data)).encode() + b":" + data)
        while True:
            message = self._receive()
            if message[0] == 1 and message[1] == self.next_id:
                error, result = message[2], message[3]
                if error:
                    raise WebDriverError(f"{name}: {error.get('error')}: {error.get('message')}")
                return result

    def start_session(self, capabilities):
        return self.call("WebDriver:NewSession", {"capabilities": {"alwaysMatch": capabilities}})

    def command(self, command, params=None, timeout=60):
        result = self.call(COMMANDS[command][0], params, timeout)
        return result.get("value") if isinstance(result, dict) and "value" in result else result

    def quit(self):
        try:
            self.call("Marionette:Quit", {"flags": ["eForceQuit"]}, timeout=10)
        except (WebDriverError, OSError):
            pass
        self.socket.close()


class HttpWebDriver:
    """A WebDriver server over HTTP, as WebKitWebDriver is."""

    def __init__(self, port):
        self.base = f"http://127.0.0.1:{port}"
        self.session = None

    def _request(self, method, path, body=None, timeout=60):
        data = None if body is None and method != "POST" else json.dumps(body or {}).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=timeout) as response:
                return json.loads(response.read() or b"{}").get("value")
        except urllib.error.HTTPError as error:
            value = json.loads(error.read() or b"{}").get("value", {})
            raise WebDriverError(f"{path}: {value.get('error')}: {value.get('message')}") from None

    def wait_until_up(self, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            try:
                if self._request("GET", "/status", timeout=2).get("ready", True):
                    return
            except (OSError, WebDriverError):
                if time.monotonic() > deadline:
                    raise
            time.sleep(0.05)

    def start_session(self, capabilities):
        value = self._request("POST", "/session",
                              {"capabilities": {"alwaysMatch": capabilities}}, timeout=120)
        self.session = value["sessionId"]
        return value

    def command(self, command, params=None, timeout=60):
        _, method, path = COMMANDS[command]
        return self._request(method, f"/session/{self.session}{path}", params, timeout)

    def quit(self):
        if self.session:
            try:
                self._request("DELETE", f"/session/{self.session}", timeout=20)
            except (OSError, WebDriverError):
                pass
            self.session = None
