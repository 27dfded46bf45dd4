// Tiles shared by link: Share puts the editor's tile (and its palette, when it is not the
// one the editor starts with) into the page's address after "#", as #tile=...&palette=...,
// each the file's bytes in base64url without padding, and copies that address. Opening
// such an address adds the tile to the browser's files as shared.tile (shared.pal), under
// a name no file has yet, and takes the part after "#" out of the address. The part after
// "#" never leaves the browser: nothing is sent anywhere.
'use strict';

const ShareLink = (() => {
  const TileBytes = 404, PaletteBytes = 768;
  const Parts = {tile: TileBytes, palette: PaletteBytes};
  // The longest fragment a tile and a palette make: "#tile=" 539 characters "&palette=" 1024.
  const LongestFragment = '#tile=&palette='.length + encodedLength(TileBytes) +
                          encodedLength(PaletteBytes);
  // The link this tab made last: a reload of it is this tab's own tile, not one shared.
  const OwnLinkKey = 'tesselcraft own link';

  const button = document.getElementById('share-button');
  const box = document.getElementById('share');
  const state = document.getElementById('share-state');
  const field = document.getElementById('share-link');

  function encodedLength(bytes) {
    return Math.ceil((bytes * 4) / 3);
  }

  function toBase64url(bytes) {
    let text = '';
    for (const byte of bytes)
      text += String.fromCharCode(byte);
    return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  function fromBase64url(text) {
    const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  function heap(at, length) {
    return Module.HEAPU8.slice(at, at + length);
  }

  // The tile and the palette a fragment holds, or why it holds none the editor can load.
  function parse(fragment) {
    if (fragment.length > LongestFragment)
      return {reason: `it is ${fragment.length} characters long after "#", longer than a ` +
                      'tile and a palette make'};
    const found = {};
    for (const part of fragment.slice(1).split('&')) {
      const equals = part.indexOf('=');
      const name = equals < 0 ? part : part.slice(0, equals);
      const value = equals < 0 ? '' : part.slice(equals + 1);
      if (!Object.hasOwn(Parts, name))
        return {reason: `it holds "${name.slice(0, 20)}", which is neither tile nor palette`};
      if (Object.hasOwn(found, name))
        return {reason: `it gives the ${name} twice`};
      if (!/^[A-Za-z0-9_-]*$/.test(value))
        return {reason: `its ${name} has characters that base64url has not`};
      // Exactly the characters the bytes make, and nothing in the last one's unused bits,
      // so that one tile has one link.
      const bytes = value.length === encodedLength(Parts[name]) ? fromBase64url(value) : null;
      if (!bytes || toBase64url(bytes) !== value)
        return {reason: `its ${name} is not the ${Parts[name]} bytes of a ${name} file ` +
                        `(${encodedLength(Parts[name])} characters of base64url)`};
      found[name] = bytes;
    }
    if (!found.tile)
      return {reason: 'it holds no tile'};
    const width = found.tile[0] | (found.tile[1] << 8);
    const height = found.tile[2] | (found.tile[3] << 8);
    if (width !== 20 || height !== 20)
      return {reason: `its tile says it is ${width}x${height}, and a tile is 20x20`};
    return found;
  }

  function ownLink() {
    try {
      return sessionStorage.getItem(OwnLinkKey);
    } catch (error) {
      return null; // no session storage here: every link is taken in
    }
  }

  function rememberOwnLink(fragment) {
    try {
      sessionStorage.setItem(OwnLinkKey, fragment);
    } catch (error) { /* a reload then takes this tab's own tile in as shared */ }
  }

  function fileName(number, ending) {
    return (number === 1 ? 'shared' : 'shared-' + number) + ending;
  }

  // The link's files into the store under the first names no file or folder has, both or
  // neither; says what it did. The editor's own tile, saved or not, is left as it is.
  function takeIn() {
    const fragment = location.hash;
    if (fragment === '' || fragment === '#' || fragment === ownLink())
      return;
    const found = parse(fragment);
    if (found.reason) {
      FilesPanel.say('The link was not taken in: ' + found.reason + '. Nothing was changed.');
      return;
    }
    let number = 1;
    while (FileStore.exists(fileName(number, '.tile')) ||
           (found.palette && FileStore.exists(fileName(number, '.pal'))))
      ++number;
    const tileName = fileName(number, '.tile'), paletteName = fileName(number, '.pal');
    const kept = FileStore.bringIn(found.palette ? [[tileName, found.tile],
                                                    [paletteName, found.palette]]
                                                 : [[tileName, found.tile]]);
    if (!kept.ok) {
      FilesPanel.say('The link was not taken in: ' + kept.reason + '. Nothing was changed.');
      return;
    }
    history.replaceState(history.state, '', location.pathname + location.search);
    FilesPanel.say(found.palette
      ? `Added ${tileName} and ${paletteName} from the link: L loads the tile in edit mode, ` +
        'and the palette in palette mode.'
      : `Added ${tileName} from the link: L in edit mode loads it.`);
  }

  async function share() {
    const tile = heap(Module._TesselcraftTileFile(), TileBytes);
    const paletteAt = Module._TesselcraftPaletteFile();
    let fragment = '#tile=' + toBase64url(tile);
    if (paletteAt)
      fragment += '&palette=' + toBase64url(heap(paletteAt, PaletteBytes));
    const address = location.href.replace(/#.*$/, '') + fragment;
    history.replaceState(history.state, '', address);
    rememberOwnLink(fragment);
    field.value = address;
    box.hidden = false;
    const what = paletteAt ? 'the tile and its palette' : 'the tile';
    try {
      await navigator.clipboard.writeText(address);
      state.textContent = `Copied the link, which holds ${what}: paste it where you share.`;
    } catch (error) {
      state.textContent = `The browser did not let the page copy the link, which holds ${what}: ` +
                          'copy it from here.';
      field.focus();
      field.select();
    }
  }

  // Once the files are read in; the editor's calls are there from then on.
  function start() {
    takeIn();
    window.addEventListener('hashchange', takeIn);
    button.addEventListener('click', share);
    button.disabled = false;
  }

  return {start, parse};
})();
