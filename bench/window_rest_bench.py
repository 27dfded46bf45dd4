#!/usr/bin/env python3
"""The window's processor use at rest, under Xvfb at 1280x1024 (the window opens at
960x720): the editor left alone after a few keys, with no range and with colours cycling at
1, 10, 25 and 50 steps a second, on a blank tile (colours 4-9, the screen's frame among
them) and on a tile of a cycling colour, with the tessellation view and without, and three
ranges at once. For each case it prints the share of one processor the editor used over
SECONDS, REPEAT times, from the scheduler's figures in /proc/PID/task/*/schedstat, beside
the bound of 2 %, and the X server's share over the same time. The renderer is the one the
editor chooses unless --renderer names one of SDL's (software, opengl, opengles2). Figures
vary with the machine's load: the load average is printed before and after.

usage: window_rest_bench.py --editor BINARY [--seconds S] [--repeat N] [--renderer NAME]
                            [--only TEXT] [--shots DIR]
"""
import argparse
import os
import re
import shutil
import subprocess
import tempfile
import time

BOUND_PERCENT = 2.0

# Colours 4 to 9 marked (palette cursor one right and one down), on a blank tile or on one
# replaced by colour 4; F8 steps the new range's rate from 10 through 20, 25, 50, 1, 2, 4, 5.
RANGE = "mmmm<Right><Down><F7>"
FULL_TILE = "mmmmer<Space>c<Right><Down><F7>"
RATE_AFTER_F8S = [10, 20, 25, 50, 1, 2, 4, 5]


def at_rate(rate):
    return "<F8>" * RATE_AFTER_F8S.index(rate)


# Two more ranges beside 4-9 at 50 steps a second: 20-30 at 50 and 40-47 at 25.
SEVERAL = (FULL_TILE + at_rate(50) + "m" * 16 + "<Right><Right>" + "<Down>" * 5 + "<F7>" +
           at_rate(50) + "m" * 20 + "<Right><Right><Down><F7>" + at_rate(25))
VIEW = ["alt+t"]

CASES = [("no range", "", []), ("no range, tessellation view", "", VIEW)]
for each in (1, 10, 25, 50):
    CASES += [(f"4-9 at {each}/s", RANGE + at_rate(each), []),
              (f"tile of 4, 4-9 at {each}/s", FULL_TILE + at_rate(each), []),
              (f"tile of 4, 4-9 at {each}/s, tessellation view", FULL_TILE + at_rate(each),
               VIEW)]
# Colours 200 and 201, which only their swatches and the current colour's show.
CASES += [("200-201 at 50/s", "n" * 56 + "<Left>" * 7 + "<Down><F7>" + at_rate(50), []),
          ("three ranges at 50, 50, 25/s", SEVERAL, []),
          ("three ranges, tessellation view", SEVERAL, VIEW)]

X_NAMES = {"Space": "space"}


def x_keys(script):
    """The key script's keys as xdotool names."""
    return [X_NAMES.get(name, name) if name else ("space" if char == " " else char)
            for name, char in re.findall(r"<([^>]+)>|(.)", script)]


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=30).stdout


def processor_nanoseconds(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
            total += int(stat.read().split()[0])
    return total


def load():
    with open("/proc/loadavg") as average:
        return " ".join(average.read().split()[:3])


def measure(options, keys, host_keys, shot):
    """The editor's and the X server's shares of a processor, REPEAT times."""
    folder = tempfile.mkdtemp(prefix="tesselcraft-rest-")
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=[write],
                              stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as number:
        display = ":" + number.readline().strip()
    environment = dict(os.environ, DISPLAY=display, XDG_STATE_HOME=folder)
    if options.renderer:
        environment["SDL_RENDER_DRIVER"] = options.renderer
    editor = subprocess.Popen([options.editor], env=environment, cwd=folder,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = ""
        for _ in range(300):
            window = xdotool(display, "search", "--onlyvisible", "--name",
                             "^20x20 Tesselcraft$").strip()
            if window:
                break
            time.sleep(0.05)
        window = window.split()[0]
        xdotool(display, "windowfocus", "--sync", window)
        time.sleep(1)
        names = x_keys(keys) + host_keys
        if names:
            xdotool(display, "key", "--delay", "20", *names)
        time.sleep(1)
        shares = []
        for _ in range(options.repeat):
            began = time.monotonic()
            before = processor_nanoseconds(editor.pid), processor_nanoseconds(server.pid)
            time.sleep(options.seconds)
            after = processor_nanoseconds(editor.pid), processor_nanoseconds(server.pid)
            elapsed = (time.monotonic() - began) * 1e9
            shares.append([100 * (a - b) / elapsed for a, b in zip(after, before)])
        if shot:
            with open(shot, "wb") as capture:
                subprocess.run(["xwd", "-silent", "-id", window], env=environment,
                               stdout=capture, timeout=30)
        return shares
    finally:
        editor.kill()
        editor.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--editor", required=True)
    parser.add_argument("--seconds", type=float, default=8)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--renderer", default="")
    parser.add_argument("--only", default="", help="the cases whose names hold this text")
    parser.add_argument("--shots", default="", help="a folder for an XWD capture of each case")
    options = parser.parse_args()
    options.editor = os.path.abspath(options.editor)
    print(f"load average {load()}; {options.seconds:g} s each, renderer "
          f"{options.renderer or 'as the editor chooses'}; bound {BOUND_PERCENT:g} %")
    for name, keys, host_keys in CASES:
        if options.only not in name:
            continue
        shot = os.path.join(options.shots, re.sub(r"\W+", "-", name) + ".xwd") \
            if options.shots else ""
        shares = measure(options, keys, host_keys, shot)
        editor = ", ".join(f"{share[0]:.2f} %" for share in shares)
        server = ", ".join(f"{share[1]:.2f}" for share in shares)
        print(f"{name:46} {editor}   (X server {server} %)", flush=True)
    print(f"load average {load()}")


if __name__ == "__main__":
    main()
