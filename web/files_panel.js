// The files panel beside the screen: what the browser's store holds, each file with a
// download link and a delete button, and ways to bring files in from the user's disk.
'use strict';

const FilesPanel = (() => {
  const list = document.getElementById('file-list');
  const empty = document.getElementById('no-files');
  const storeState = document.getElementById('store-state');
  const picker = document.getElementById('file-picker');
  const folderForm = document.getElementById('new-folder');
  const notice = document.getElementById('files-notice');
  let links = [];
  let refreshPending = false;

  function sizeText(bytes) {
    return bytes === 1 ? '1 byte' : bytes + ' bytes';
  }

  function render() {
    refreshPending = false;
    links.forEach((url) => URL.revokeObjectURL(url));
    links = [];
    list.replaceChildren();
    const entries = FileStore.list();
    empty.hidden = entries.length > 0;
    for (const entry of entries) {
      const item = document.createElement('li');
      if (entry.isFolder) {
        const name = document.createElement('span');
        name.className = 'folder';
        name.textContent = entry.name + '/';
        item.append(name);
      } else {
        const link = document.createElement('a');
        const url = URL.createObjectURL(new Blob([FileStore.read(entry.name)],
                                                 {type: 'application/octet-stream'}));
        links.push(url);
        link.href = url;
        link.download = entry.name.slice(entry.name.lastIndexOf('/') + 1);
        link.dataset.name = entry.name;
        link.textContent = entry.name;
        link.title = 'Download ' + entry.name;
        const size = document.createElement('span');
        size.className = 'size';
        size.textContent = sizeText(entry.size);
        item.append(link, ' ', size);
      }
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'delete';
      remove.textContent = 'Delete';
      remove.dataset.name = entry.name;
      remove.setAttribute('aria-label', 'Delete ' + entry.name);
      remove.addEventListener('click', () => {
        if (!FileStore.remove(entry.name, entry.isFolder))
          say('The folder ' + entry.name + ' is not empty; delete its files first.');
      });
      item.append(' ', remove);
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
  }

  return {start};
})();
