// scripts/serve-web.sh: the page's large files sent compressed from the
// copies the build wrote beside them, to a client that takes brotli or gzip
// and to none other, the bytes decoded the file's own; a copy older than
// its file never sent; and the page started from it in Chromium, the
// worker keeping every file of the build, each checked by its hash.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {buildFiles, kept} from './builds.mjs';
import {launch} from './page.mjs';
import {pageDir, pictureShown, root} from './script.mjs';

// The script's server on a port the system picks, stopped however the
// test ends.
async function serveWeb(t, folder) {
  const child = spawn(path.join(root, 'scripts/serve-web.sh'), ['0'], {
    env: {...process.env, BLOCKWELL_WEB_PAGE: folder},
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  t.after(() => child.kill());
  const url = await new Promise((resolve, reject) => {
    let said = '';
    child.stdout.on('data', (chunk) => {
      said += chunk;
      const found = /\(http:\/\/127\.0\.0\.1:(\d+)\/\)/.exec(said);
      if (found) resolve(`http://127.0.0.1:${found[1]}/`);
    });
    child.on('exit', (code) => reject(new Error(`serve-web.sh ended (${code}): ${said}`)));
  });
  return url;
}

function get(url, acceptEncoding) {
  return new Promise((resolve, reject) => {
    const headers = acceptEncoding === undefined ? {} : {'Accept-Encoding': acceptEncoding};
    http.get(url, {headers}, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({headers: response.headers, body: Buffer.concat(chunks)}));
    }).on('error', reject);
  });
}

const decode = {br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, none: (bytes) => bytes};

test('the large files go compressed to a client that takes the coding, as the same bytes', async (t) => {
  const url = await serveWeb(t, pageDir);
  const cases = [
    // file, Accept-Encoding (none: no header), the coding sent
    ['index.wasm', 'gzip, deflate, br', 'br'],
    ['index.wasm', 'gzip', 'gzip'],
    ['index.wasm', undefined, 'none'],
    ['index.wasm', 'identity', 'none'],
    ['index.wasm', 'br;q=0, gzip;q=0.5', 'gzip'],
    ['index.wasm', 'BR;Q=0, GZIP;q=0', 'none'],
    ['index.wasm', '*', 'br'],
    ['index.wasm', '*, br;q=0', 'gzip'],
    ['index.js', 'br', 'br'],
    ['index.data', 'gzip', 'gzip'],
    ['LICENSES.txt', 'br', 'br'],
    // A small file has no copies.
    ['blockwell.css', 'gzip, br', 'none'],
    ['index.html', 'gzip, br', 'none'],
  ];
  const types = {'.wasm': 'application/wasm', '.js': 'text/javascript', '.data': 'application/octet-stream',
    '.txt': 'text/plain', '.css': 'text/css', '.html': 'text/html'};
  for (const [file, accept, coding] of cases) {
    const {headers, body} = await get(url + file, accept);
    const what = `${file} to "${accept ?? '(none)'}"`;
    assert.equal(headers['content-encoding'] ?? 'none', coding, what);
    assert.equal(headers['content-type'], types[path.extname(file)], what);
    assert.ok(decode[coding](body).equals(fs.readFileSync(path.join(pageDir, file))), `${what}: the file's bytes`);
    if (fs.existsSync(path.join(pageDir, file + '.br'))) assert.equal(headers.vary, 'Accept-Encoding', what);
  }
});

test('a copy older than its file is never sent', async (t) => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'blockwell-serve-'));
  t.after(() => fs.rmSync(folder, {recursive: true, force: true}));
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html>');
  fs.writeFileSync(path.join(folder, 'index.js'), 'new build');
  fs.writeFileSync(path.join(folder, 'index.js.gz'), zlib.gzipSync('old build'));
  fs.writeFileSync(path.join(folder, 'index.js.br'), zlib.brotliCompressSync('old build'));
  const now = Date.now() / 1000;
  fs.utimesSync(path.join(folder, 'index.js.gz'), now - 60, now - 60);
  fs.utimesSync(path.join(folder, 'index.js.br'), now, now);
  fs.utimesSync(path.join(folder, 'index.js'), now + 0.5, now + 0.5);
  const url = await serveWeb(t, folder);
  for (const accept of ['br', 'gzip', 'gzip, br']) {
    const {headers, body} = await get(url + 'index.js', accept);
    assert.equal(headers['content-encoding'], undefined, accept);
    assert.equal(body.toString(), 'new build', accept);
  }
});

test('the page served compressed starts in Chromium and the worker keeps its files whole', async (t) => {
  const url = await serveWeb(t, pageDir);
  const browser = await launch();
  t.after(() => browser.close());
  const context = await browser.newContext();
  const page = await context.newPage();
  const codings = {};
  page.on('response', async (response) => {
    codings[new URL(response.url()).pathname.slice(1)] = (await response.allHeaders())['content-encoding'] ?? 'none';
  });
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(url);
  await pictureShown(page);
  assert.ok(['br', 'gzip'].includes(codings['index.wasm']), `index.wasm came ${codings['index.wasm']}`);
  // Each file is checked against its hash as the worker keeps it.
  const {files} = await kept(page);
  assert.deepEqual(files, buildFiles);
  await page.reload();
  await pictureShown(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  assert.deepEqual(page.problems, []);
});
