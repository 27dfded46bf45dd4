// The screen and the tessellation view on the page: the 320x200 screen at 4:3 (its pixels
// 1.2 times taller than wide, as the monitors of the mode showed them), enlarged without
// smoothing to the largest whole multiple and from there smoothly to the 4:3 area, as
// large as the stage allows, black around it.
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
  const screen = document.getElementById('screen');
  const panel = document.getElementById('tessellation');
  const tessellation = document.getElementById('tessellation-canvas');
  const layoutName = document.getElementById('layout-name');

  // A canvas kept off the page; a plain one where the browser has no OffscreenCanvas.
  const sourceCanvas = (width, height) => (typeof OffscreenCanvas === 'function'
    ? new OffscreenCanvas(width, height)
    : Object.assign(document.createElement('canvas'), {width, height}));
  const screenSource = sourceCanvas(ScreenWidth, ScreenHeight);
  const screenSourceContext = screenSource.getContext('2d');
  const tileSource = sourceCanvas(TessellationSide, TessellationSide);
  const tileSourceContext = tileSource.getContext('2d');
  const screenContext = screen.getContext('2d', {alpha: false, willReadFrequently: true});
  const tessellationContext = tessellation.getContext('2d', {alpha: false});

  let open = false;
  let shownOnce = false;
  let onViewToggle = () => {};

  function drawSharp(context, canvas, source) {
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
  }

  // A canvas shown at cssWidth x cssHeight holds the smallest whole multiple of its source
  // that covers the device pixels of that area.
  function sizeCanvas(canvas, cssWidth, cssHeight, sourceWidth, sourceHeight) {
    const ratio = window.devicePixelRatio || 1;
    const across = Math.max(1, Math.ceil((Math.round(cssWidth * ratio)) / sourceWidth));
    const down = Math.max(1, Math.ceil((Math.round(cssHeight * ratio)) / sourceHeight));
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    if (canvas.width !== across * sourceWidth || canvas.height !== down * sourceHeight) {
      canvas.width = across * sourceWidth;
      canvas.height = down * sourceHeight;
    }
  }

  function fit() {
    const unitsWide = ScreenUnitsWide + (open ? GapUnits + PanelUnitsWide : 0);
    // Inside the stage's padding, where the focus ring goes.
    const padding = getComputedStyle(stage);
    const width = stage.clientWidth - parseFloat(padding.paddingLeft) -
                  parseFloat(padding.paddingRight);
    const height = stage.clientHeight - parseFloat(padding.paddingTop) -
                   parseFloat(padding.paddingBottom);
    const scale = Math.max(Math.min(width / unitsWide, height / UnitsHigh), 0.01);
    const screenWidth = Math.floor(ScreenUnitsWide * scale);
    const screenHeight = Math.floor(UnitsHigh * scale);
    display.style.width = Math.floor(unitsWide * scale) + 'px';
    display.style.height = screenHeight + 'px';
    sizeCanvas(screen, screenWidth, screenHeight, ScreenWidth, ScreenHeight);
    panel.hidden = !open;
    if (open) {
      // The 60x60 tile pixels are 5 units wide and 6 high, like the screen's; the layout's
      // name goes below them.
      panel.style.width = Math.floor(PanelUnitsWide * scale) + 'px';
      panel.style.marginLeft = Math.floor(GapUnits * scale) + 'px';
      const captionHeight = layoutName.offsetHeight;
      let side = Math.floor(PanelUnitsWide * scale);
      let tall = Math.floor((side * 6) / 5);
      if (tall > screenHeight - captionHeight) {
        tall = Math.max(screenHeight - captionHeight, 1);
        side = Math.floor((tall * 5) / 6);
      }
      sizeCanvas(tessellation, side, tall, TessellationSide, TessellationSide);
    }
    redraw();
  }

  function redraw() {
    if (!shownOnce)
      return;
    drawSharp(screenContext, screen, screenSource);
    if (open)
      drawSharp(tessellationContext, tessellation, tileSource);
  }

  // The editor's picture of the screen (and of the tessellation view while it is open, with
  // the repeat layout drawing goes through, -1 for none), four bytes a pixel, straight from
  // its memory.
  function show(heap, screenAt, tessellationAt, layout) {
    const screenBytes = new Uint8ClampedArray(heap.buffer, screenAt, 4 * ScreenWidth * ScreenHeight);
    screenSourceContext.putImageData(new ImageData(screenBytes, ScreenWidth, ScreenHeight), 0, 0);
    if (tessellationAt) {
      const tileBytes = new Uint8ClampedArray(heap.buffer, tessellationAt,
                                              4 * TessellationSide * TessellationSide);
      tileSourceContext.putImageData(new ImageData(tileBytes, TessellationSide, TessellationSide),
                                     0, 0);
      const caption = layout >= 0 ? LayoutNames[layout] : NoRepeatCaption;
      if (layoutName.textContent !== caption) {
        layoutName.textContent = caption;
        fit(); // the caption's height takes from the picture's
      }
    }
    shownOnce = true;
    redraw();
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
    toggleView,
    toggleFullscreen,
    open: () => open,
    whenViewToggles: (callback) => { onViewToggle = callback; },
  };
})();
