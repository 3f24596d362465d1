// What the picture costs the browser, today's path and the others tried
// side by side in one run: each span a page of its own, the paths of a case
// alternated, every process of the browser counted apart (the GPU process,
// where the frames are composited and, with no graphics processor, rastered
// in software; the renderer, the page's own, whose canvas is drawn there;
// the browser process; the rest, the audio and network services), as user +
// system time from /proc/PID/stat over the span, and the page's main thread
// as Chromium counts it. Prints a Markdown table: for each size, screen and
// picture setting, each figure of today's path → the other's (the least and
// the most of the repeats), and the other's share of today's.
//   BENCH_SECONDS   length of each span (default 10)
//   BENCH_REPEATS   spans of each path for each case (default 3)
//   BENCH_SIZES     which of desktop,large,phone (default all)
//   BENCH_SCREENS   which of game,menu,title (default all)
//   BENCH_SETTINGS  which of smooth,pixels (default both)
import fs from 'node:fs';
import path from 'node:path';
import {launch, openPage, servePage} from '../../tests/web/page.mjs';
import {processTicks, processTree} from './processes.mjs';

const root = path.resolve(path.dirname(new URL(import.meta.url).pathname), '../..');
const pageDir = process.env.BLOCKWELL_WEB_PAGE || path.join(root, 'build-web');
const seconds = Number(process.env.BENCH_SECONDS || 10);
const repeats = Number(process.env.BENCH_REPEATS || 3);
const pick = (name, all) => (process.env[name] ? process.env[name].split(',') : all);
const ticksPerSecond = 100;

const sizes = {
  desktop: {label: '960 × 760', options: {viewport: {width: 960, height: 760}}},
  large: {label: '1920 × 1080', options: {viewport: {width: 1920, height: 1080}}},
  phone: {label: 'phone 390 × 844 at 3', options: {viewport: {width: 390, height: 844}, hasTouch: true, isMobile: true, deviceScaleFactor: 3}},
};
const screens = {game: ['Enter', 'Enter'], menu: ['Enter'], title: []};
// The other paths, asked for by the page's parameter for the bench
// (page/library-picture.js), each where it differs from today's: the smooth
// picture shrunk by the page into a canvas as large as it is shown (fit),
// square pixels from a 320 x 200 canvas the compositor enlarges (small).
const allPaths = {today: '', small: '?picture-path=small', fit: '?picture-path=fit'};
const otherPath = {smooth: 'fit', pixels: 'small'};

// Every process under this one, by what it is.
function kindOf(pid) {
  // Chromium writes its own title over its arguments: spaces between them.
  const args = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
  const type = args.find((a) => a.startsWith('--type='));
  if (!type) return 'browser';
  if (type === '--type=gpu-process') return 'gpu';
  if (type === '--type=renderer') return 'renderer';
  return 'other';
}
function ticksByKind() {
  const ticks = {gpu: 0, renderer: 0, browser: 0, other: 0};
  for (const pid of processTree().slice(1)) {
    try {
      ticks[kindOf(pid)] += processTicks(pid);
    } catch {}
  }
  return ticks;
}

async function span(browser, url, size, screen, setting) {
  const context = await browser.newContext(size.options);
  await context.addInitScript((lines) => localStorage.setItem('blockwell.ini', lines), `picture = ${setting}\n`);
  const page = await openPage(browser, url, context);
  await page.waitForFunction(() => document.body.classList.contains('graphics'));
  await page.waitForTimeout(1000);
  for (const key of screens[screen]) {
    if (size.options.hasTouch) await page.getByRole('button', {name: key, exact: true}).tap();
    else await page.keyboard.press(key);
    await page.waitForTimeout(600);
  }
  if (screen === 'game') await page.waitForTimeout(4000);  // past the game screen's opening
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = performance.now(), task0 = await taskTime(), ticks0 = ticksByKind();
  await page.waitForTimeout(seconds * 1000);
  const wall = (performance.now() - t0) / 1000;
  const task = (await taskTime()) - task0, ticks1 = ticksByKind();
  const share = (k) => (100 * (ticks1[k] - ticks0[k])) / ticksPerSecond / wall;
  const m = {main: (100 * task) / wall, gpu: share('gpu'), renderer: share('renderer'), browser: share('browser'), other: share('other')};
  m.all = m.gpu + m.renderer + m.browser + m.other;
  if (page.problems.length) throw new Error(page.problems.join('\n'));
  await context.close();
  return m;
}

const server = await servePage(pageDir);
const browser = await launch();
const figures = ['all', 'gpu', 'renderer', 'browser', 'main'];
const heads = {all: 'all of the browser', gpu: 'GPU process', renderer: 'renderer', browser: 'browser process', main: 'main thread'};
const rows = [];
const range = (list) => {
  const least = Math.min(...list), most = Math.max(...list);
  return least.toFixed(1) === most.toFixed(1) ? least.toFixed(1) : `${least.toFixed(1)}–${most.toFixed(1)}`;
};
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
for (const sizeName of pick('BENCH_SIZES', Object.keys(sizes))) {
  for (const screen of pick('BENCH_SCREENS', Object.keys(screens))) {
    for (const setting of pick('BENCH_SETTINGS', ['smooth', 'pixels'])) {
      const pathNames = ['today', otherPath[setting]];
      const got = Object.fromEntries(pathNames.map((p) => [p, []]));
      // Alternated, each repeat in the other order.
      for (let i = 0; i < repeats; i++) {
        for (const which of i % 2 ? [...pathNames].reverse() : pathNames) got[which].push(await span(browser, server.url + allPaths[which], sizes[sizeName], screen, setting));
      }
      const [first, ...others] = pathNames;
      const cells = [];
      for (const f of figures) cells.push(pathNames.map((p) => range(got[p].map((m) => m[f]))).join(' → '));
      const ratios = others.map((p) => `${(100 * median(got[p].map((m) => m.all)) / median(got[first].map((m) => m.all))).toFixed(0)} %`);
      rows.push(`| ${sizes[sizeName].label} | ${screen} | ${setting}, today → ${others[0]} | ${cells.join(' | ')} | ${ratios.join(', ')} |`);
      process.stderr.write(rows[rows.length - 1] + '\n');
    }
  }
}
await browser.close();
server.close();
console.log([
  `| size | screen | picture, paths | ${figures.map((f) => heads[f]).join(' | ')} | all of the browser, the other / today (medians) |`,
  `|---|---|---|${figures.map(() => '---|').join('')}---|`,
  ...rows,
].join('\n'));
