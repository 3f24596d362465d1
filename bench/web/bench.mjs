// The page's figures, in Debian's headless Chromium: the download, the time
// from navigation to the first picture, the processor time the page costs
// while the game waits for keys (the page's main thread, and every process
// of the browser together, beside the same browser showing a blank page),
// the waits and pace timed in the page itself, and a seek in a replay being
// watched. Prints a Markdown table.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {launch, openPage, servePage} from '../../tests/web/page.mjs';
import {processTicks, processTree} from './processes.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const pageDir = process.env.BLOCKWELL_WEB_PAGE || path.join(root, 'build-web');
const benchDir = path.join(pageDir, 'cmake/bench-page');
const seconds = Number(process.env.BENCH_SECONDS || 20);
const ticksPerSecond = 100;
const rows = [];
const row = (figure, measured, target, met) => rows.push(`| ${figure} | ${measured} | ${target} | ${met} |`);

// ---- The download
const size = (name) => fs.statSync(path.join(pageDir, name)).size;
const gzipped = (name) => zlib.gzipSync(fs.readFileSync(path.join(pageDir, name)), {level: 9}).length;
const kb = (n) => `${(n / 1000).toFixed(0)} KB`;
row('index.wasm', `${kb(size('index.wasm'))}, gzipped ${kb(gzipped('index.wasm'))}`, '≤ 700 KB, gzipped ≤ 250 KB',
    size('index.wasm') <= 700000 && gzipped('index.wasm') <= 250000 ? 'yes' : 'no');
row('index.js, index.data (the music, the blank table)', `${kb(size('index.js'))} (gzipped ${kb(gzipped('index.js'))}), ${kb(size('index.data'))}`, '—', '—');

// ---- Processor time of the whole browser: every process under its own.
// The browser is this process's child; our own time is left out.
function browserTicks() {
  return processTree().slice(1).reduce((sum, pid) => sum + processTicks(pid), 0);
}

async function measure(page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = performance.now(), task0 = await taskTime(), ticks0 = browserTicks();
  await page.waitForTimeout(seconds * 1000);
  const wall = (performance.now() - t0) / 1000;
  const task = (await taskTime()) - task0, ticks = browserTicks() - ticks0;
  return {main: (100 * task) / wall, all: (100 * ticks) / ticksPerSecond / wall};
}

const server = await servePage(pageDir);
const benchServer = await servePage(benchDir);
const browser = await launch();
const pct = (v) => `${v.toFixed(2)} %`;

{
  // The browser settles after its start before the blank page is measured.
  const page = await openPage(browser, 'about:blank');
  await page.waitForTimeout(5000);
  const blank = await measure(page);
  row('the browser with a blank page (reference)', `main thread ${pct(blank.main)}, all of the browser ${pct(blank.all)} of a core`, '—', '—');
  await page.context().close();
  // Each screen on a desktop (the page's touch buttons hidden) and on a
  // phone (390 x 844, touch, three device pixels to a CSS pixel: the buttons
  // shown, and pressed by touch, so that they stay so).
  const phone = {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, deviceScaleFactor: 3};
  for (const [device, options] of [['buttons hidden', null], ['buttons shown', phone]]) {
    for (const [what, keys, target] of [
      ['game waiting for keys', ['Enter', 'Enter'], 3],
      ['options menu', ['Enter'], null],
      ['title', [], null],
    ]) {
      const page = await openPage(browser, server.url, options ? await browser.newContext(options) : undefined);
      await page.waitForFunction(() => document.body.classList.contains('graphics'));
      await page.waitForTimeout(1000);
      for (const key of keys) {
        if (options) await page.getByRole('button', {name: key, exact: true}).tap();
        else await page.keyboard.press(key);
        await page.waitForTimeout(600);
      }
      if (keys.length === 2) await page.waitForTimeout(4000);  // past the game screen's opening
      const shown = await page.evaluate(() => getComputedStyle(document.getElementById('pad')).display !== 'none');
      if (shown !== Boolean(options)) throw new Error(`the buttons are ${shown ? 'shown' : 'hidden'} on the ${device} page`);
      const m = await measure(page);
      row(`processor time, ${what}, ${device}`, `main thread ${pct(m.main)}, all of the browser ${pct(m.all)} of a core (${pct(m.all - blank.all)} over the blank page)`,
          target ? `main thread ≤ ${target} %` : '—', target ? (m.main <= target ? 'yes' : 'no') : '—');
      await page.context().close();
    }
  }
}

{
  const times = [];
  for (let i = 0; i < 5; i++) {
    const page = await openPage(browser, server.url);
    await page.waitForFunction(() => Module.blockwellFirstPicture);
    times.push(await page.evaluate(() => Module.blockwellFirstPicture));
    await page.context().close();
  }
  times.sort((a, b) => a - b);
  row('navigation to the first picture (median of 5, a fresh profile each)', `${times[2].toFixed(0)} ms (least ${times[0].toFixed(0)}, most ${times[4].toFixed(0)})`, '≤ 500 ms', times[2] <= 500 ? 'yes' : 'no');
}

{
  const page = await openPage(browser, benchServer.url + 'waits.html');
  await page.waitForFunction(() => document.getElementById('text').textContent.includes('done'), null, {timeout: 120000});
  const lines = (await page.textContent('#text')).trim().split('\n');
  for (const line of lines) {
    const wait = line.match(/^wait (\d+) ms( \(picture unchanged\))?: (.*)$/);
    if (wait) {
      const p99 = Number(line.match(/p99 ([\d.]+)/)[1]);
      const least = Number(line.match(/least (-?[\d.]+)/)[1]);
      row(`WaitMilliseconds(${wait[1]})${wait[2] ? ', no present inside' : ''}`, wait[3], 'p99 ≤ 1 ms over, none short', p99 <= 1 && least >= 0 ? 'yes' : 'no');
    }
    const pace = line.match(/^pace (\d+) ticks: ([\d.]+) s$/);
    if (pace) {
      const s = Number(pace[2]);
      row(`game pace, ${pace[1]} ticks`, `${s.toFixed(3)} s (${(((s - 5.5) / 5.5) * 100).toFixed(2)} %)`, '5.5 s ± 2 %', Math.abs(s - 5.5) <= 0.11 ? 'yes' : 'no');
    }
  }
  await page.context().close();
}

{
  // A seek in a replay being watched: the ten-minute fixture picked as a
  // player picks it, opened paused at its first tick, then sought to its
  // end (the longest seek there is: a seek plays the replay again from its
  // start), back ten seconds from there, and to its start, ten times each.
  // Timed from the timeline's ask to the first frame after the game stands
  // paused at the tick. A seek keeps no snapshot: nothing is held for it.
  const fixture = path.join(root, 'tests/fixtures/replays/ten-minutes.bwreplay');
  const page = await openPage(browser, server.url);
  await page.waitForFunction(() => Module.blockwellStorage && Module.blockwellStorage.db);
  await page.getByRole('button', {name: 'Replays', exact: true}).click();
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.getByRole('button', {name: 'Watch a replay'}).click()]);
  await Promise.all([page.waitForURL(/[?&]watch=/), chooser.setFiles([fixture])]);
  await page.goto(page.url() + '&pause-at=1');
  await page.waitForFunction(() => document.body.classList.contains('watching') && document.getElementById('timeline-slider').value === '1', null, {timeout: 20000});
  const last = Number(await page.getAttribute('#timeline-slider', 'max'));
  const took = {end: [], back: [], start: []};
  for (let i = 0; i < 10; i++) {
    for (const [what, tick] of [['end', last], ['back', last - 182], ['start', 0]]) {
      took[what].push(await page.evaluate((tick) => new Promise((resolve) => {
        const shown = Module.blockwellTimeline;
        const asked = performance.now();
        Module.blockwellTimeline = (at, end, paused) => {
          shown(at, end, paused);
          if (at !== tick || !paused) return;
          Module.blockwellTimeline = shown;
          requestAnimationFrame(() => resolve(performance.now() - asked));
        };
        Module._blockwell_seek(tick);
      }), tick));
      await page.waitForTimeout(200);
    }
  }
  for (const [what, label] of [['end', `to its end (tick ${last})`], ['back', 'ten seconds back from its end'], ['start', 'to its start']]) {
    const t = took[what].sort((a, b) => a - b);
    const most = t[t.length - 1];
    row(`a seek in the ten-minute fixture, ${label}, to the next frame`, `median ${t[5].toFixed(0)} ms, most ${most.toFixed(0)} ms (10 seeks)`, '< 150 ms', most < 150 ? 'yes' : 'no');
  }
  row('memory a seek keeps (snapshots)', 'none: a seek plays the replay again from its start', '< 8 MiB', 'yes');
  await page.context().close();
}

await browser.close();
server.close();
benchServer.close();
console.log(['| figure | measured | target | met |', '|---|---|---|---|', ...rows].join('\n'));
