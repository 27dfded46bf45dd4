// The page around the editor: starts it once the page holds the browser's storage and has
// read it in, hands it the keys typed while the screen has focus and those of the key pad,
// wakes it from its rests, shows what it draws, says it in words, sounds its beep, and says
// when it has ended.
'use strict';

(() => {
  const screen = document.getElementById('screen');
  const focusState = document.getElementById('focus-state');
  const focusText = document.getElementById('focus-text');
  const ended = document.getElementById('ended');
  const startAgain = document.getElementById('start-again');
  const loading = document.getElementById('loading');

  const keys = [];      // key strings typed and not yet taken by the editor
  let wake = null;      // ends the editor's current rest
  let running = false;
  let started = false;  // the editor's calls can be made
  let audio = null;     // made at the first beep
  let framePending = false;

  // Figures the browser test reads: when the first frame with the screen came (from the
  // start of the navigation), and for each key whether its effect reached the canvas before
  // the next animation frame.
  const figures = {firstFrame: null, keys: 0, keysByNextFrame: 0, slowestKeyToCanvas: 0, beeps: 0,
                   policyViolations: []};
  document.addEventListener('securitypolicyviolation', (event) =>
    figures.policyViolations.push(event.violatedDirective + ' ' + event.blockedURI));

  // The page's own address, its folder ("/", "/beta/"): a copy of the page at another path
  // of the same server has a store and a lock of its own.
  const pagePath = new URL('.', location.href).pathname;
  let keyPressedAt = null, keyShown = false;

  function wakeEditor() {
    if (wake)
      wake(1);
  }

  function rest(milliseconds) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => finish(0), milliseconds);
      function finish(woken) {
        clearTimeout(timer);
        wake = null;
        resolve(woken);
      }
      wake = finish;
    });
  }

  function takeKeys(heap, at, capacity) {
    let written = 0;
    while (keys.length && written + 1 + keys[0].length <= capacity) {
      const key = keys.shift();
      heap[at + written++] = key.length;
      for (let i = 0; i < key.length; ++i)
        heap[at + written++] = key.charCodeAt(i);
    }
    return written;
  }

  // Once the editor rests after a new frame: what it came to show, in words, and whether it
  // takes a name now, for the key pad's field.
  function afterFrame() {
    framePending = false;
    LiveWords.heard();
    KeyPad.promptShown(Module.UTF8ToString(Module._TesselcraftPrompt()));
  }

  function show(heap, screenAt, tessellationAt, layout) {
    ScreenView.show(heap, screenAt, tessellationAt, layout);
    if (!framePending) {
      framePending = true;
      queueMicrotask(afterFrame); // runs once the editor has gone to rest
    }
    if (!loading.hidden) { // the first picture: the frame that shows it is the first frame
      loading.hidden = true;
      requestAnimationFrame(() => { figures.firstFrame = performance.now(); });
    }
    if (keyPressedAt !== null && !keyShown) {
      keyShown = true;
      figures.slowestKeyToCanvas = Math.max(figures.slowestKeyToCanvas,
                                            performance.now() - keyPressedAt);
    }
  }

  // The tone is made when it sounds, and the audio device is let go once it has played:
  // a running audio context would keep the tab busy even in silence.
  let quietAt = 0;
  function beep() {
    figures.beeps++;
    const activation = navigator.userActivation;
    if (!window.AudioContext || (activation && !activation.hasBeenActive))
      return; // the browser allows sound only once a key has been pressed on the page
    if (!audio)
      audio = new AudioContext();
    audio.resume().catch(() => {});
    const now = audio.currentTime, length = 0.15, fade = 0.005;
    const tone = audio.createOscillator();
    const level = audio.createGain();
    tone.frequency.value = 800;
    level.gain.setValueAtTime(0, now);
    level.gain.linearRampToValueAtTime(0.25, now + fade);
    level.gain.setValueAtTime(0.25, now + length - fade);
    level.gain.linearRampToValueAtTime(0, now + length);
    tone.connect(level).connect(audio.destination);
    tone.start(now);
    tone.stop(now + length);
    quietAt = performance.now() + 1000 * length + 300;
    setTimeout(() => {
      if (performance.now() >= quietAt)
        audio.suspend().catch(() => {});
    }, 1000 * length + 350);
  }

  function noteKeyForFigures() {
    figures.keys++;
    keyPressedAt = performance.now();
    keyShown = false;
    requestAnimationFrame(() => {
      if (keyShown)
        figures.keysByNextFrame++;
      keyPressedAt = null;
    });
  }

  // A key for the editor, from the keyboard or the key pad.
  function queueKey(key) {
    if (!running)
      return;
    keys.push(key);
    noteKeyForFigures();
    wakeEditor();
  }

  function sayWholeState() {
    if (started)
      LiveWords.wholeState();
  }

  screen.addEventListener('keydown', (event) => {
    const meaning = EditorKeys.forKeyDown(event);
    if (!meaning)
      return; // the browser's own
    event.preventDefault();
    if (meaning.shortcut === 'fullscreen') {
      if (!event.repeat)
        ScreenView.toggleFullscreen();
      return;
    }
    if (meaning.shortcut === 'tessellation') {
      if (!event.repeat)
        ScreenView.toggleView();
      return;
    }
    if (meaning.shortcut === 'words') {
      if (!event.repeat)
        sayWholeState();
      return;
    }
    queueKey(meaning.key);
  });
  ScreenView.whenViewToggles(wakeEditor);
  // The words key works wherever the focus is: on the key pad, in the files panel.
  document.addEventListener('keydown', (event) => {
    if (event.target === screen || event.repeat)
      return;
    const meaning = EditorKeys.forKeyDown(event);
    if (meaning && meaning.shortcut === 'words') {
      event.preventDefault();
      sayWholeState();
    }
  });
  KeyPad.start(queueKey, () => keys.length);

  // The line saying where keys go keeps the height of the longest of its texts, so that
  // nothing below it moves when the focus does (a click landing elsewhere than it was aimed).
  const FocusTexts = {ended: 'The editor has ended.', focused: 'Keys go to the editor.',
                      unfocused: 'Click the screen to type into the editor.',
                      pad: 'The key pad types into the editor.'};
  for (const text of Object.values(FocusTexts)) {
    const sizer = document.createElement('span');
    sizer.className = 'sizer';
    sizer.setAttribute('aria-hidden', 'true');
    sizer.textContent = text;
    focusState.append(sizer);
  }

  function showFocus() {
    const focused = document.activeElement === screen && document.hasFocus();
    document.body.classList.toggle('screen-focused', focused);
    const text = !running && !ended.hidden ? FocusTexts.ended
                 : focused ? FocusTexts.focused
                 : KeyPad.shown() ? FocusTexts.pad : FocusTexts.unfocused;
    if (focusText.textContent !== text)
      focusText.textContent = text;
  }
  screen.addEventListener('focus', showFocus);
  screen.addEventListener('blur', showFocus);
  window.addEventListener('focus', showFocus);
  window.addEventListener('blur', showFocus);
  KeyPad.whenShownChanges(showFocus);
  screen.addEventListener('mousedown', () => screen.focus());

  async function run() {
    running = true;
    ended.hidden = true;
    document.body.classList.remove('editor-ended');
    keys.length = 0;
    screen.focus();
    await Module.ccall('TesselcraftRun', null, [], [], {async: true});
  }

  function editorEnded() {
    running = false;
    ended.hidden = false;
    document.body.classList.add('editor-ended');
    startAgain.focus();
    showFocus();
  }
  startAgain.addEventListener('click', run);

  window.Module = {
    page: {
      takeKeys,
      rest,
      show,
      beep,
      tessellationOpen: ScreenView.open,
      storeFiles: FileStore.storeNow,
      editorEnded,
    },
    // The WebAssembly under its name in this build.
    locateFile: (name, folder) => folder + (name.endsWith('.wasm') ? programElement().dataset.wasm
                                                                    : name),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (reason) => cannotStart(reason),
    onRuntimeInitialized: async () => {
      await storeHeld;
      await FileStore.load(Module.FS, pagePath);
      started = true;
      FilesPanel.start();
      ShareLink.start();
      run();
    },
  };
  const programElement = () => document.getElementById('program');
  window.addEventListener('error', (event) => {
    if (event.target === programElement())
      cannotStart(programElement().getAttribute('src') + ' did not load');
  }, true);

  // What the browser test looks at.
  window.tesselcraft = {
    figures,
    running: () => running,
    // The editor has taken every key typed and rests: the canvas shows all their effects.
    resting: () => running && wake !== null && keys.length === 0,
    stored: () => FileStore.settled(),
    // Stores now, and so asks the browser anew how much room it has.
    storeAgain: () => {
      FileStore.storeNow();
      return FileStore.settled();
    },
    storeBusy: () => FileStore.busy(),
    storeHeld: () => FileStore.heldCounts(),
    sound: () => (audio ? audio.state : 'none'),
    renderer: ScreenView.renderer,
    held: ScreenView.held,
  };

  // A change still on its way into the browser's storage, or one it refused, would be lost
  // with the page.
  window.addEventListener('beforeunload', (event) => {
    if (FileStore.busy() || FileStore.failure())
      event.preventDefault();
  });

  function cannotStart(reason) {
    running = false;
    loading.hidden = false;
    loading.textContent = 'The editor cannot start here (' + reason + '). The page must be ' +
                          'served, not opened as a file, to a browser with WebAssembly.';
  }

  // Each tab holds the files in memory and stores its own changes, so two tabs at once would
  // undo each other's saves: a second tab waits until the first is closed, and shows only
  // that it waits. A reload lets go of the lock between its two pages, and a tab that
  // reloads keeps the editor: a waiting tab given the lock waits a moment before it starts,
  // and a tab that held the store takes the lock back then. A second lock, taken by the tab
  // that starts, tells whether one has started, so that none takes the lock from a tab at
  // work. Resolves once this tab holds the store.
  function holdStore() {
    return new Promise((resolve) => {
      const locks = navigator.locks;
      if (!locks) {
        resolve();
        return;
      }
      const name = 'tesselcraft-store ' + pagePath, startedName = name + ' started';
      const heldMark = 'tesselcraft held the store ' + pagePath;
      const Grace = 3000, ReclaimTries = 10, ReclaimPause = 100;
      const forever = () => new Promise(() => {}); // held until the tab is closed
      const pause = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));
      const start = () => {
        document.body.classList.remove('waiting');
        loading.textContent = 'Loading…';
        try {
          sessionStorage.setItem(heldMark, '1');
        } catch (error) { /* a reload then waits as any tab does */ }
        resolve();
      };
      const alone = () => start(); // no locks here after all: start alone
      // Resolves with whether this tab has taken the lock that says a tab has started.
      const takeStarted = () => new Promise((taken) => {
        locks.request(startedName, {ifAvailable: true}, (lock) => {
          taken(!!lock);
          return lock ? forever() : null;
        }).catch(() => taken(false));
      });
      const wait = () => {
        document.body.classList.add('waiting');
        loading.textContent = 'The editor is open in another tab of this browser; it ' +
                              'starts here once that tab is closed.';
        let takenBack = false;
        locks.request(name, async () => {
          await pause(Grace);
          if (takenBack || !(await takeStarted()))
            return null;
          start();
          return forever();
        }).then(() => {
          if (!takenBack)
            wait(); // let go without starting: another tab started meanwhile
        }, (error) => {
          takenBack = error.name === 'AbortError';
          if (takenBack)
            wait();
          else
            alone();
        });
      };
      const reclaim = async () => {
        for (let tries = 0; tries < ReclaimTries; ++tries) {
          if (await takeStarted()) {
            locks.request(name, {steal: true}, () => {
              start();
              return forever();
            }).catch(alone);
            return;
          }
          await pause(ReclaimPause); // the page before the reload may still hold it
        }
        wait();
      };
      let heldBefore = false;
      try {
        heldBefore = sessionStorage.getItem(heldMark) === '1';
      } catch (error) { /* no session storage: this tab waits as any does */ }
      try {
        if (heldBefore) {
          reclaim();
          return;
        }
        locks.request(name, {ifAvailable: true}, async (lock) => {
          if (lock && await takeStarted()) {
            start();
            return forever();
          }
          wait();
          return null;
        }).catch(alone);
      } catch (error) {
        alone();
      }
    });
  }
  const storeHeld = holdStore();

  showFocus();

  // Offline once loaded: a service worker keeps the page's files, one build at a time. Its
  // own script is always asked of the server, so a new build is found at the next load.
  if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('service_worker.js', {updateViaCache: 'none'})
      .catch(() => {});
})();
