// The service worker's rule with several tabs of one browser: a tab keeps
// every file of the build it started with until it is reloaded, whatever
// the order tabs open and close in and new builds appear on the server,
// and a build's files are dropped once no tab runs it.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {buildCaches, copyOfPage, kept, keptWhole, makeBuild, served, started} from './builds.mjs';
import {launch, openPage, servePage} from './page.mjs';
import {pictureShown} from './script.mjs';

// A served copy of the page and a browser context with one tab on it,
// controlled by the worker (a first visit is not: its files came from the
// server). Everything is closed and removed however the test ends.
async function firstTab(t) {
  const folder = copyOfPage(t);
  const server = await servePage(folder);
  t.after(server.close);
  const browser = await launch();
  t.after(() => browser.close());
  const context = await browser.newContext();
  const tab = await openPage(browser, server.url, context);
  await pictureShown(tab);
  const first = (await kept(tab)).cache;
  await tab.reload();
  await pictureShown(tab);
  assert.ok(await tab.evaluate(() => navigator.serviceWorker.controller !== null));
  return {folder, url: server.url, browser, context, tab, first};
}

async function openTab({browser, url, context}) {
  const tab = await openPage(browser, url, context);
  await pictureShown(tab);
  return tab;
}

async function reload(tab) {
  await tab.reload();
  await pictureShown(tab);
}

// What each tab started with and is served now: all of it one build.
async function assertBuilds(tabs) {
  for (const [name, [tab, build]] of Object.entries(tabs)) {
    assert.deepEqual(await started(tab), [build, build], `${name} started with build ${build}`);
    assert.deepEqual(await served(tab), [build, build], `${name} is served build ${build}`);
  }
}

// The caches of builds once those of closed tabs are dropped (at a tab's
// start).
async function cachesSettle(tab, expected) {
  let caches = [];
  for (let tries = 0; tries < 50; tries++) {
    caches = await buildCaches(tab);
    if (caches.join() === [...expected].sort().join()) break;
    await tab.waitForTimeout(100);
  }
  return caches;
}

test('two tabs: a tab opened while a new build is kept runs the new one, the open one keeps its own', {timeout: 120000}, async (t) => {
  const web = await firstTab(t);
  const a = web.tab;
  const second = makeBuild(web.folder, 2);
  // A start of the tab still runs build 1; the new one is kept meanwhile.
  await reload(a);
  await keptWhole(a, second);
  await assertBuilds({'the first tab': [a, 1]});

  const b = await openTab(web);
  await assertBuilds({'the tab opened': [b, 2], 'the first tab': [a, 1]});
  assert.deepEqual(await buildCaches(a), [web.first, second].sort(), 'both builds kept while both run');
  // The first tab's files again, long after: still its own.
  await a.waitForTimeout(500);
  await assertBuilds({'the first tab': [a, 1]});

  await reload(a);
  await assertBuilds({'the first tab, reloaded': [a, 2], 'the second tab': [b, 2]});
  assert.deepEqual(await cachesSettle(a, [second]), [second], 'build 1 dropped with its last tab');
  assert.deepEqual([...a.problems, ...b.problems], []);
});

test('two tabs: a second tab opened before the new build is found keeps the old build beside the first', {timeout: 120000}, async (t) => {
  const web = await firstTab(t);
  const a = web.tab;
  const second = makeBuild(web.folder, 2);
  // This start is answered by build 1's worker; build 2 is found during it.
  const b = await openTab(web);
  await keptWhole(b, second);
  await assertBuilds({'the first tab': [a, 1], 'the tab opened': [b, 1]});
  // Closing one of the two leaves build 1 to the other.
  await b.close();
  const c = await openTab(web);
  await assertBuilds({'a third start': [c, 2], 'the first tab': [a, 1]});
  assert.deepEqual(await cachesSettle(c, [web.first, second]), [web.first, second].sort());
  await a.close();
  await reload(c);
  assert.deepEqual(await cachesSettle(c, [second]), [second], 'build 1 dropped once no tab runs it');
  await assertBuilds({'the tab left': [c, 2]});
  assert.deepEqual(c.problems, []);
});

test('three tabs on three builds, each kept whole until its last tab goes', {timeout: 180000}, async (t) => {
  const web = await firstTab(t);
  const a = web.tab;
  const second = makeBuild(web.folder, 2);
  const b = await openTab(web);
  await keptWhole(b, second);
  const third = makeBuild(web.folder, 3);
  // Build 2's worker answers this start; build 3 is found during it.
  await reload(b);
  await keptWhole(b, third);
  const c = await openTab(web);
  await assertBuilds({'the first tab': [a, 1], 'the second tab': [b, 2], 'the third tab': [c, 3]});
  assert.deepEqual(await buildCaches(c), [web.first, second, third].sort());

  // The oldest closed, then the middle one reloaded: their builds go.
  await a.close();
  await reload(c);
  assert.deepEqual(await cachesSettle(c, [second, third]), [second, third].sort(), 'build 1 dropped');
  await assertBuilds({'the second tab': [b, 2], 'the third tab': [c, 3]});
  await reload(b);
  await assertBuilds({'the second tab, reloaded': [b, 3], 'the third tab': [c, 3]});
  assert.deepEqual(await cachesSettle(b, [third]), [third], 'build 2 dropped');
  assert.deepEqual([...a.problems, ...b.problems, ...c.problems], []);
});

// A tab that started under a worker from before the tabs' records (here the
// records dropped and the worker stopped, so that nothing of the tab is
// known) keeps its build when a new one takes over.
test('a tab open with no record keeps the one build kept before the new one', {timeout: 120000}, async (t) => {
  const web = await firstTab(t);
  const a = web.tab;
  await a.evaluate(() => caches.delete('blockwell-tabs'));
  const cdp = await web.context.newCDPSession(a);
  await cdp.send('ServiceWorker.enable');
  await cdp.send('ServiceWorker.stopAllWorkers');
  const second = makeBuild(web.folder, 2);
  const b = await openTab(web);
  await keptWhole(b, second);
  await assertBuilds({'the tab with no record': [a, 1]});
  await reload(a);
  await assertBuilds({'the tab reloaded': [a, 2]});
  assert.deepEqual([...a.problems, ...b.problems], []);
});
