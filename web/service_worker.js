// Keeps the page's own files, so that the page opens without a network once it has been
// loaded. Each request goes to the network first, so a new build shows at once, and falls
// back on the copy kept when the network is not there.
'use strict';

const Cache = 'tesselcraft';
const PageFiles = ['./', 'index.html', 'page.css', 'keys.js', 'screen_view.js', 'file_store.js',
                   'files_panel.js', 'page.js', 'tesselcraft.js', 'tesselcraft.wasm'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(Cache).then((cache) => cache.addAll(PageFiles)));
  self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin)
    return;
  event.respondWith((async () => {
    const cache = await caches.open(Cache);
    try {
      const response = await fetch(request);
      if (response.ok)
        await cache.put(request, response.clone());
      return response;
    } catch (error) {
      const kept = await cache.match(request, {ignoreSearch: true});
      if (kept)
        return kept;
      throw error;
    }
  })());
});
