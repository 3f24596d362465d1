// The page's service worker: it keeps the files of each build a tab runs,
// so that the page starts with no network, and never hands a tab the files
// of two builds. Written at build time (make-worker.cmake): the build is
// named by a hash of its files, and each file's own hash is checked as it
// is kept, so a build that changes on the server while it is being fetched
// is not kept at all (the next start tries again).
//
// The rule: a tab keeps every file of the build it started with until it
// is reloaded. The browser looks for a new worker at every start; a new
// build is fetched whole into a cache of its own and then serves every
// start from then on, while each tab already open goes on being served
// from the cache of the build it started with, whichever worker answers.
// So nothing depends on which tabs are open, or on the order they open and
// close in: the worker that answers a start writes down the tab's build
// (by the id of the tab the start makes), and a build's cache goes once no
// open tab is written down for it.
'use strict';

const Build = '@BLOCKWELL_BUILD@';
const Files = @BLOCKWELL_FILES@;
const cacheOf = (build) => 'blockwell-' + build;
const isBuildCache = (name) => /^blockwell-[0-9a-f]{16}$/.test(name);
// Which build each tab started with, one record a tab, kept where the
// worker of a later build (or this one, started again) finds it.
const Tabs = 'blockwell-tabs';
// A tab is among the clients only once its page has begun: until its first
// file the record of a tab being opened is kept this long, open or not.
const TabStartMs = 60 * 1000;

const scope = new URL(self.registration.scope);
const nameOf = (url) => {
  const u = new URL(url);
  if (u.origin !== scope.origin || !u.pathname.startsWith(scope.pathname)) return null;
  const name = u.pathname.slice(scope.pathname.length) || 'index.html';
  return Object.prototype.hasOwnProperty.call(Files, name) ? name : null;
};
const tabKey = (id) => new URL('blockwell-tab/' + encodeURIComponent(id), scope);

const hex = (buffer) => Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheOf(Build));
    for (const [name, sha256] of Object.entries(Files)) {
      const response = await fetch(new URL(name, scope), {cache: 'no-store'});
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      const bytes = await response.clone().arrayBuffer();
      if (hex(await crypto.subtle.digest('SHA-256', bytes)) !== sha256) throw new Error(`${name} is not of build ${Build}`);
      await cache.put(new URL(name, scope), response);
    }
    // Kept whole: the next start may have it. The tabs open go on with
    // their own builds, so there is nothing to wait for.
    await adoptTabs();
    await self.skipWaiting();
  })().catch(async (error) => {
    await caches.delete(cacheOf(Build));
    throw error;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(adoptTabs().then(tidy));
});

// The build of each tab this worker has looked up, and the tabs it has seen
// ask for a file (their pages had begun).
const tabBuilds = new Map();
const begun = new Set();

async function writeTab(id, build, hasBegun) {
  tabBuilds.set(id, build);
  const tabs = await caches.open(Tabs);
  await tabs.put(tabKey(id), new Response(JSON.stringify({build, at: Date.now(), begun: hasBegun})));
}

async function readTab(id) {
  const kept = await caches.match(tabKey(id), {cacheName: Tabs});
  return kept ? kept.json().catch(() => null) : null;
}

// The build a tab started with, asked at each of its files. A tab with no
// record (one the browser gave no id at its start, or that started under a
// worker before these records) is given this worker's build at its first
// file: the worker that answered its start, as good as always.
async function buildOf(id) {
  if (begun.has(id)) return tabBuilds.get(id);
  const record = await readTab(id);
  const build = (record && record.build) || Build;
  await writeTab(id, build, true);
  begun.add(id);
  return build;
}

// The tabs this worker takes over that have no record started under a
// worker from before the records, which kept one build at a time: the one
// build kept besides this worker's is theirs. Done once this worker's files
// are kept, before it can answer a tab (which may come before its activate
// event), and again as it takes over, for a tab started in between.
async function adoptTabs() {
  const others = (await caches.keys()).filter((name) => isBuildCache(name) && name !== cacheOf(Build));
  if (others.length !== 1) return;
  const build = others[0].slice('blockwell-'.length);
  for (const tab of await self.clients.matchAll({includeUncontrolled: true, type: 'window'})) {
    if (!(await readTab(tab.id))) await writeTab(tab.id, build, true);
  }
}

// Drops the records of tabs that are gone and the caches of builds that no
// tab runs any more, this worker's own build kept. While another worker is
// being installed its cache is being filled: then nothing is dropped.
let tidying = null;
let tidyAgain = false;
function tidy() {
  if (tidying) {
    tidyAgain = true;
    return tidying;
  }
  tidying = (async () => {
    do {
      tidyAgain = false;
      await tidyOnce();
    } while (tidyAgain);
  })().finally(() => {
    tidying = null;
  });
  return tidying;
}

const anotherBeingKept = () => self.registration.installing !== null || self.registration.waiting !== null;

async function readTabs(tabs) {
  return Promise.all((await tabs.keys()).map(async (key) => ({
    key,
    id: decodeURIComponent(new URL(key.url).pathname.split('/').pop()),
    record: await tabs.match(key).then((kept) => kept && kept.json()).catch(() => null),
  })));
}

async function tidyOnce() {
  if (anotherBeingKept()) return;
  const tabs = await caches.open(Tabs);
  // The records before the clients: a tab that begins in between is then
  // one whose record says it has not, and is kept.
  const records = await readTabs(tabs);
  const open = new Set((await self.clients.matchAll({includeUncontrolled: true, type: 'all'})).map((c) => c.id));
  for (const {key, id, record} of records) {
    if (record && (open.has(id) || (!record.begun && Date.now() - record.at < TabStartMs))) continue;
    await tabs.delete(key);
    tabBuilds.delete(id);
    begun.delete(id);
  }
  // Read again: a tab started meanwhile has its build kept.
  const used = new Set([Build]);
  for (const {record} of await readTabs(tabs)) if (record) used.add(record.build);
  for (const name of await caches.keys()) {
    if (isBuildCache(name) && !used.has(name.slice('blockwell-'.length)) && !anotherBeingKept()) await caches.delete(name);
  }
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const name = nameOf(request.url);
  if (!name) return;
  const start = request.mode === 'navigate';
  event.respondWith((async () => {
    let build = Build;
    if (start) {
      // The tab this start makes runs this worker's build, written down
      // before its page can ask for a file.
      if (event.resultingClientId) await writeTab(event.resultingClientId, Build, false);
    } else if (event.clientId) {
      const first = !begun.has(event.clientId);
      build = await buildOf(event.clientId);
      // A tab's first file: the page it replaced (a reload) is gone by now.
      if (first) event.waitUntil(tidy());
    }
    // Looked up without opening the cache, which would make an empty one.
    const kept = await caches.match(new URL(name, scope), {cacheName: cacheOf(build)});
    return kept || fetch(request);
  })());
  if (start) event.waitUntil(tidy());
});
