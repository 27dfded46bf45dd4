// The folders the editor's files live in, kept in the browser's storage (IndexedDB): the
// user's files in /files, the editor's recovery file in /state. Both are read in before the
// editor starts and stored again after every change.
'use strict';

const FileStore = (() => {
  const FilesFolder = '/files', StateFolder = '/state';
  const ENOSPC = 51; // Emscripten's error numbers are WASI's
  // What the browser's storage takes beyond a file's bytes, counted against its quota.
  const EntryOverhead = 128;

  let FS = null;
  let changed = false, storing = false, storedOnce = false;
  let room = Infinity;       // bytes the store may still grow by, from the browser's estimate
  let bytesAtEstimate = 0;
  let failure = null;        // why the last store failed, or null
  let settledWaiters = [];
  let onChange = () => {}, onState = () => {};

  const inStore = (path) => path === FilesFolder || path.startsWith(FilesFolder + '/') ||
                             path === StateFolder || path.startsWith(StateFolder + '/');

  function walk(folder, visit) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..')
        continue;
      const path = folder + '/' + name;
      const status = FS.stat(path);
      const isFolder = FS.isDir(status.mode);
      visit(path, isFolder, status.size);
      if (isFolder)
        walk(path, visit);
    }
  }

  function bytesHeld() {
    let total = 0;
    for (const folder of [FilesFolder, StateFolder])
      walk(folder, (path, isFolder, size) => { total += EntryOverhead + (isFolder ? 0 : size); });
    return total;
  }

  async function estimateRoom() {
    try {
      const estimate = await navigator.storage.estimate();
      bytesAtEstimate = bytesHeld();
      room = Math.max(0, estimate.quota - estimate.usage);
    } catch (error) {
      room = Infinity; // no estimate: the store itself will say when it is full
    }
  }

  // A write that would take the store past the browser's quota fails as a full disk does,
  // while the file still holds what it held: the editor then says "Disk full".
  function wouldOverfill(stream, length, position) {
    const at = position === undefined ? stream.position : position;
    const growth = Math.max(0, at + length - (stream.node.usedBytes || 0));
    return growth > 0 && bytesHeld() + growth - bytesAtEstimate > room;
  }

  // The store tells a changed file by its time, to the millisecond: two writes within one
  // would look like one, and the second would never be stored. Every write gets a time of
  // its own, later than any before it.
  let lastStamp = 0;
  function stamp(node) {
    lastStamp = Math.max(Date.now(), lastStamp + 1);
    node.timestamp = lastStamp;
  }

  function watchChanges() {
    const write = FS.write;
    FS.write = function (stream, buffer, offset, length, position, canOwn) {
      const tracked = stream.path && inStore(stream.path);
      if (tracked && wouldOverfill(stream, length, position))
        throw new FS.ErrnoError(ENOSPC);
      const written = write.call(FS, stream, buffer, offset, length, position, canOwn);
      if (tracked) {
        stamp(stream.node);
        filesChanged(stream.path);
      }
      return written;
    };
    const truncate = FS.truncate;
    FS.truncate = function (file, length) {
      const result = truncate.call(FS, file, length);
      const node = typeof file === 'string' ? FS.lookupPath(file, {follow: true}).node : file;
      const path = FS.getPath(node);
      if (inStore(path)) {
        stamp(node);
        filesChanged(path);
      }
      return result;
    };
    for (const name of ['unlink', 'rename', 'mkdir', 'rmdir']) {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(FS, args);
        filesChanged(...args.filter((arg) => typeof arg === 'string'));
        return result;
      };
    }
  }

  function syncfs(populate) {
    return new Promise((resolve, reject) =>
      FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  async function load(fs) {
    FS = fs;
    const IDBFS = FS.filesystems.IDBFS;
    for (const folder of [FilesFolder, StateFolder]) {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
    }
    try {
      await syncfs(true);
    } catch (error) {
      failure = 'The browser\'s storage could not be read (' + describe(error) +
                '): files saved now last only while the page is open.';
    }
    // Only the two stores take files: the other folders of the in-memory file system would
    // lose them on the next load.
    for (const folder of ['/tmp', '/home/web_user', '/home'])
      try { FS.rmdir(folder); } catch (error) { /* already gone */ }
    FS.chmod('/', 0o555);
    FS.chdir(FilesFolder);
    await estimateRoom();
    watchChanges();
    onState();
  }

  function describe(error) {
    if (!error)
      return 'unknown error';
    return error.name ? error.name + (error.message ? ': ' + error.message : '') : String(error);
  }

  // The paths changed, as the editor named them; the files panel hears of changes to the
  // user's files only, not of the recovery file's.
  function filesChanged(...paths) {
    changed = true;
    const absolute = (path) => (path.startsWith('/') ? path : FS.cwd() + '/' + path);
    const inFiles = (path) => absolute(path) === FilesFolder ||
                              absolute(path).startsWith(FilesFolder + '/');
    if (!paths.length || paths.some(inFiles))
      onChange();
    // Timers run only while the editor rests, so the store starts once the operation that
    // changed the files has finished.
    if (!storing)
      setTimeout(store, 0);
  }

  async function store() {
    if (storing || !changed)
      return;
    storing = true;
    onState();
    while (changed) {
      changed = false;
      try {
        await syncfs(false);
        failure = null;
        storedOnce = true;
      } catch (error) {
        failure = 'The browser did not keep the last change (' + describe(error) +
                  '); the files stay here while the page is open, and the next change tries again.';
        break;
      }
    }
    await estimateRoom();
    storing = false;
    if (changed) { // meanwhile
      setTimeout(store, 0);
      return;
    }
    onState();
    const waiters = settledWaiters;
    settledWaiters = [];
    waiters.forEach((resolve) => resolve());
  }

  // Every file in the user's store, folders first within each folder.
  function list() {
    const entries = [];
    walk(FilesFolder, (path, isFolder, size) =>
      entries.push({name: path.slice(FilesFolder.length + 1), isFolder, size}));
    return entries.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  const pathOf = (name) => FilesFolder + '/' + name;

  function read(name) {
    return FS.readFile(pathOf(name));
  }

  // Brings a file in under its own name; false, with the reason, when the store has no room.
  function bringIn(name, bytes) {
    try {
      FS.writeFile(pathOf(name), bytes);
      return {ok: true};
    } catch (error) {
      return {ok: false, reason: error.errno === ENOSPC ? 'the browser\'s storage is full'
                                                        : 'it cannot be stored here'};
    }
  }

  function remove(name, isFolder) {
    try {
      if (isFolder)
        FS.rmdir(pathOf(name));
      else
        FS.unlink(pathOf(name));
      return true;
    } catch (error) {
      return false;
    }
  }

  function makeFolder(name) {
    try {
      FS.mkdir(pathOf(name));
      return true;
    } catch (error) {
      return false;
    }
  }

  return {
    load,
    list,
    read,
    bringIn,
    remove,
    makeFolder,
    filesChanged,
    // The editor says it has changed files (its hooks above have seen each change already):
    // stored at once, the panel left as it is.
    storeNow: () => {
      changed = true;
      if (!storing)
        setTimeout(store, 0);
    },
    failure: () => failure,
    busy: () => storing || changed,
    storedOnce: () => storedOnce,
    // Resolves once every change so far is in the browser's storage (or failed to get there).
    settled: () => (storing || changed ? new Promise((resolve) => settledWaiters.push(resolve))
                                       : Promise.resolve()),
    whenFilesChange: (callback) => { onChange = callback; },
    whenStateChanges: (callback) => { onState = callback; },
  };
})();
