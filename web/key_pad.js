// The key pad for touch screens: a button for each of the editor's keys, sending exactly
// the key the keyboard sends, repeating while held as a key does; and at a name prompt a
// field that opens the device's own keyboard and types into the prompt. Shown on a coarse
// pointer or a narrow page, and by the Key pad button anywhere.
'use strict';

const KeyPad = (() => {
  // As a keyboard repeats a held key: a first pause, then a steady rate.
  const RepeatDelay = 500, RepeatEvery = 33; // milliseconds
  // A prompt that opens this soon after a press on the pad takes the focus into the field,
  // which opens the device's keyboard.
  const PressOpensField = 3000;
  const Shown = '(pointer: coarse), (max-width: 540px)';

  // Each button: its name (the key's), what it shows on its face, what it does, and the key
  // as a key event names it, with Ctrl or not; and its place on the pad (row, column, and
  // columns wide). In rows, so that Tab goes through them as they stand.
  const Keys = [
    ['Esc', 'Esc', 'cancel', 'Escape', false, 1, 1],
    ['Up', '↑', 'move', 'ArrowUp', false, 1, 2],
    ['Tab', 'Tab', 'mode', 'Tab', false, 1, 3],
    ['Space', 'Space', 'apply', ' ', false, 1, 4, 2],
    ['Enter', 'Enter', 'done', 'Enter', false, 1, 6, 2],
    ['Backspace', 'Bksp', 'delete', 'Backspace', false, 1, 8],
    ['Left', '←', 'move', 'ArrowLeft', false, 2, 1],
    ['Down', '↓', 'move', 'ArrowDown', false, 2, 2],
    ['Right', '→', 'move', 'ArrowRight', false, 2, 3],
    ['Undo', 'Undo', 'Ctrl+Z', 'z', true, 2, 4],
    ['Redo', 'Redo', 'Ctrl+Y', 'y', true, 2, 5],
    ['Plus', '+', 'radius', '+', false, 2, 6],
    ['Minus', '−', 'radius', '-', false, 2, 7],
    ['Y', 'Y', 'yes', 'y', false, 2, 8],
    ['C', 'C', 'palette', 'c', false, 3, 1],
    ['E', 'E', 'edit', 'e', false, 3, 2],
    ['A', 'A', 'line', 'a', false, 3, 3],
    ['B', 'B', 'circle', 'b', false, 3, 4],
    ['D', 'D', 'dropper', 'd', false, 3, 5],
    ['R', 'R', 'replace', 'r', false, 3, 6],
    ['W', 'W', 'draw', 'w', false, 3, 7],
    ['F', 'F', 'fill', 'f', false, 3, 8],
    ['M', 'M', 'colour+', 'm', false, 4, 1],
    ['N', 'N', 'colour−', 'n', false, 4, 2],
    ['I', 'I', 'invert', 'i', false, 4, 3],
    ['T', 'T', 'repeat', 't', false, 4, 4],
    ['K', 'K', 'mirror', 'k', false, 4, 5],
    ['L', 'L', 'load', 'l', false, 4, 6],
    ['S', 'S', 'save', 's', false, 4, 7],
    ['X', 'X', 'quit', 'x', false, 4, 8],
    // The six keys above the arrows as they lie on a keyboard: the top row raises red,
    // green and blue, the bottom row lowers them. Beside them the palette's function keys.
    ['Ins', 'Ins', 'red+', 'Insert', false, 5, 1],
    ['Home', 'Home', 'green+', 'Home', false, 5, 2],
    ['PgUp', 'PgUp', 'blue+', 'PageUp', false, 5, 3],
    ['F5', 'F5', 'copy', 'F5', false, 5, 4],
    ['F6', 'F6', 'ramp', 'F6', false, 5, 5],
    ['F7', 'F7', 'cycle', 'F7', false, 5, 6],
    ['F8', 'F8', 'rate', 'F8', false, 5, 7],
    ['F9', 'F9', 'pause', 'F9', false, 5, 8],
    ['Del', 'Del', 'red−', 'Delete', false, 6, 1],
    ['End', 'End', 'green−', 'End', false, 6, 2],
    ['PgDn', 'PgDn', 'blue−', 'PageDown', false, 6, 3],
    // The brush: grabbed and stamped, the whole tile taken and stamped.
    ['G', 'G', 'grab', 'g', false, 6, 4],
    ['P', 'P', 'stamp', 'p', false, 6, 5],
    // The tile's shifts, as the arrows lie, and the half shift beside them.
    ['Ctrl+Home', '½', 'shift', 'Home', true, 6, 6],
    ['Ctrl+Up', '⇑', 'shift', 'ArrowUp', true, 6, 7],
    // Flipped left to right, turned upside down, turned a quarter clockwise.
    ['V', 'V', 'flip', 'v', false, 7, 1],
    ['U', 'U', 'upend', 'u', false, 7, 2],
    ['O', 'O', 'turn', 'o', false, 7, 3],
    ['Ctrl+C', '^C', 'grab all', 'c', true, 7, 4],
    ['Ctrl+V', '^V', 'stamp', 'v', true, 7, 5],
    ['Ctrl+Left', '⇐', 'shift', 'ArrowLeft', true, 7, 6],
    ['Ctrl+Down', '⇓', 'shift', 'ArrowDown', true, 7, 7],
    ['Ctrl+Right', '⇒', 'shift', 'ArrowRight', true, 7, 8],
  ];

  const pad = document.getElementById('key-pad');
  const keysArea = document.getElementById('pad-keys');
  const toggle = document.getElementById('pad-toggle');
  const entry = document.getElementById('name-entry');
  const label = document.getElementById('name-label');
  const field = document.getElementById('name-field');
  const screen = document.getElementById('screen');
  const shownByDevice = window.matchMedia(Shown);

  let send = () => {};       // hands one key string to the editor
  let keysWaiting = () => 0; // how many keys the editor has not taken yet
  let chosen = null;         // shown or hidden by the Key pad button, or null: as the device
  let pressedAt = -Infinity; // when a button was last pressed
  let held = null;           // {button, timer} of the button held down
  let onShownChange = () => {};

  // The prompt as the editor last showed it, and what the field's keys make of its line.
  let prompt = null;         // {number, cursor, text, line}
  let fed = '';

  function showPad() {
    const shown = chosen === null ? shownByDevice.matches : chosen;
    pad.hidden = !shown;
    toggle.setAttribute('aria-pressed', String(shown));
    document.body.classList.toggle('pad-shown', shown);
    onShownChange();
  }

  function release() {
    if (!held)
      return;
    clearTimeout(held.timer);
    held.button.classList.remove('held');
    held = null;
  }

  function hold(button, key) {
    release();
    pressedAt = performance.now();
    send(key);
    held = {button, timer: null};
    button.classList.add('held');
    const repeat = () => {
      send(key);
      held.timer = setTimeout(repeat, RepeatEvery);
    };
    held.timer = setTimeout(repeat, RepeatDelay);
  }

  function makeButton([name, face, does, keyName, ctrl, row, column, span = 1], index) {
    const key = EditorKeys.forPress(keyName, ctrl);
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'pad-key';
    button.dataset.key = name;
    button.setAttribute('aria-label', name);
    button.style.gridArea = `${row} / ${column} / span 1 / span ${span}`;
    const faceText = document.createElement('span');
    faceText.className = 'face';
    faceText.setAttribute('aria-hidden', 'true');
    faceText.textContent = face;
    const doesText = document.createElement('span');
    doesText.className = 'does';
    doesText.id = 'pad-does-' + index;
    doesText.textContent = does;
    button.setAttribute('aria-describedby', doesText.id);
    button.append(faceText, doesText);

    // A pointer presses on the way down and repeats until it lets go or leaves the button;
    // the press takes no focus, so the keyboard's focus stays where it was.
    let pointerPress = false; // the click a mouse press ends in is that press, not another
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0)
        return;
      event.preventDefault();
      if (button.hasPointerCapture(event.pointerId))
        button.releasePointerCapture(event.pointerId); // so that sliding off lets go
      pointerPress = true;
      hold(button, key);
    });
    for (const type of ['pointerup', 'pointercancel', 'pointerleave'])
      button.addEventListener(type, () => {
        if (held && held.button === button)
          release();
        setTimeout(() => { pointerPress = false; }, 0); // after the click of the same press
      });
    // The keyboard (Enter, Space) and a screen reader's activation come as a click alone.
    button.addEventListener('click', () => {
      if (pointerPress)
        return;
      pressedAt = performance.now();
      send(key);
    });
    return button;
  }

  function build() {
    keysArea.replaceChildren(...Keys.map(makeButton));
    // A touch on the pad neither scrolls nor zooms the page, selects text, focuses a button
    // nor opens a menu: the pointer events above do all that a press does.
    keysArea.addEventListener('touchstart', (event) => {
      if (event.target.closest('.pad-key'))
        event.preventDefault();
    }, {passive: false});
    keysArea.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('blur', release);
    document.addEventListener('visibilitychange', release);
  }

  // What the field's value became, sent as the keys that make the prompt's line the same:
  // Backspace back to where the two part, then the characters from there (the editor's
  // cursor taken to the end of the line first, where the field's keys act).
  function fieldChanged() {
    const printable = field.value.replace(/[^\x20-\x7e]/g, '');
    if (printable !== field.value)
      field.value = printable; // the font and the file names know only ASCII
    let same = 0;
    while (same < fed.length && same < printable.length && fed[same] === printable[same])
      ++same;
    if (same === fed.length && same === printable.length)
      return;
    if (prompt && prompt.cursor !== fed.length)
      send(EditorKeys.forPress('End'));
    for (let i = same; i < fed.length; ++i)
      send(EditorKeys.forPress('Backspace'));
    for (const character of printable.slice(same))
      send(EditorKeys.forPress(character));
    fed = printable;
    if (prompt)
      prompt.cursor = fed.length;
  }

  function fieldKey(event) {
    if (event.isComposing)
      return;
    if (event.key === 'Enter') {
      event.preventDefault();
      send(EditorKeys.forPress('Enter'));
    } else if (event.key === 'Escape') {
      event.preventDefault(); // the editor's Esc erases the line
      send(EditorKeys.forPress('Escape'));
      field.value = fed = '';
    }
  }

  // After each frame: the prompt the editor shows, as the text TesselcraftPrompt gives
  // ("" for none). The field shows while a line is typed, labelled with the prompt.
  function promptShown(text) {
    const parts = text.split('\n');
    if (!text || parts.length < 4) {
      prompt = null;
      if (document.activeElement === field)
        screen.focus({preventScroll: true});
      entry.classList.remove('open');
      return;
    }
    const shown = {number: parts[0], cursor: Number(parts[1]), text: parts[2].trim(),
                   line: parts[3]};
    const isNew = !prompt || prompt.number !== shown.number;
    prompt = shown;
    if (label.textContent !== shown.text)
      label.textContent = shown.text;
    entry.classList.add('open');
    if (isNew) {
      field.value = fed = shown.line;
      if (!pad.hidden && performance.now() - pressedAt < PressOpensField)
        field.focus({preventScroll: true});
    } else if (keysWaiting() === 0 && shown.line !== fed) {
      // The line was changed by other keys (the pad's, the keyboard's on the screen).
      field.value = fed = shown.line;
    }
  }

  function start(sendKey, waiting) {
    send = sendKey;
    keysWaiting = waiting;
    build();
    field.addEventListener('input', fieldChanged);
    field.addEventListener('keydown', fieldKey);
    entry.addEventListener('submit', (event) => {
      event.preventDefault();
      send(EditorKeys.forPress('Enter'));
    });
    toggle.addEventListener('click', () => {
      chosen = pad.hidden;
      showPad();
    });
    shownByDevice.addEventListener('change', showPad);
    showPad();
  }

  return {
    start,
    promptShown,
    shown: () => !pad.hidden,
    whenShownChanges: (callback) => { onShownChange = callback; },
  };
})();
