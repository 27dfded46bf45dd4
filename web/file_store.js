// The folders the editor's files live in, kept in the browser's storage (IndexedDB): the
// user's files in /files, the editor's recovery file in /state. Both are read in before the
// editor starts, and every change is stored in one transaction that lands whole or not at
// all. The database belongs to the page's own address, so copies of the page at two paths of
// one server keep apart. Every entry read is checked: one the page cannot use is set aside
// (kept under a name of its own and named in the files panel) and the rest load.
'use strict';

const FileStore = (() => {
  const FilesFolder = '/files', StateFolder = '/state';
  const Folders = [FilesFolder, StateFolder];
  const ENOSPC = 51; // Emscripten's error numbers are WASI's
  const O_WRONLY = 0o1, O_CREAT = 0o100, O_EXCL = 0o200;
  // What the browser's storage takes beyond a file's bytes, counted against its quota.
  const EntryOverhead = 128;
  // In the database: each file and folder under its path in Entries, what could not be used
  // in SetAside just as it was found, and in Marks what has been done once.
  const Entries = 'entries', SetAside = 'set-aside', Marks = 'marks';
  // Earlier builds kept each folder in a database of its own, named by the folder, for the
  // whole origin; their files are taken in once, and those databases left as they are.
  const EarlierStore = 'FILE_DATA', TakenInMark = 'earlier stores taken in';
  const FileType = 0o100000, FolderType = 0o040000, TypeBits = 0o170000;

  let FS = null;
  let databaseName = null;
  let opening = null;        // a promise of the open database, or null to open it again
  let connection = null;     // the database once open, while it stays open
  let readStore = false;     // the page has read its database in (a database made anew since
                             // then was cleared underneath it)
  let writeWhole = false;    // the next store writes every entry, as into an empty database
  let takenInMarked = false; // the earlier builds' stores are marked as taken in
  // What the database holds: path -> the file's timestamp, or Folder.
  const Folder = 'folder';
  const stored = new Map();
  let changed = false, storing = false, storeQueued = false, storedOnce = false;
  // The room, kept as a running count: what the entries in memory take in the browser's
  // storage, what they took at the browser's last estimate, and the room it gave then.
  let held = 0, heldAtEstimate = 0;
  let room = Infinity;
  let roomChecked = false;   // a write whose room was checked before it began
  let failure = null;        // why the last store failed, or null
  let setAside = [];         // what is set aside: {id, name, reason, contents, value}
  let settledWaiters = [];
  let onChange = () => {}, onState = () => {}, onNotice = () => {};

  const inStore = (path) => Folders.some((folder) => path === folder ||
                                                     path.startsWith(folder + '/'));

  function walk(folder, visit) {
    for (const name of FS.readdir(folder)) {
      if (name === '.' || name === '..')
        continue;
      const path = folder + '/' + name;
      const node = FS.lookupPath(path).node;
      const isFolder = FS.isDir(node.mode);
      visit(path, isFolder, isFolder ? 0 : node.usedBytes || 0, node);
      if (isFolder)
        walk(path, visit);
    }
  }

  // What an entry takes in the browser's storage.
  function footprint(node) {
    return EntryOverhead + (FS.isDir(node.mode) ? 0 : node.usedBytes || 0);
  }

  function countHeld() {
    let total = 0;
    for (const folder of Folders)
      walk(folder, (path, isFolder, size) => { total += EntryOverhead + size; });
    return total;
  }

  // The browser's room, as it estimates it, against what the entries take now: the count is
  // made from the entries once, as the page starts, and every change keeps it since.
  async function estimateRoom() {
    try {
      const estimate = await navigator.storage.estimate();
      room = Math.max(0, estimate.quota - estimate.usage);
    } catch (error) {
      room = Infinity; // no estimate: the store itself will say when it is full
    }
    heldAtEstimate = held;
  }

  const roomLeft = () => room - (held - heldAtEstimate);

  // The node at a path in the store, or null.
  function storedNode(path) {
    try {
      const node = FS.lookupPath(path).node;
      return inStore(FS.getPath(node)) ? node : null;
    } catch (error) {
      return null;
    }
  }

  // A changed file is told by its time, to the millisecond: two writes within one would
  // look like one, and the second would never be stored. Every write gets a time of its
  // own, later than any before it.
  let lastStamp = 0;
  function stamp(node) {
    lastStamp = Math.max(Date.now(), lastStamp + 1);
    node.timestamp = lastStamp;
  }

  // Every change to the folders is seen here: it keeps the count of what they take, and
  // queues the store. A write that would take the store past the browser's quota fails as
  // a full disk does, while the file still holds what it held: the editor then says "Disk
  // full".
  function watchChanges() {
    const original = {};
    for (const name of ['write', 'truncate', 'mknod', 'unlink', 'rmdir', 'rename'])
      original[name] = FS[name];
    FS.write = function (stream, buffer, offset, length, position, canOwn) {
      const args = [stream, buffer, offset, length, position, canOwn];
      if (!stream.path || !inStore(stream.path))
        return original.write.apply(FS, args);
      const before = stream.node.usedBytes || 0;
      const at = position === undefined ? stream.position : position;
      const growth = at + length - before;
      if (!roomChecked && growth > 0 && growth > roomLeft())
        throw new FS.ErrnoError(ENOSPC);
      const written = original.write.apply(FS, args);
      held += (stream.node.usedBytes || 0) - before;
      stamp(stream.node);
      filesChanged(stream.path);
      return written;
    };
    FS.truncate = function (file, length) {
      const node = typeof file === 'string' ? FS.lookupPath(file, {follow: true}).node : file;
      const before = node.usedBytes || 0;
      const result = original.truncate.call(FS, file, length);
      const path = FS.getPath(node);
      if (inStore(path)) {
        held += (node.usedBytes || 0) - before;
        stamp(node);
        filesChanged(path);
      }
      return result;
    };
    // Files and folders are made here, by the editor and by the page alike.
    FS.mknod = function (path, mode, dev) {
      const node = original.mknod.call(FS, path, mode, dev);
      const made = FS.getPath(node);
      if (inStore(made)) {
        held += EntryOverhead;
        filesChanged(made);
      }
      return node;
    };
    for (const name of ['unlink', 'rmdir']) {
      FS[name] = function (path) {
        const node = storedNode(path);
        const result = original[name].call(FS, path);
        if (node)
          held -= footprint(node);
        filesChanged(path);
        return result;
      };
    }
    FS.rename = function (oldPath, newPath) {
      const moved = storedNode(oldPath), replaced = storedNode(newPath);
      const result = original.rename.call(FS, oldPath, newPath);
      if (replaced && replaced !== moved) {
        held -= footprint(replaced);
        // Emscripten's rename leaves the file it replaced findable by its name, to come
        // back once the new one is gone.
        FS.destroyNode(replaced);
      }
      filesChanged(oldPath, newPath);
      return result;
    };
  }

  // IndexedDB's requests and transactions as promises that always settle.
  function requested(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function finished(transaction) {
    return new Promise((resolve, reject) => {
      transaction.oncomplete = () => resolve();
      transaction.onabort = () => reject(
        transaction.error || new DOMException('the browser undid the change', 'AbortError'));
    });
  }

  // Runs fill(transaction) in one transaction; resolves once it has landed, rejects with why
  // it has not (nothing of it then landed). Landed means on the disk: strict durability
  // (an engine that does not know the option takes the transaction without it).
  async function inTransaction(db, stores, fill) {
    const transaction = db.transaction(stores, 'readwrite', {durability: 'strict'});
    const done = finished(transaction);
    try {
      fill(transaction);
    } catch (error) {
      try { transaction.abort(); } catch (ignored) { /* ended already */ }
      await done.catch(() => {});
      throw error;
    }
    await done;
  }

  // Opens a database; with makeIfMissing false, one that does not exist stays so (null).
  // Resolves with the database and whether this open made it.
  function openDatabase(name, makeIfMissing) {
    return new Promise((resolve, reject) => {
      const request = makeIfMissing ? indexedDB.open(name, 1) : indexedDB.open(name);
      let made = false;
      request.onupgradeneeded = (event) => {
        if (!makeIfMissing) {
          request.transaction.abort();
          return;
        }
        made = event.oldVersion === 0;
        const db = request.result;
        for (const store of [Entries, Marks])
          if (!db.objectStoreNames.contains(store))
            db.createObjectStore(store);
        if (!db.objectStoreNames.contains(SetAside))
          db.createObjectStore(SetAside, {autoIncrement: true});
      };
      request.onsuccess = () => {
        request.result.onversionchange = () => request.result.close();
        resolve({db: request.result, made});
      };
      request.onerror = (event) => {
        event.preventDefault();
        if (!makeIfMissing && request.error && request.error.name === 'AbortError')
          resolve({db: null, made: false});
        else
          reject(request.error);
      };
    });
  }

  // The page's database, opened again whenever it has been closed underneath the page: by
  // the browser (the site's data cleared) or for another page that deletes or upgrades it.
  // What the database then holds is not known, so the next store writes everything again;
  // one made anew had been cleared, and the page says so.
  function database() {
    if (!opening) {
      opening = openDatabase(databaseName, true).then(({db, made}) => {
        const lost = () => {
          if (connection !== db)
            return;
          connection = opening = null;
          writeWhole = changed = true;
          onState();
          queueStore();
        };
        db.onversionchange = () => {
          db.close();
          lost();
        };
        db.onclose = lost;
        connection = db;
        if (made && readStore) {
          writeWhole = true;
          onNotice('The browser\'s stored copy of these files had been cleared (the site\'s ' +
                   'data cleared, or the store deleted from another tab): every file here is ' +
                   'stored in it again.');
        }
        return db;
      });
      opening.catch(() => { opening = null; }); // the next store tries again
    }
    return opening;
  }

  async function readAll(db, storeName) {
    const transaction = db.transaction(storeName, 'readonly');
    const store = transaction.objectStore(storeName);
    const [keys, values] = await Promise.all([requested(store.getAllKeys()),
                                              requested(store.getAll())]);
    return keys.map((key, i) => ({key, value: values[i]}));
  }

  function bytesOf(contents) {
    if (contents instanceof Uint8Array)
      return contents;
    if (contents instanceof ArrayBuffer)
      return new Uint8Array(contents);
    if (ArrayBuffer.isView(contents))
      return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    return null;
  }

  // What an entry found in the store describes, or why the page cannot use it. Entries of
  // this page say their kind; those of earlier builds and of other programs give a file mode.
  function examine(key, value) {
    if (typeof key !== 'string')
      return {reason: 'its name is not text'};
    const folder = Folders.find((f) => key.startsWith(f + '/'));
    if (!folder)
      return {reason: 'it lies outside the page\'s folders'};
    const parts = key.slice(folder.length + 1).split('/');
    if (parts.some((part) => part === '' || part === '.' || part === '..' || part.includes('\0')))
      return {reason: 'its name is not a path'};
    if (!value || typeof value !== 'object')
      return {reason: 'it does not describe a file'};
    let kind = value.kind;
    if (kind === undefined && typeof value.mode === 'number') {
      const type = value.mode & TypeBits;
      kind = type === FolderType ? Folder : type === FileType ? 'file' : undefined;
    }
    if (kind !== 'file' && kind !== Folder)
      return {reason: 'it is neither a file nor a folder'};
    // A time of any kind or none: it only tells changes apart.
    const time = value.timestamp instanceof Date ? value.timestamp.getTime() : value.timestamp;
    const timestamp = Number.isFinite(time) ? time : 0;
    if (kind === Folder)
      return {path: key, isFolder: true, timestamp};
    const contents = bytesOf(value.contents);
    if (!contents)
      return {reason: 'it has no contents'};
    return {path: key, isFolder: false, timestamp, contents};
  }

  function existing(path) {
    const found = FS.analyzePath(path);
    return found.exists ? (FS.isDir(found.object.mode) ? Folder : 'file') : null;
  }

  // Into the in-memory folders, making the folders on its way that the store lacks. Returns
  // null once placed, or why it cannot be.
  function place(entry) {
    const parts = entry.path.split('/').slice(1);
    let path = '';
    for (const part of parts.slice(0, -1)) {
      path += '/' + part;
      const there = existing(path);
      if (there === 'file')
        return 'a file has the name of its folder';
      if (!there)
        FS.mkdir(path);
    }
    const there = existing(entry.path);
    if (entry.isFolder) {
      if (there === 'file')
        return 'a file has its name';
      if (!there)
        FS.mkdir(entry.path);
      return null;
    }
    if (there)
      return 'a folder has its name';
    FS.writeFile(entry.path, entry.contents);
    FS.lookupPath(entry.path).node.timestamp = entry.timestamp;
    return null;
  }

  // An entry as this page stores it.
  function entryValue(path, isFolder, node) {
    return isFolder ? {kind: Folder, timestamp: node.timestamp}
                    : {kind: 'file', timestamp: node.timestamp, contents: FS.readFile(path)};
  }

  function stampOf(isFolder, node) {
    return isFolder ? Folder : node.timestamp;
  }

  // Loads what the store holds. Entries that cannot be used are moved to the set-aside store
  // as they are; the earlier builds' databases are read once, their usable files taken in.
  async function readIn(db) {
    const found = await readAll(db, Entries);
    const marks = new Map((await readAll(db, Marks)).map(({key, value}) => [key, value]));
    const unusable = []; // {key, value, reason, from}
    const placed = (key, value, from) => {
      const entry = examine(key, value);
      let reason = entry.reason;
      if (!reason) {
        try {
          reason = place(entry);
        } catch (error) {
          reason = 'it cannot be placed (' + describe(error) + ')';
        }
      }
      if (reason)
        unusable.push({key, value, reason, from});
      return !reason;
    };
    for (const {key, value} of found)
      if (placed(key, value, Entries)) {
        const node = FS.lookupPath(key).node;
        stored.set(key, stampOf(FS.isDir(node.mode), node));
      }

    // The earlier builds' stores, once: a store that cannot be read is left for the next load.
    const takenIn = [];
    let earlierRead = takenInMarked = !!marks.get(TakenInMark);
    if (!earlierRead) {
      try {
        for (const name of Folders) {
          const earlier = (await openDatabase(name, false)).db;
          if (!earlier)
            continue;
          try {
            if (earlier.objectStoreNames.contains(EarlierStore))
              for (const {key, value} of await readAll(earlier, EarlierStore))
                if (!stored.has(key) && placed(key, value, 'an earlier build\'s store'))
                  takenIn.push(key);
          } finally {
            earlier.close();
          }
        }
        earlierRead = true;
      } catch (error) {
        failure = 'The files of the page\'s earlier store could not be read (' + describe(error) +
                  '); they are left as they were, to be tried again at the next load.';
      }
    }

    if (!earlierRead) // set aside when they are read whole, once
      unusable.splice(0, unusable.length, ...unusable.filter((item) => item.from === Entries));
    const fromEntries = unusable.filter((item) => item.from === Entries);
    if (!unusable.length && !takenIn.length && (marks.get(TakenInMark) || !earlierRead))
      return;
    try {
      await inTransaction(db, [Entries, SetAside, Marks], (transaction) => {
        const entries = transaction.objectStore(Entries);
        const aside = transaction.objectStore(SetAside);
        for (const item of unusable)
          aside.add({name: item.key, found: item.value, reason: item.reason, from: item.from,
                     setAsideAt: Date.now()});
        for (const item of fromEntries)
          entries.delete(item.key);
        for (const path of takenIn) {
          const node = FS.lookupPath(path).node;
          entries.put(entryValue(path, FS.isDir(node.mode), node), path);
        }
        if (earlierRead)
          transaction.objectStore(Marks).put(true, TakenInMark);
      });
      takenInMarked = earlierRead;
      for (const path of takenIn) {
        const node = FS.lookupPath(path).node;
        stored.set(path, stampOf(FS.isDir(node.mode), node));
      }
    } catch (error) {
      // Left where they were, to be tried at the next load; the files taken in are stored
      // with the next change.
      failure = 'The browser did not let entries be set aside (' + describe(error) + ').';
    }
  }

  async function readSetAside(db) {
    setAside = (await readAll(db, SetAside)).map(({key, value}) => ({
      id: key,
      name: shownName(value && value.name),
      reason: value && typeof value.reason === 'string' ? value.reason : 'unusable',
      contents: value && value.found ? bytesOf(value.found.contents) : null,
      value, // as it is stored, to store again
    }));
  }

  function shownName(name) {
    const text = String(name);
    return text.startsWith(FilesFolder + '/') ? text.slice(FilesFolder.length + 1) : text;
  }

  // Reads the page's store in, for the page at pagePath (its folder, "/" or "/beta/").
  // Never throws: a store that cannot be read is said in the panel, and the editor starts.
  async function load(fs, pagePath) {
    FS = fs;
    databaseName = 'tesselcraft ' + pagePath;
    for (const folder of Folders)
      FS.mkdir(folder);
    try {
      const db = await database();
      readStore = true;
      await readIn(db);
      await readSetAside(db);
    } catch (error) {
      failure = 'The browser\'s storage cannot be read here (' + describe(error) +
                '): files saved now last only while the page is open.';
    }
    // Only the two stores take files: the other folders of the in-memory file system would
    // lose them on the next load.
    for (const folder of ['/tmp', '/home/web_user', '/home'])
      try { FS.rmdir(folder); } catch (error) { /* already gone */ }
    FS.chmod('/', 0o555);
    FS.chdir(FilesFolder);
    held = countHeld();
    await estimateRoom();
    watchChanges();
    onState();
  }

  function describe(error) {
    if (!error)
      return 'unknown error';
    if (error.name === 'QuotaExceededError')
      return 'the browser\'s storage is full';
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
    queueStore();
  }

  // Timers run only while the editor rests, so the store starts once the operation that
  // changed the files has finished; one timer for however many changes it made.
  function queueStore() {
    if (storeQueued || storing)
      return;
    storeQueued = true;
    setTimeout(() => {
      storeQueued = false;
      store();
    }, 0);
  }

  // Everything that differs from the database, in one transaction; after the database was
  // closed underneath the page, everything the page holds, in place of whatever it holds.
  async function writeChanges() {
    const db = await database();
    const whole = writeWhole;
    const now = new Map();
    for (const folder of Folders)
      walk(folder, (path, isFolder, size, node) => now.set(path, {isFolder, node}));
    const puts = [...now].filter(([path, {isFolder, node}]) =>
      whole || stored.get(path) !== stampOf(isFolder, node));
    const gone = whole ? [] : [...stored.keys()].filter((path) => !now.has(path));
    if (!puts.length && !gone.length && !whole)
      return;
    const written = puts.map(([path, {isFolder, node}]) =>
      [path, entryValue(path, isFolder, node), stampOf(isFolder, node)]);
    const stores = whole ? [Entries, SetAside, Marks] : [Entries];
    try {
      await inTransaction(db, stores, (transaction) => {
        const entries = transaction.objectStore(Entries);
        if (whole) {
          entries.clear();
          for (const item of setAside)
            transaction.objectStore(SetAside).put(item.value, item.id);
          if (takenInMarked)
            transaction.objectStore(Marks).put(true, TakenInMark);
        }
        for (const [path, value] of written)
          entries.put(value, path);
        for (const path of gone)
          entries.delete(path);
      });
    } catch (error) {
      error.notKept = [...written.map(([path]) => path), ...gone];
      throw error;
    }
    if (whole) {
      stored.clear();
      writeWhole = false;
    }
    for (const [path, , stampNow] of written)
      stored.set(path, stampNow);
    for (const path of gone)
      stored.delete(path);
  }

  function notKeptText(paths) {
    const names = paths.map((path) => path.startsWith(StateFolder + '/') ? 'the unsaved work'
                                                                           : shownName(path));
    return [...new Set(names)].join(', ') || 'the changes';
  }

  // The database lost underneath the page may not open again at once (the browser still
  // clearing it): tried again a few times, a little later each time, before it is left to
  // the next change.
  const ReopenTries = 5, ReopenPause = 250;
  let reopenTries = 0;

  async function store() {
    if (storing || !changed)
      return;
    storing = true;
    onState();
    let retry = false;
    try {
      while (changed) {
        changed = false;
        await writeChanges();
        failure = null;
        storedOnce = true;
        reopenTries = 0;
      }
    } catch (error) {
      failure = 'The browser did not keep ' + notKeptText(error.notKept || []) + ' (' +
                describe(error) + '): the files stay here while the page is open, and the ' +
                'next change tries again.';
      // A connection the browser closed without a word is lost all the same.
      if (error.name === 'InvalidStateError' && connection) {
        connection = opening = null;
        writeWhole = true;
      }
      retry = writeWhole && reopenTries < ReopenTries;
    } finally {
      await estimateRoom();
      storing = false;
      if (retry) {
        changed = true;
        setTimeout(queueStore, ReopenPause * ++reopenTries);
      } else if (changed) { // meanwhile
        queueStore();
      } else {
        const waiters = settledWaiters;
        settledWaiters = [];
        waiters.forEach((resolve) => resolve());
      }
      onState();
    }
  }

  // Every file in the user's store, folders first within each folder; each file with its
  // time, which changes with every change to it.
  function list() {
    const entries = [];
    walk(FilesFolder, (path, isFolder, size, node) =>
      entries.push({name: path.slice(FilesFolder.length + 1), isFolder, size,
                    time: isFolder ? null : node.timestamp}));
    return entries.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  }

  const pathOf = (name) => FilesFolder + '/' + name;

  function read(name) {
    return FS.readFile(pathOf(name));
  }

  // Whether the user's store has a file or a folder of that name.
  function exists(name) {
    return FS.analyzePath(pathOf(name)).exists;
  }

  // Why a name the panel is given for a file or a folder would not do, or null: the editor
  // reaches its files by names typed at its name prompt, which takes ASCII only, at most 255
  // characters, and refuses "*" and "?"; and each is made one level down in the store.
  function nameProblem(name) {
    if (/[*?]/.test(name))
      return 'its name has "*" or "?", which the editor\'s name prompt refuses';
    if (!/^[\x20-\x7e]*$/.test(name))
      return 'its name has characters beyond ASCII, which the editor\'s name prompt cannot type';
    if (name.length > 255)
      return 'its name is longer than the 255 characters the editor\'s name prompt takes';
    if (name.includes('/') || name === '.' || name === '..' || name === '')
      return 'a name here has no "/" and is not "." or ".."';
    return null;
  }

  const Full = 'the browser\'s storage is full';

  // A name beside path that no file has, for a file being written.
  function temporaryPath(path) {
    const folder = path.slice(0, path.lastIndexOf('/'));
    for (let n = 1; ; ++n)
      if (!FS.analyzePath(folder + '/.incoming-' + n).exists)
        return folder + '/.incoming-' + n;
  }

  // Brings files in under their own names, each [name, bytes]: all of them, or none, with
  // the reason. The room is checked before any file is touched, and each is written whole
  // under a name of its own before it takes the place of the file it replaces.
  function bringIn(files) {
    let growth = 0;
    for (const [name, bytes] of files) {
      const problem = nameProblem(name);
      if (problem)
        return {ok: false, reason: problem};
      const there = storedNode(pathOf(name));
      if (there && FS.isDir(there.mode))
        return {ok: false, reason: 'a folder has its name'};
      growth += bytes.length + (there ? -(there.usedBytes || 0) : EntryOverhead);
    }
    if (growth > 0 && growth > roomLeft())
      return {ok: false, reason: Full};
    const written = [];
    roomChecked = true;
    try {
      for (const [name, bytes] of files) {
        const temporary = temporaryPath(pathOf(name));
        const stream = FS.open(temporary, O_WRONLY | O_CREAT | O_EXCL);
        written.push(temporary);
        try {
          FS.write(stream, bytes, 0, bytes.length, 0);
        } finally {
          FS.close(stream);
        }
      }
      files.forEach(([name], i) => FS.rename(written[i], pathOf(name)));
      return {ok: true};
    } catch (error) {
      for (const temporary of written)
        if (FS.analyzePath(temporary).exists)
          FS.unlink(temporary);
      return {ok: false, reason: error.errno === ENOSPC ? Full : 'it cannot be stored here'};
    } finally {
      roomChecked = false;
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

  // Makes a folder; null, or why it is not made.
  function makeFolder(name) {
    const problem = nameProblem(name);
    if (problem)
      return problem;
    if (exists(name))
      return 'a file or a folder has that name';
    if (EntryOverhead > roomLeft())
      return Full;
    try {
      FS.mkdir(pathOf(name));
      return null;
    } catch (error) {
      return 'it cannot be made here (' + describe(error) + ')';
    }
  }

  // Deletes an entry that was set aside; resolves with null, or with why it could not.
  async function dropSetAside(id) {
    try {
      await inTransaction(await database(), SetAside,
                          (transaction) => transaction.objectStore(SetAside).delete(id));
      setAside = setAside.filter((item) => item.id !== id);
      return null;
    } catch (error) {
      return describe(error);
    }
  }

  return {
    load,
    list,
    read,
    exists,
    bringIn,
    remove,
    makeFolder,
    filesChanged,
    setAside: () => setAside,
    dropSetAside,
    // The editor says it has changed files (its hooks above have seen each change already):
    // stored at once, the panel left as it is.
    storeNow: () => {
      changed = true;
      queueStore();
    },
    failure: () => failure,
    // The running count of what the entries take, and the same counted from them afresh.
    heldCounts: () => [held, countHeld()],
    busy: () => storing || changed,
    storedOnce: () => storedOnce,
    // Resolves once every change so far is in the browser's storage (or failed to get there).
    settled: () => (storing || changed ? new Promise((resolve) => settledWaiters.push(resolve))
                                       : Promise.resolve()),
    whenFilesChange: (callback) => { onChange = callback; },
    whenStateChanges: (callback) => { onState = callback; },
    whenNotice: (callback) => { onNotice = callback; },
  };
})();
