// The page's service worker: it keeps the files of one build, so that the
// page starts with no network, and never hands a page the files of two
// builds. Written at build time (make-worker.cmake): the build is named by
// a hash of its files, and each file's own hash is checked as it is kept,
// so a build that changes on the server while it is being fetched is not
// kept at all (the next start tries again).
//
// A new build is fetched and kept beside the old one when the browser looks
// for a new worker (at a start). The old build goes on serving every tab
// that runs it; at the next start with no other tab of the page open, the
// new build takes over before the page's first file is served, and the
// old files are dropped.
'use strict';

const Build = '@BLOCKWELL_BUILD@';
const Files = @BLOCKWELL_FILES@;
const Cache = 'blockwell-' + Build;
const scope = new URL(self.registration.scope);
const nameOf = (url) => {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const name = u.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(Files, name) ? name : null;
};

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(Cache);
    for (const [name, sha256] of Object.entries(Files)) {
      const response = await fetch(new URL(name, scope), {cache: 'no-store'});
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      const bytes = await response.clone().arrayBuffer();
      if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== sha256) throw new Error(`${name} is not of build ${Build}`);
      await cache.put(new URL(name, scope), response);
    }
  })().catch(async (error) => {
    await caches.delete(Cache);
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith('blockwell-') && name !== Cache) await caches.delete(name);
    }
  })());
});

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

// A start (a page's navigation) while a newer build waits: with no other
// tab of the page running this one, the new build takes over, and the
// start begins again with it. Meanwhile the page is a blank one of its own
// that loads nothing of either build. It is answered at once: the new
// worker takes over only once this one has answered.
let handedTo = null;
function handOver(request, name) {
  const waiting = self.registration.waiting;
  if (!waiting || waiting === handedTo || request.mode !== 'navigate' || name !== 'index.html') return null;
  return self.clients.matchAll({type: 'window'}).then((tabs) => {
    if (tabs.length > 1) return null;
    handedTo = waiting;
    waiting.postMessage('take over');
    const page = '<!doctype html><meta charset="utf-8"><title>blockwell</title><link rel="icon" href="data:,">' +
      '<body style="background:#000"><script>' +
      'navigator.serviceWorker.addEventListener("controllerchange", () => location.reload());' +
      'setTimeout(() => location.reload(), 3000);</script>';
    return new Response(page, {headers: {'Content-Type': 'text/html; charset=utf-8'}});
  });
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = nameOf(request.url);
  if (!name) return;
  event.respondWith((async () => {
    const handed = await handOver(request, name);
    if (handed) return handed;
    const kept = await caches.open(Cache).then((cache) => cache.match(new URL(name, scope)));
    return kept || fetch(request);
  })());
});
