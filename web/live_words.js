// The screen in words for screen readers: a live region that says what the editor's screen
// comes to show, in the editor's own words (TesselcraftSpokenLines), and on demand the whole
// state (TesselcraftWholeState). Both are called while the editor rests.
'use strict';

const LiveWords = (() => {
  const KeptLines = 60; // older lines go; a screen reader has said them
  const region = document.getElementById('words');

  function say(text) {
    const lines = text.split('\n').filter((line) => line !== '');
    for (const line of lines) {
      const said = document.createElement('p');
      said.textContent = line;
      region.append(said);
    }
    while (region.childElementCount > KeptLines)
      region.firstElementChild.remove();
    return lines.length;
  }

  // What changed on the screen since the last call (the first call: all it shows).
  function heard() {
    say(Module.UTF8ToString(Module._TesselcraftSpokenLines()));
  }

  function wholeState() {
    say(Module.UTF8ToString(Module._TesselcraftWholeState()));
  }

  return {heard, wholeState};
})();
