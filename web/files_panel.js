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
  let links = [];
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
    const url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    links.push(url);
    link.href = url;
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

  // Entries found unusable, each with its reason, its bytes when it has any, and a way to
  // delete it.
  function renderSetAside() {
    setAsideList.replaceChildren();
    const items = FileStore.setAside();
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

  function render() {
    refreshPending = false;
    links.forEach((url) => URL.revokeObjectURL(url));
    links = [];
    list.replaceChildren();
    renderSetAside();
    const entries = FileStore.list();
    empty.hidden = entries.length > 0;
    if (entries.some((entry) => !entry.isFolder))
      askToKeep();
    for (const entry of entries) {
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
      list.append(item);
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

  async function bringIn(files) {
    const refused = [];
    for (const file of files) {
      const result = FileStore.bringIn(file.name, new Uint8Array(await file.arrayBuffer()));
      if (!result.ok)
        refused.push(file.name + ' (' + result.reason + ')');
    }
    say(refused.length ? 'Not brought in: ' + refused.join(', ') + '.'
                       : files.length === 1 ? 'Brought in ' + files[0].name + '.'
                                            : 'Brought in ' + files.length + ' files.');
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
      say(FileStore.makeFolder(name) ? 'Made the folder ' + name + '/.'
                                     : 'No folder ' + name + '/ can be made here.');
      folderForm.elements.folder.value = '';
    });
    FileStore.whenFilesChange(refresh);
    FileStore.whenStateChanges(showStoreState);
    render();
    showStoreState();
    panel.hidden = false;
  }

  return {start, say};
})();
