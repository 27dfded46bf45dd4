// Keeps one build of the page whole, so that the page opens without a network once it has
// been loaded and a page load never mixes two builds' files. The scripts, the style and the
// program carry a hash of their content in their names: once kept they are never asked for
// again. The page itself is asked for at every load, past the browser's own cache, so a new
// build shows at once; an answer that is not a page of this site (an error, a captive
// portal's page) or no answer within a few seconds falls back on the kept copy.
// make_site.py writes the build's name and files in.
'use strict';

const Build = '@BUILD@';
// The files of this build, each with the Content-Type it must come with.
const BuildFiles = /* @FILES@ */ {};
const PageName = 'index.html';
const PageWait = 4000;  // milliseconds the network has to answer for the page
const FileWait = 30000; // and for each file being kept

const scope = self.registration.scope;
// Caches belong to the whole origin: each copy of the page, at its own path, keeps its own.
const cachePrefix = 'tesselcraft ' + new URL(scope).pathname + ' ';
const cacheName = cachePrefix + Build;
const pageUrl = new URL(PageName, scope).href;
// The one cache of the builds before the hashed names, whatever their path.
const EarlierCache = 'tesselcraft';

// Other names servers give the same kinds of file.
const OtherTypes = {
  'text/javascript': ['application/javascript', 'application/x-javascript'],
  'application/manifest+json': ['application/json'],
};
const PageMark = /<meta name="tesselcraft-build" content="([^"]*)">/;

function mediaType(response) {
  return (response.headers.get('Content-Type') || '').split(';')[0].trim().toLowerCase();
}

function typeFits(got, wanted) {
  return got === wanted || (OtherTypes[wanted] || []).includes(got);
}

// The network's answer, whole, when it is a 200 of the type wanted within the time given (and
// for the page, a page of this site: of this build when build is given); an error otherwise.
async function fetchWhole(url, type, wait, build) {
  const stop = new AbortController();
  const timer = setTimeout(() => stop.abort(), wait);
  try {
    const response = await fetch(url, {cache: 'no-cache', signal: stop.signal});
    if (response.status !== 200 || response.redirected)
      throw new Error(`${url}: ${response.status}${response.redirected ? ', redirected' : ''}`);
    if (!typeFits(mediaType(response), type))
      throw new Error(`${url}: ${mediaType(response) || 'no type'}, not ${type}`);
    const body = await response.arrayBuffer(); // a cut-off or stalled body fails here
    if (type === 'text/html') {
      const mark = PageMark.exec(new TextDecoder().decode(body));
      if (!mark || (build && mark[1] !== build))
        throw new Error(`${url}: not ${build ? 'this build\'s page' : 'a page of this site'}`);
    }
    const headers = new Headers(response.headers);
    headers.delete('Content-Encoding'); // the body is decoded already
    headers.delete('Content-Length');
    return new Response(body, {status: 200, statusText: response.statusText, headers});
  } finally {
    clearTimeout(timer);
  }
}

// The whole build into its own cache; the worker takes over only once every file is in.
self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await Promise.all(Object.entries(BuildFiles).map(async ([name, type]) => {
      const url = new URL(name, scope).href;
      if (name !== PageName && await cache.match(url))
        return; // a hashed name always holds the same bytes
      await cache.put(url, await fetchWhole(url, type, FileWait, Build));
    }));
    await self.skipWaiting();
  })());
});

// Only now is this build whole: the earlier builds' copies go.
self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if ((name.startsWith(cachePrefix) && name !== cacheName) || name === EarlierCache)
        await caches.delete(name);
    await self.clients.claim();
  })());
});

// The page from the network when it answers with a page of this site in time: of this build,
// or of a later one, whose files all have names of their own and so come from the network
// too. Anything else gets the kept page.
async function page(request) {
  const kept = await caches.match(pageUrl, {cacheName});
  if (!kept)
    return fetch(request);
  try {
    return await fetchWhole(request.url, 'text/html', PageWait);
  } catch (error) {
    return kept;
  }
}

async function buildFile(request, name) {
  const kept = await caches.match(request.url, {cacheName, ignoreSearch: true});
  if (kept)
    return kept;
  try {
    const fresh = await fetchWhole(request.url, BuildFiles[name], FileWait);
    const cache = await caches.open(cacheName);
    await cache.put(new URL(name, scope).href, fresh.clone());
    return fresh;
  } catch (error) {
    return Response.error();
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(scope))
    return;
  const name = request.url.slice(scope.length).replace(/[?#].*$/, '');
  if (name === '' || name === PageName)
    event.respondWith(page(request));
  else if (Object.hasOwn(BuildFiles, name))
    event.respondWith(buildFile(request, name));
  // Anything else, another build's files among them, is the network's.
});
