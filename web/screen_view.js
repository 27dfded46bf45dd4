// The screen and the tessellation view on the page: the 320x200 screen at 4:3 (its pixels
// 1.2 times taller than wide, as the monitors of the mode showed them), as large as the
// stage allows in whole device pixels, black around it, drawn sharp by SharpCanvas.
'use strict';

const ScreenView = (() => {
  const ScreenWidth = 320, ScreenHeight = 200;
  // The same proportions as the window: the screen 320x240 units, the tessellation view
  // 200 units wide after a gap of 8.
  const ScreenUnitsWide = 320, UnitsHigh = 240, GapUnits = 8, PanelUnitsWide = 200;
  const TessellationSide = 60; // tile pixels, 3x3 copies
  const LayoutNames = ['grid', 'brick', 'half-drop', 'mirror'];
  const NoRepeatCaption = 'drawing does not wrap'; // the view of the plain grid

  const stage = document.getElementById('stage');
  const display = document.getElementById('display');
  const panel = document.getElementById('tessellation');
  const layoutName = document.getElementById('layout-name');
  const screen = SharpCanvas.on(document.getElementById('screen'), ScreenWidth, ScreenHeight);
  const tessellation = SharpCanvas.on(document.getElementById('tessellation-canvas'),
                                      TessellationSide, TessellationSide);

  let open = false;
  let onViewToggle = () => {};

  // A canvas deviceWidth x deviceHeight device pixels on the page, with a drawing buffer as
  // large.
  function sizeCanvas(view, deviceWidth, deviceHeight, ratio) {
    view.canvas.style.width = deviceWidth / ratio + 'px';
    view.canvas.style.height = deviceHeight / ratio + 'px';
    view.fit(deviceWidth, deviceHeight);
  }

  // Layout works in 64ths of a CSS pixel: sizes and places are kept to multiples of the
  // fewest device pixels that are a whole number of those (3 at a ratio of 3), which it
  // holds exactly. Beyond 8, any whole number of device pixels.
  function deviceStep(ratio) {
    for (let step = 1; step <= 8; ++step) {
      const units = (step * 64) / ratio;
      if (Math.abs(units - Math.round(units)) < 1e-6)
        return step;
    }
    return 1;
  }

  // Its corner moved onto whole device pixels, once the page around it is laid out: the
  // picture's pixels then reach the display as drawn, not scaled again by the browser.
  function placeOnDevicePixels(view, ratio, step) {
    const style = view.canvas.style;
    style.left = style.top = '0px';
    const box = view.canvas.getBoundingClientRect();
    const onStep = (at) => (Math.round((at * ratio) / step) * step - at * ratio) / ratio + 'px';
    style.left = onStep(box.left);
    style.top = onStep(box.top);
  }

  // Everything in device pixels, each size whole.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const step = deviceStep(ratio);
    const whole = (devicePixels) => Math.max(Math.floor(devicePixels / step), 1) * step;
    const device = (cssPixels) => Math.floor(cssPixels * ratio + 0.01);
    const css = (devicePixels) => devicePixels / ratio + 'px';
    const unitsWide = ScreenUnitsWide + (open ? GapUnits + PanelUnitsWide : 0);
    // Inside the stage's padding, where the focus ring goes.
    const padding = getComputedStyle(stage);
    const room = stage.getBoundingClientRect();
    const width = device(room.width - parseFloat(padding.paddingLeft) -
                         parseFloat(padding.paddingRight));
    const height = device(room.height - parseFloat(padding.paddingTop) -
                          parseFloat(padding.paddingBottom));
    const scale = Math.max(Math.min(width / unitsWide, height / UnitsHigh), 0.01);
    const screenWidth = whole(ScreenUnitsWide * scale);
    const screenHeight = whole(UnitsHigh * scale);
    display.style.width = css(whole(unitsWide * scale));
    display.style.height = css(screenHeight);
    panel.hidden = !open;
    if (open) {
      // The 60x60 tile pixels are 5 units wide and 6 high, like the screen's; the layout's
      // name goes below them.
      panel.style.width = css(whole(PanelUnitsWide * scale));
      panel.style.marginLeft = css(whole(GapUnits * scale));
      const captionHeight = device(layoutName.getBoundingClientRect().height);
      let side = whole(PanelUnitsWide * scale);
      let tall = whole((side * 6) / 5);
      if (tall > screenHeight - captionHeight) {
        tall = whole(screenHeight - captionHeight);
        side = whole((tall * 5) / 6);
      }
      sizeCanvas(tessellation, side, tall, ratio);
    }
    sizeCanvas(screen, screenWidth, screenHeight, ratio);
    placeOnDevicePixels(screen, ratio, step);
    if (open)
      placeOnDevicePixels(tessellation, ratio, step);
    watchRatio(ratio);
  }

  // A page moved to a screen of another density, or zoomed, has another ratio.
  let ratioWatched = null, ratioQuery = null;
  function watchRatio(ratio) {
    if (ratio === ratioWatched)
      return;
    if (ratioQuery)
      ratioQuery.removeEventListener('change', fit);
    ratioWatched = ratio;
    ratioQuery = window.matchMedia(`(resolution: ${ratio}dppx)`);
    ratioQuery.addEventListener('change', fit);
  }

  // The editor's picture of the screen (and of the tessellation view while it is open, with
  // the repeat layout drawing goes through, -1 for none), four bytes a pixel, straight from
  // its memory.
  function show(heap, screenAt, tessellationAt, layout) {
    screen.show(new Uint8Array(heap.buffer, screenAt, 4 * ScreenWidth * ScreenHeight));
    if (tessellationAt) {
      tessellation.show(new Uint8Array(heap.buffer, tessellationAt,
                                       4 * TessellationSide * TessellationSide));
      const caption = layout >= 0 ? LayoutNames[layout] : NoRepeatCaption;
      if (layoutName.textContent !== caption) {
        layoutName.textContent = caption;
        fit(); // the caption's height takes from the picture's
      }
    }
  }

  // Alt+T: the view opens and closes; the editor says what it shows.
  function toggleView() {
    open = !open;
    fit();
    onViewToggle();
  }

  function toggleFullscreen() {
    if (document.fullscreenElement)
      document.exitFullscreen().catch(() => {});
    else
      stage.requestFullscreen().catch(() => {});
  }

  new ResizeObserver(fit).observe(stage);
  window.addEventListener('resize', fit);
  fit();

  return {
    show,
    // For the browser test: how the page draws, and the RGBA it draws from.
    renderer: () => screen.renderer,
    held: (which) => (which === 'tessellation' ? tessellation : screen).held(),
    toggleView,
    toggleFullscreen,
    open: () => open,
    whenViewToggles: (callback) => { onViewToggle = callback; },
  };
})();
