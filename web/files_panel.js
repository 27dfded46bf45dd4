// The files panel beside the screen: what the browser's store holds, each file with a
// download link and a delete button, what was set aside as unusable, and ways to bring
// files in from the user's disk. It shows once the page holds the store. Once the store
// holds a file, it asks the browser to keep the store for good, and says so when the
// browser will not.
'use strict';

const FilesPanel = (() => {
  const panel = document.getElementById('files');
  const list = document.getElementById('file-list');
  const setAside = document.getElementById('set-aside');
  const setAsideList = document.getElementById('set-aside-list');
  const empty = document.getElementById('no-files');
  const storeState = document.getElementById('store-state');
  const picker = document.getElementById('file-picker');
  const folderForm = document.getElementById('new-folder');
  const notice = document.getElementById('files-notice');
  const keptState = document.getElementById('store-kept');
  const rows = new Map(); // name -> the row listed: {item, isFolder, time}
  let setAsideShown = null;
  let refreshPending = false;
  let askedToKeep = false;

  // Browsers clear the storage of a site they keep no promise for when they run short of
  // room; asked once there is something to lose. (Firefox asks its user; the others decide.)
  async function askToKeep() {
    if (askedToKeep)
      return;
    askedToKeep = true;
    const storage = navigator.storage;
    let kept = false;
    try {
      kept = !!storage && typeof storage.persist === 'function' &&
             (await storage.persisted() || await storage.persist());
    } catch (error) {
      kept = false;
    }
    keptState.textContent = kept ? '' : 'This browser keeps no promise to hold these files: it ' +
      'may clear them when it runs short of room. Download the ones you want to keep.';
  }

  function sizeText(bytes) {
    return bytes === 1 ? '1 byte' : bytes + ' bytes';
  }

  function downloadLink(bytes, fileName, shownName) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = fileName;
    link.textContent = shownName;
    link.title = 'Download ' + shownName;
    return link;
  }

  function deleteButton(name, onClick) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'delete';
    button.textContent = 'Delete';
    button.dataset.name = name;
    button.setAttribute('aria-label', 'Delete ' + name);
    button.addEventListener('click', onClick);
    return button;
  }

  // The files behind the download links in an element, let go with it.
  function letGo(element) {
    for (const link of element.querySelectorAll('a'))
      URL.revokeObjectURL(link.href);
  }

  // Entries found unusable, each with its reason, its bytes when it has any, and a way to
  // delete it; made again only when what is set aside changes.
  function renderSetAside() {
    const items = FileStore.setAside();
    if (items === setAsideShown)
      return;
    setAsideShown = items;
    letGo(setAsideList);
    setAsideList.replaceChildren();
    setAside.hidden = items.length === 0;
    for (const item of items) {
      const row = document.createElement('li');
      const fileName = item.name.slice(item.name.lastIndexOf('/') + 1) || 'set-aside';
      const name = item.contents ? downloadLink(item.contents, fileName, item.name)
                                 : document.createElement('span');
      if (!item.contents)
        name.textContent = item.name;
      name.classList.add('set-aside-name');
      const reason = document.createElement('span');
      reason.className = 'reason';
      reason.textContent = '(' + item.reason + ')';
      row.append(name, ' ', reason, ' ', deleteButton(item.name, async () => {
        const why = await FileStore.dropSetAside(item.id);
        say(why ? 'The entry ' + item.name + ' could not be deleted (' + why + ').'
                : 'Deleted the entry ' + item.name + ' that was set aside.');
        render();
      }));
      setAsideList.append(row);
    }
  }

  // One file's or folder's line in the list.
  function entryRow(entry) {
    const item = document.createElement('li');
    if (entry.isFolder) {
      const name = document.createElement('span');
      name.className = 'folder';
      name.textContent = entry.name + '/';
      item.append(name);
    } else {
      const link = downloadLink(FileStore.read(entry.name),
                                entry.name.slice(entry.name.lastIndexOf('/') + 1), entry.name);
      link.dataset.name = entry.name;
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = sizeText(entry.size);
      item.append(link, ' ', size);
    }
    item.append(' ', deleteButton(entry.name, () => {
      if (!FileStore.remove(entry.name, entry.isFolder))
        say('The folder ' + entry.name + ' is not empty; delete its files first.');
    }));
    return {item, isFolder: entry.isFolder, time: entry.time};
  }

  // The list brought to what the store holds, by the entries that changed: a row is made
  // anew only for a file that is new or changed, and the rest stay as they are (with the
  // focus, where one of them has it).
  function render() {
    refreshPending = false;
    renderSetAside();
    const entries = FileStore.list();
    empty.hidden = entries.length > 0;
    if (entries.some((entry) => !entry.isFolder))
      askToKeep();
    const wanted = new Map(entries.map((entry) => [entry.name, entry]));
    for (const [name, row] of rows) {
      const entry = wanted.get(name);
      if (!entry || entry.isFolder !== row.isFolder || entry.time !== row.time) {
        letGo(row.item);
        row.item.remove();
        rows.delete(name);
      }
    }
    let next = list.firstChild;
    for (const entry of entries) {
      let row = rows.get(entry.name);
      if (!row) {
        row = entryRow(entry);
        rows.set(entry.name, row);
      }
      if (row.item === next)
        next = next.nextSibling;
      else
        list.insertBefore(row.item, next);
    }
  }

  function refresh() {
    if (!refreshPending) {
      refreshPending = true;
      setTimeout(render, 0);
    }
  }

  function showStoreState() {
    const failure = FileStore.failure();
    storeState.textContent = failure || (FileStore.busy() ? 'Storing…' : 'Kept in this browser.');
    storeState.classList.toggle('failure', !!failure);
  }

  function say(text) {
    notice.textContent = text;
  }

  // Files from the picker or dropped onto the page: all read first, then brought in one
  // after another at once, so that the store and the list take them in one go.
  async function bringIn(files) {
    const read = await Promise.all(files.map((file) => file.arrayBuffer().then(
      (contents) => [file.name, new Uint8Array(contents)], () => [file.name, null])));
    const brought = [], refused = [];
    for (const [name, bytes] of read) {
      const result = bytes ? FileStore.bringIn([[name, bytes]])
                           : {ok: false, reason: 'the browser could not read it'};
      if (result.ok)
        brought.push(name);
      else
        refused.push(name + ' (' + result.reason + ')');
    }
    const said = [];
    if (brought.length)
      said.push(brought.length === 1 ? 'Brought in ' + brought[0] + '.'
                                     : 'Brought in ' + brought.length + ' files.');
    if (refused.length)
      said.push('Not brought in: ' + refused.join(', ') + '.');
    say(said.join(' '));
  }

  function start() {
    picker.addEventListener('change', async () => {
      await bringIn([...picker.files]);
      picker.value = '';
    });
    // Files dropped anywhere on the page come in; the browser does not open them instead.
    document.addEventListener('dragover', (event) => {
      event.preventDefault();
      event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
      event.preventDefault();
      const files = [...event.dataTransfer.files];
      if (files.length)
        bringIn(files);
    });
    folderForm.addEventListener('submit', (event) => {
      event.preventDefault();
      const name = folderForm.elements.folder.value.trim().replace(/^\/+|\/+$/g, '');
      if (!name)
        return;
      const refusal = FileStore.makeFolder(name);
      say(refusal ? 'No folder ' + name + '/ is made: ' + refusal + '.'
                  : 'Made the folder ' + name + '/.');
      folderForm.elements.folder.value = '';
    });
    FileStore.whenFilesChange(refresh);
    FileStore.whenStateChanges(showStoreState);
    FileStore.whenNotice(say);
    render();
    showStoreState();
    panel.hidden = false;
  }

  return {start, say};
})();
