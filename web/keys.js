// Browser key events as the editor's key strings, as the window gives them: a printable
// character, a control character, or a zero character followed by the key's PC scan code.
'use strict';

const EditorKeys = (() => {
  const scan = (code) => '\0' + String.fromCharCode(code);

  // Without Ctrl, and with Ctrl where the key has a Ctrl form of its own.
  const named = {
    Enter: ['\r', '\r'],
    Escape: ['\x1b', '\x1b'],
    Backspace: ['\b', '\b'],
    ArrowUp: [scan(72), scan(141)],
    ArrowDown: [scan(80), scan(145)],
    ArrowLeft: [scan(75), scan(115)],
    ArrowRight: [scan(77), scan(116)],
    Home: [scan(71), scan(119)],
    End: [scan(79), scan(117)],
    // Ctrl+PgUp and Ctrl+PgDn change the browser's tab: they stay the browser's.
    PageUp: [scan(73), null],
    PageDown: [scan(81), null],
    Insert: [scan(82), scan(82)],
    Delete: [scan(83), scan(83)],
    F11: [scan(133), null],
    F12: [scan(134), null],
  };
  for (let n = 1; n <= 10; ++n)
    named['F' + n] = [scan(58 + n), null];

  // The Ctrl+letters the editor acts on; every other one is the browser's (Ctrl+T, Ctrl+W,
  // Ctrl+N, Ctrl+L, ...).
  const controlLetters = {c: '\x03', v: '\x16', y: '\x19', z: '\x1a'};

  // A letter key by the letter it shows, or by its place when it shows none of the Latin
  // letters, so that the shortcuts work on every layout.
  function letterOf(event) {
    const key = event.key.toLowerCase();
    if (key.length === 1 && key >= 'a' && key <= 'z')
      return key;
    const place = /^Key([A-Z])$/.exec(event.code || '');
    return place && !/^[\x20-\x7e]$/.test(event.key) ? place[1].toLowerCase() : null;
  }

  // What a key press means here: {key} for the editor, {shortcut} for the page itself, or
  // null when the browser keeps it.
  function forKeyDown(event) {
    if (event.metaKey || event.isComposing)
      return null;
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    const ctrl = event.ctrlKey && !altGraph;
    const alt = event.altKey && !altGraph;
    if (alt && !ctrl) {
      if (event.key === 'Enter')
        return {shortcut: 'fullscreen'};
      if (letterOf(event) === 't')
        return {shortcut: 'tessellation'};
      if (letterOf(event) === 'w')
        return {shortcut: 'words'};
      return null; // Alt+Left, Alt+Home and the menus stay the browser's
    }
    if (alt)
      return null;
    if (event.key === 'Tab') // Shift+Tab leaves the screen, so the keyboard can always get out
      return event.shiftKey || ctrl ? null : {key: '\t'};
    if (Object.hasOwn(named, event.key)) {
      const key = named[event.key][ctrl ? 1 : 0];
      return key === null ? null : {key};
    }
    if (ctrl) {
      const letter = letterOf(event);
      if (event.shiftKey) // Ctrl+Shift+Z redoes, as Ctrl+Y does; the others are the browser's
        return letter === 'z' ? {key: controlLetters.y} : null;
      return letter && controlLetters[letter] ? {key: controlLetters[letter]} : null;
    }
    // Characters beyond ASCII are left out: the font and the file names know only ASCII.
    if (/^[\x20-\x7e]$/.test(event.key))
      return {key: event.key};
    return null;
  }

  // The editor's key for a key of the key pad, named as a key event names it ('ArrowUp',
  // 'e', ' '), with Ctrl held or not: the very string the keyboard gives for that press.
  function forPress(key, ctrl = false) {
    const meaning = forKeyDown({key, code: '', ctrlKey: ctrl, altKey: false, shiftKey: false,
                                metaKey: false, isComposing: false});
    return meaning && meaning.key !== undefined ? meaning.key : null;
  }

  return {forKeyDown, forPress};
})();
