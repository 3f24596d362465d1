// What the browser tests share: the page served from build-web/ on a port
// of its own, Debian's Chromium headless through playwright-core, and the
// page's console watched for errors.
import {before, after} from 'node:test';
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import {chromium} from 'playwright-core';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  // No charset, as the simplest servers send it (Python's among them).
  '.txt': 'text/plain',
};

// Serves the files of one folder (no others: a name with a folder in it is
// refused) until close().
export function servePage(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://page').pathname).slice(1) || 'index.html';
    const file = path.join(folder, name);
    if (name.includes('/') || name.startsWith('.') || !fs.existsSync(file)) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => {
    // Closed, it drops the connections a browser keeps open too: the page
    // is then as good as offline.
    let closed = false;
    const close = () => {
      if (closed) return;
      closed = true;
      server.close();
      server.closeAllConnections();
    };
    server.listen(0, '127.0.0.1', () => resolve({url: `http://127.0.0.1:${server.address().port}/`, close}));
  });
}

// The page served and a browser for the tests of one file: started before
// them, closed after. Its fields are there once the tests run.
export function pageAndBrowser(folder) {
  const web = {};
  before(async () => {
    web.server = await servePage(folder);
    web.url = web.server.url;
    web.browser = await launch();
  });
  after(async () => {
    await web.browser.close();
    web.server.close();
  });
  return web;
}

export const chromiumPath = process.env.BLOCKWELL_CHROMIUM || '/usr/lib/chromium/chromium';

export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: ['--autoplay-policy=no-user-gesture-required', '--no-sandbox'],
  });
}

// A new page (its own storage, unless a context is given) with its console
// errors and uncaught exceptions gathered in page.problems.
export async function openPage(browser, url, context) {
  const ctx = context || (await browser.newContext({viewport: {width: 960, height: 760}}));
  const page = await ctx.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  await page.goto(url);
  return page;
}

// The table as the browser stores it, or another record of the page's
// storage (laid out as Emscripten's IDBFS lays out /kept), or null.
export async function storedTable(page, name = '/kept/his.dat') {
  const bytes = await page.evaluate(
    (name) =>
      new Promise((resolve) => {
        const open = indexedDB.open('/kept');
        open.onerror = () => resolve(null);
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) return resolve(null);
          const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(name);
          get.onsuccess = () => resolve(get.result ? Array.from(get.result.contents) : null);
          get.onerror = () => resolve(null);
        };
      }),
    name,
  );
  return bytes && Buffer.from(bytes);
}

// Puts a table into the browser's storage, as IDBFS would have stored it;
// a string is stored as it is (a record that holds no bytes).
export async function storeTable(page, bytes) {
  await page.evaluate(
    (contents) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/kept');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const put = open.result
            .transaction('FILE_DATA', 'readwrite')
            .objectStore('FILE_DATA')
            .put({timestamp: new Date(), mode: 0o100644, contents: typeof contents === 'string' ? contents : new Uint8Array(contents)}, '/kept/his.dat');
          put.onsuccess = () => resolve();
          put.onerror = () => reject(put.error);
        };
      }),
    typeof bytes === 'string' ? bytes : Array.from(bytes),
  );
}

// The stored table once its first entry is the name given (a save is
// stored a moment after the name is entered), or the table stored then.
export async function tableWithName(page, name) {
  for (let tries = 0; tries < 50; tries++) {
    const table = await storedTable(page);
    if (table && table.subarray(1, 1 + name.length).toString('latin1') === name) return table;
    await page.waitForTimeout(100);
  }
  return storedTable(page);
}

// From the title: a game, its pieces dropped until it is lost, and the name
// entry (where the table has room for a game that scored nothing), its
// letters cleared: drops pressed while the curtain closes type P, the Down
// key's code.
export async function lostToNameEntry(page) {
  await page.waitForTimeout(1000);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(600);
  await page.keyboard.press('Enter');
  await page.waitForTimeout(5000);
  while (!(await page.evaluate(() => document.body.classList.contains('typing')))) {
    await page.keyboard.press('ArrowDown');
    await page.waitForTimeout(250);
  }
  for (let i = 0; i < 7; i++) await page.keyboard.press('Backspace');
}
