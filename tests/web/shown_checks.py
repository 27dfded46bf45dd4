"""What the page shows, checked in every engine: each screen pixel's own colour at its centre
in a screenshot, mapped through the canvas's own rectangle, at desktop window sizes and on a
phone, with WebGL and without; and the key pad's labels inside their buttons at every page
width of a phone."""
import json
import os

import png_pixels
from harness import (CANVAS_BOX, HEIGHT, WIDTH, build_site, centres_shown, differing_pixels,
                     tessellation_expected)

# Window sizes in CSS pixels, and device pixels a CSS pixel.
SHOWN_SIZES = [(1280, 960, 1), (1366, 768, 1), (1920, 1080, 1), (390, 844, 3)]
# Neighbouring pixels that differ as much as they can: a checker tile, one to one in the
# preview and in the tessellation view, beside the palette grid and its separators.
CHECKER = bytes([20, 0, 20, 0]) + bytes(15 if (x + y) % 2 else 4
                                        for y in range(20) for x in range(20))
CHECKER_KEYS = "elchecker<Enter>"
# A browser without WebGL, as some are: the page draws through a 2D canvas.
WITHOUT_WEBGL = """(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...options) {
    return /webgl/.test(kind) ? null : getContext.call(this, kind, ...options);
  };
})();
"""
# Where each canvas stands and what its drawing buffer is, in device pixels.
PLACEMENT = """((id) => { const canvas = document.getElementById(id);
  const r = canvas.getBoundingClientRect(), ratio = devicePixelRatio;
  return [r.left * ratio, r.top * ratio, r.width * ratio, r.height * ratio, canvas.width,
          canvas.height]; })"""
RENDERER = "(tesselcraft.renderer || (() => 'an unnamed way'))()"


def placed_on_device_pixels(placement):
    """The canvas's rectangle on whole device pixels, its drawing buffer as large."""
    left, top, width, height, buffer_width, buffer_height = placement
    whole = all(abs(v - round(v)) < 0.02 for v in (left, top, width, height))
    return whole and (round(width), round(height)) == (buffer_width, buffer_height)


def size_name(width, height, ratio):
    return f"{width}x{height}" + (f" at {ratio} device pixels a pixel" if ratio != 1 else "")


def shown_tab(run, engine, url):
    """A tab of the page in the engine given, showing the checker tile."""
    tab = engine.open(url)
    tab.wait_resting()
    tab.evaluate(f"Module.FS.writeFile('/files/checker', new Uint8Array({list(CHECKER)}))"
                 " || true")
    tab.type(CHECKER_KEYS)
    return tab


def check_one_size(run, tab, size, what, expected):
    """At one window size: every pixel of the screen, then of the screen and the
    tessellation view beside it, its own colour at its centre; each canvas placed on whole
    device pixels. Where a canvas has fewer device pixels than the picture has pixels (a
    window smaller than asked for), the count is only reported."""
    width, height, ratio = size
    got = tab.set_viewport(width, height, ratio)
    name = size_name(*got)
    if got != [width, height, ratio]:
        run.figure(f"{what}: the window cannot be set to {size_name(*size)}; checked at {name}")
    pictures = [("screen", "screen", WIDTH, HEIGHT, expected),
                ("tessellation view", "tessellation-canvas", 60, 60,
                 tessellation_expected(expected, "grid"))]
    for view_open in (False, True):
        if view_open:
            tab.chord(["Alt"], "t")
            tab.wait_resting()
            tab.next_frame()
        shot = png_pixels.decode(tab.screenshot())
        for picture, canvas, across, down, wanted in pictures[:1 + view_open]:
            picture += " beside the view" if view_open and canvas == "screen" else ""
            box = tab.evaluate(f"{CANVAS_BOX}('{canvas}')")
            wrong = len(differing_pixels(centres_shown(shot, box, got[2], across, down),
                                         wanted))
            placement = tab.evaluate(f"{PLACEMENT}('{canvas}')")
            run.figure(f"{what}, {name}, {picture}: {wrong} of {across * down} pixels another "
                       f"colour at their centre")
            large_enough = placement[4] >= across and placement[5] >= down
            run.check((wrong == 0 or not large_enough) and placed_on_device_pixels(placement),
                      f"{what}, at {name}, the {picture} shows every pixel's own colour at its "
                      f"centre ({wrong} of {across * down} differ"
                      f"{'' if large_enough else ', fewer device pixels than pixels'}), the "
                      f"canvas on whole device pixels with a buffer as large (left, top, width, "
                      f"height, buffer: {[round(v, 2) for v in placement]})")
    tab.chord(["Alt"], "t")
    tab.wait_resting()


def check_shown_at_sizes(run, site, what):
    folder = run.folder("exact")
    with open(os.path.join(folder, "checker"), "wb") as out:
        out.write(CHECKER)
    expected = run.replay.run(CHECKER_KEYS, folder)
    server = run.server({"/": site})
    tab = shown_tab(run, run.engine, server.url("/"))
    try:
        renderer = tab.evaluate(RENDERER)
        run.figure(f"{what}: the page draws with {renderer}")
        for size in SHOWN_SIZES:
            # An engine that takes its ratio only as it starts: another one, started so.
            scaled = size[2] != 1 and run.engine.started_at_ratio(size[2])
            if not scaled:
                check_one_size(run, tab, size, what, expected)
                continue
            try:
                scaled_tab = shown_tab(run, scaled, server.url("/"))
                check_one_size(run, scaled_tab, size, what, expected)
            finally:
                scaled.close()
    finally:
        tab.set_viewport(1366, 768)
        tab.close()
        run.stop_servers()
    return renderer


def check_exact_pixels(run):
    """Every screen pixel and every pixel of the tessellation view its own colour at its
    centre in a screenshot, at each window size, drawn with WebGL where the engine has it
    and without it (once, where it has none)."""
    if check_shown_at_sizes(run, run.site, "the page") == "2D canvas":
        run.figure("no WebGL in this engine: the page above drew as without it")
        return
    without = run.folder("site-without-webgl")
    build_site(run, without, WITHOUT_WEBGL)
    check_shown_at_sizes(run, without, "without WebGL")


# The page in a frame as wide as a phone's page, a blank page around it.
FRAMED = """((width) => new Promise((done) => {
  document.body.style.margin = '0';
  const frame = document.createElement('iframe');
  frame.style.cssText = `border: 0; display: block; width: ${width}px; height: 844px`;
  frame.src = '/';
  frame.onload = () => done(true);
  document.body.append(frame);
}))"""
IN_FRAME = "document.querySelector('iframe').contentWindow"
# Each button of the key pad: its name, the width inside its border, and each label's text
# and width as laid out, however much of it is cut off.
PAD_LABELS = f"""(() => {{
  const page = {IN_FRAME}, doc = page.document;
  const laidOut = (node) => {{ const range = doc.createRange(); range.selectNodeContents(node);
                              return range.getBoundingClientRect().width; }};
  return [...doc.querySelectorAll('#pad-keys button')].map((button) => {{
    const style = page.getComputedStyle(button);
    const inside = button.getBoundingClientRect().width - parseFloat(style.borderLeftWidth) -
                   parseFloat(style.borderRightWidth) - parseFloat(style.paddingLeft) -
                   parseFloat(style.paddingRight);
    return [button.getAttribute('aria-label'), inside,
            [...button.children].map((label) => [label.textContent, laidOut(label)])];
  }});
}})()"""
PAD_WIDTHS = range(320, 431, 10)


def check_key_pad_fits(run):
    """At every page width of a phone, from 320 to 430 CSS pixels, every label of the key
    pad (the key's face and what it does) fits inside its button. Served without the
    headers that keep the page out of frames."""
    server = run.server(headers=False)
    tab = run.engine.open(server.url("/blank.html"))
    try:
        tab.evaluate(f"{FRAMED}({PAD_WIDTHS[0]})")
        tab.wait_for(f"{IN_FRAME}.tesselcraft && {IN_FRAME}.tesselcraft.resting()")
        widest, overflowing, hidden = (0, None), [], []
        for width in PAD_WIDTHS:
            tab.evaluate(f"(document.querySelector('iframe').style.width = '{width}px') && true")
            tab.evaluate(f"new Promise((done) => {IN_FRAME}.requestAnimationFrame(() => "
                         f"{IN_FRAME}.requestAnimationFrame(() => done(true))))")
            if tab.evaluate(f"{IN_FRAME}.document.getElementById('key-pad').hidden"):
                hidden.append(width)
            for name, inside, labels in tab.evaluate(PAD_LABELS):
                for text, laid_out in labels:
                    ratio = laid_out / inside
                    if ratio > widest[0]:
                        widest = (ratio, f"\"{text}\" of {name} at {width} px")
                    if laid_out > inside:
                        overflowing.append(f"{width} px: \"{text}\" {laid_out:.1f} px in {name}"
                                           f" {inside:.1f} px")
        run.figure(f"the key pad's widest label: {widest[0]:.3f} of its button, {widest[1]}")
        run.check(not hidden and not overflowing,
                  f"from {PAD_WIDTHS[0]} to {PAD_WIDTHS[-1]} CSS pixels wide the key pad shows "
                  f"and every label fits inside its button ({len(overflowing)} do not: "
                  f"{json.dumps(overflowing[:12])}; hidden at {hidden})")
    finally:
        tab.close()
        run.stop_servers()


CHECKS = [check_exact_pixels, check_key_pad_fits]
