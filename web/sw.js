// Keeps every file of the app for use offline. A first visit keeps what the page itself fetches
// (one download), then the rest; a new version is kept whole beside the old one (reusing the
// files that did not change) and waits until the page, between tests, asks for it.
'use strict';
const CACHE = 'kurun-@VERSION@';
// Each file of this version with the SHA-256 of its contents (scripts/build-web.sh).
const FILES = new Map(@FILES@);
const HASH = 'X-Kurun-SHA256';

// The name a request is kept under: its path below the app's folder ("" is the page).
function nameOf(url) {
  const u = new URL(url);
  const scope = new URL(self.registration.scope);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const name = u.pathname.slice(scope.pathname.length);
  return name === '' ? 'index.html' : name;
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Keeps a response of file `name` if it is this version's (the server may hold another).
async function keep(cache, name, response) {
  if (!response.ok || !FILES.has(name)) return false;
  const body = await response.arrayBuffer();
  const sha = hex(await crypto.subtle.digest('SHA-256', body));
  if (sha !== FILES.get(name)) return false;
  const headers = new Headers(response.headers);
  headers.delete('Content-Encoding');
  headers.delete('Content-Length');
  headers.set(HASH, sha);
  await cache.put(new URL(name, self.registration.scope).href,
                  new Response(body, { status: 200, statusText: 'OK', headers }));
  return true;
}

// A file of this version from an older version's cache, where it is the same.
async function kept(name) {
  for (const key of await caches.keys()) {
    if (!key.startsWith('kurun-') || key === CACHE) continue;
    const hit = await (await caches.open(key)).match(new URL(name, self.registration.scope).href);
    if (hit && hit.headers.get(HASH) === FILES.get(name)) return hit;
  }
  return null;
}

// Every file of this version not kept yet: from an older cache where unchanged, else fetched.
async function keepAll(required) {
  const cache = await caches.open(CACHE);
  for (const name of FILES.keys()) {
    const url = new URL(name, self.registration.scope).href;
    if (await cache.match(url)) continue;
    const old = await kept(name);
    if (old) {
      await cache.put(url, old);
      continue;
    }
    const fresh = await fetch(url, { cache: 'no-cache' });
    if (!(await keep(cache, name, fresh)) && required) throw new Error(`${name}: not this version`);
  }
}

self.addEventListener('install', (event) => {
  // The first version starts at once and keeps what the page fetches through it; a later one
  // is kept whole first, then waits.
  if (!self.registration.active) {
    event.waitUntil(self.skipWaiting());
  } else {
    event.waitUntil(keepAll(true));
  }
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('kurun-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  const what = event.data && event.data.kurun;
  if (what === 'keep') event.waitUntil(keepAll(false).catch((e) => console.warn('keep:', e)));
  if (what === 'update') self.skipWaiting();
});

// The kept copy first (the app works the same with or without a network); a file of the app
// not kept yet is fetched and kept on its way to the page.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const name = nameOf(event.request.url);
  if (name === null || !FILES.has(name)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const url = new URL(name, self.registration.scope).href;
    const hit = await cache.match(url);
    if (hit) return hit;
    const response = await fetch(event.request);
    if (response.ok) event.waitUntil(keep(cache, name, response.clone()).catch(() => false));
    return response;
  })());
});
