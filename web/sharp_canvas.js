// A picture of few, large pixels drawn onto a canvas at the canvas's own device pixels, as
// the desktop window draws the screen: enlarged without smoothing by a whole multiple, then
// smoothly (bilinear) down to the canvas, so that its pixels come out even in size with soft
// edges. Both steps are worked out at once, the same arithmetic with WebGL or, where the
// browser has none, in a 2D canvas, and never left to a browser's own scaler: each engine
// shows every pixel's own colour at its centre.
'use strict';

const SharpCanvas = (() => {
  // The whole multiple behind a canvas side of size device pixels for n picture pixels: the
  // smallest that covers it, or more where a pixel spans under two device pixels, so that
  // the smooth step blends less than the half device pixel around every pixel's centre
  // (m (size - n) > size).
  function multiple(size, n) {
    if (size <= n)
      return 1;
    return Math.max(Math.ceil(size / n), Math.floor(size / (size - n)) + 1);
  }

  const VertexShader = `
attribute vec2 corner;
varying vec2 place; // across and down the canvas, 0 to 1 from its top left
void main() {
  place = vec2(corner.x + 1.0, 1.0 - corner.y) * 0.5;
  gl_Position = vec4(corner, 0.0, 1.0);
}`;
  const FragmentShader = `
precision highp float;
uniform sampler2D picture;
uniform vec2 pixels;   // the picture's size
uniform vec2 multiple; // the whole multiple it is enlarged by
varying vec2 place;
// Along one side: the picture's pixels under the two texels of the whole multiple that the
// bilinear step blends, and the second one's weight.
vec3 taps(float at, float n, float m) {
  float texel = at * n * m - 0.5;
  float first = floor(texel);
  float last = n * m - 1.0;
  return vec3(floor((clamp(first, 0.0, last) + 0.5) / m),
              floor((clamp(first + 1.0, 0.0, last) + 0.5) / m), texel - first);
}
vec4 pixel(float x, float y) {
  return texture2D(picture, (vec2(x, y) + 0.5) / pixels);
}
void main() {
  vec3 x = taps(place.x, pixels.x, multiple.x);
  vec3 y = taps(place.y, pixels.y, multiple.y);
  vec4 upper = mix(pixel(x.x, y.x), pixel(x.y, y.x), x.z);
  vec4 lower = mix(pixel(x.x, y.y), pixel(x.y, y.y), x.z);
  gl_FragColor = vec4(mix(upper, lower, y.z).rgb, 1.0);
}`;

  function compile(gl, kind, source) {
    const shader = gl.createShader(kind);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return shader;
  }

  // Draws with WebGL: the picture a texture read pixel by pixel, one quad over the canvas.
  // Null where the context cannot do it (no WebGL, no high precision in fragment shaders).
  function webGLDrawer(canvas, width, height) {
    const gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false,
                                           stencil: false, powerPreference: 'low-power'});
    if (!gl)
      return null;
    const precise = gl.getShaderPrecisionFormat(gl.FRAGMENT_SHADER, gl.HIGH_FLOAT);
    if (!precise || precise.precision < 23)
      return null;
    let program, texture, where;

    function prepare() {
      program = gl.createProgram();
      gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VertexShader));
      gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FragmentShader));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS))
        return false;
      gl.useProgram(program);
      gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]),
                    gl.STATIC_DRAW);
      const corner = gl.getAttribLocation(program, 'corner');
      gl.enableVertexAttribArray(corner);
      gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
      texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      for (const [name, value] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST],
                                   [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
                                   [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE],
                                   [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]])
        gl.texParameteri(gl.TEXTURE_2D, name, value);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                    null);
      gl.uniform1i(gl.getUniformLocation(program, 'picture'), 0);
      gl.uniform2f(gl.getUniformLocation(program, 'pixels'), width, height);
      where = gl.getUniformLocation(program, 'multiple');
      return true;
    }
    if (!prepare())
      return null;

    return {
      name: 'WebGL',
      // After a lost context comes back: everything made again.
      restore: prepare,
      take(bytes) {
        gl.bindTexture(gl.TEXTURE_2D, texture);
        gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE,
                         bytes);
      },
      draw() {
        gl.viewport(0, 0, canvas.width, canvas.height);
        gl.uniform2f(where, multiple(canvas.width, width), multiple(canvas.height, height));
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      },
      // What the texture holds, row by row from the top.
      held() {
        const framebuffer = gl.createFramebuffer();
        gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, texture, 0);
        const bytes = new Uint8Array(4 * width * height);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        gl.deleteFramebuffer(framebuffer);
        return bytes;
      },
    };
  }

  // Along one side of size device pixels for n picture pixels: for each device pixel the two
  // picture pixels the bilinear step blends and the second one's weight in 256ths, as the
  // shader above works them out.
  function taps(size, n) {
    const m = multiple(size, n), last = n * m - 1;
    const first = new Int32Array(size), second = new Int32Array(size);
    const weight = new Int32Array(size);
    for (let i = 0; i < size; ++i) {
      const texel = ((i + 0.5) * n * m) / size - 0.5;
      const before = Math.floor(texel);
      first[i] = Math.floor(Math.min(Math.max(before, 0), last) / m);
      second[i] = Math.floor(Math.min(before + 1, last) / m);
      weight[i] = Math.round((texel - before) * 256);
    }
    return {first, second, weight};
  }

  // Draws into a 2D canvas's pixels, across each row of the picture first, then down.
  function canvasDrawer(canvas, width, height) {
    const context = canvas.getContext('2d', {alpha: false});
    const picture = new Uint8Array(4 * width * height);
    let across, down, image, rows;

    function resize() {
      across = taps(canvas.width, width);
      down = taps(canvas.height, height);
      image = context.createImageData(canvas.width, canvas.height);
      image.data.fill(255);
      rows = new Uint16Array(3 * canvas.width * height);
    }

    return {
      name: '2D canvas',
      restore: () => true,
      take(bytes) {
        picture.set(bytes);
      },
      draw() {
        if (!image || image.width !== canvas.width || image.height !== canvas.height)
          resize();
        const deviceWidth = canvas.width, {first, second, weight} = across;
        for (let y = 0, to = 0; y < height; ++y) {
          const row = 4 * width * y;
          for (let x = 0; x < deviceWidth; ++x, to += 3) {
            const a = row + 4 * first[x], b = row + 4 * second[x], w = weight[x];
            for (let c = 0; c < 3; ++c)
              rows[to + c] = picture[a + c] * (256 - w) + picture[b + c] * w;
          }
        }
        const out = image.data;
        for (let y = 0, to = 0; y < canvas.height; ++y) {
          const a = 3 * deviceWidth * down.first[y], b = 3 * deviceWidth * down.second[y];
          const w = down.weight[y];
          for (let x = 0; x < 3 * deviceWidth; x += 3, to += 4)
            for (let c = 0; c < 3; ++c)
              out[to + c] = (rows[a + x + c] * (256 - w) + rows[b + x + c] * w + 32768) >>> 16;
        }
        context.putImageData(image, 0, 0);
      },
      held: () => picture.slice(),
    };
  }

  // The canvas drawn with WebGL where it can be, else a fresh copy of it (a canvas that has
  // given out one kind of context gives no other) drawn in 2D: replaced in the page before
  // the other scripts look it up.
  function start(canvas, width, height) {
    const drawer = webGLDrawer(canvas, width, height);
    if (drawer)
      return {canvas, drawer};
    const fresh = canvas.cloneNode(true);
    canvas.replaceWith(fresh);
    return {canvas: fresh, drawer: canvasDrawer(fresh, width, height)};
  }

  // A picture of width x height pixels shown on the canvas: show() takes its RGBA bytes and
  // draws them, fit() sizes the canvas in device pixels (whenever its size on the page
  // changes) and draws again.
  function on(element, width, height) {
    let {canvas, drawer} = start(element, width, height);
    const last = new Uint8Array(4 * width * height); // to draw again after a lost context
    let drawn = false;
    canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
    canvas.addEventListener('webglcontextrestored', () => {
      if (drawer.restore()) {
        drawer.take(last);
        if (drawn)
          drawer.draw();
      }
    });

    return {
      canvas,
      renderer: drawer.name,
      show(bytes) {
        last.set(bytes);
        drawer.take(bytes);
        drawer.draw();
        drawn = true;
      },
      fit(deviceWidth, deviceHeight) {
        if (canvas.width !== deviceWidth || canvas.height !== deviceHeight) {
          canvas.width = deviceWidth;
          canvas.height = deviceHeight;
        }
        if (drawn)
          drawer.draw();
      },
      held: () => drawer.held(),
    };
  }

  return {on};
})();
