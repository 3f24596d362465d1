// Builds of the page for the service worker's tests: a copy of the page in
// a folder of the test's own, changed into a new build as the build would
// write it (the page's script and style marked with the build's number, the
// worker written again), and what a tab runs and what the worker keeps.
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {pageDir, root} from './script.mjs';

// Every file of a build, which the worker keeps.
export const buildFiles = ['LICENSES.txt', 'blockwell-192.png', 'blockwell-512.png', 'blockwell-audio.js',
  'blockwell-page.js', 'blockwell-replays.js', 'blockwell-settings.css', 'blockwell-settings.js',
  'blockwell-timeline.js', 'blockwell.css', 'blockwell.png', 'blockwell.webmanifest', 'index.data', 'index.html',
  'index.js', 'index.wasm'];

// The name of a build's cache, as the worker names it.
export const isBuildCache = (name) => /^blockwell-[0-9a-f]{16}$/.test(name);

// A copy of the page (build 1) in a new folder, removed however the test
// ends.
export function copyOfPage(t) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blockwell-build-'));
  t.after(() => fs.rmSync(folder, {recursive: true, force: true}));
  for (const file of buildFiles.concat('blockwell-worker.js')) fs.copyFileSync(path.join(pageDir, file), path.join(folder, file));
  return folder;
}

// The folder's page made build n; returns the cache the worker keeps it in.
export function makeBuild(folder, n) {
  fs.appendFileSync(path.join(folder, 'blockwell-page.js'), `\nwindow.blockwellTestBuild = ${n};\n`);
  fs.appendFileSync(path.join(folder, 'blockwell.css'), `\n#bar {\n  --test-build: ${n};\n}\n`);
  execFileSync('cmake', [`-DPAGE=${folder}`, `-DTEMPLATE=${path.join(root, 'src/platform/web/page/blockwell-worker.js')}`,
    '-P', path.join(root, 'src/platform/web/page/make-worker.cmake')]);
  return cacheOf(folder);
}

// The cache of the build the folder holds now.
export function cacheOf(folder) {
  return 'blockwell-' + /const Build = '([0-9a-f]{16})'/.exec(fs.readFileSync(path.join(folder, 'blockwell-worker.js'), 'latin1'))[1];
}

// The build a tab started with, by its script and its style: [script, style].
export function started(page) {
  return page.evaluate(() => [window.blockwellTestBuild ?? 1,
    Number(getComputedStyle(document.getElementById('bar')).getPropertyValue('--test-build').trim() || 1)]);
}

// The build of the files the tab is served now, asked for again:
// [script, style].
export function served(page) {
  return page.evaluate(async () => {
    const build = async (name, pattern) => {
      const found = [...(await (await fetch(name)).text()).matchAll(pattern)];
      return found.length ? Number(found[found.length - 1][1]) : 1;
    };
    return [await build('blockwell-page.js', /blockwellTestBuild = (\d+)/g), await build('blockwell.css', /--test-build: (\d+)/g)];
  });
}

// The caches of builds, sorted, once no worker is being installed.
export async function buildCaches(page) {
  const names = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.ready;
    while (registration.installing || registration.waiting) await new Promise((resolve) => setTimeout(resolve, 50));
    return caches.keys();
  });
  return names.filter(isBuildCache).sort();
}

// Once the given cache holds every file of its build and its worker has
// taken over, none other being installed: the build is kept whole and
// serves the next start.
export function keptWhole(page, cache) {
  return page.evaluate(async ({cache, count}) => {
    const registration = await navigator.serviceWorker.ready;
    for (;;) {
      const settled = !registration.installing && !registration.waiting && registration.active.state === 'activated';
      if (settled && (await caches.has(cache))) {
        const files = (await (await caches.open(cache)).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
        if (files.length >= count) return files;
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, {cache, count: buildFiles.length});
}

// Once the worker keeps one build alone, every file of it: its cache's
// name and files.
export function kept(page) {
  return page.evaluate(async (count) => {
    const registration = await navigator.serviceWorker.ready;
    for (;;) {
      const names = (await caches.keys()).filter((n) => /^blockwell-[0-9a-f]{16}$/.test(n));
      if (names.length === 1 && registration.active) {
        const files = (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname.slice(1)).sort();
        if (files.length >= count) return {cache: names[0], files};
      }
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }, buildFiles.length);
}
