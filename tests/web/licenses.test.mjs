// The page's licence notices: LICENSES.txt beside the page, the footer's
// link opening it in a tab of its own, and the game left as it was.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {pageAndBrowser, openPage} from './page.mjs';
import {pageDir, pictureShown} from './script.mjs';

const web = pageAndBrowser(pageDir);

// A heading of LICENSES.txt and a line of its own notice under it: the
// game's licence, each library linked into the page, Emscripten's run-time,
// and the text of a licence the notices refer to by path.
const sections = [
  ['blockwell', 'Permission is hereby granted, free of charge'],
  ['zlib (', 'Jean-loup Gailly'],
  ['libpng (', 'Glenn Randers-Pehrson'],
  ['libxmp (', 'Claudio Matsuoka'],
  ['Emscripten and its run-time: JavaScript glue, libc++', 'The Emscripten Authors'],
  ['musl, as Emscripten ships it', 'Copyright © 2005-2020 Rich Felker'],
  ['libc++, as Emscripten ships it', 'Howard Hinnant'],
  ['The common licence Apache-2.0', 'Apache License'],
];

// The lines under the heading that starts with `start` (a line underlined
// with "=" as long as itself), up to the next heading.
function section(text, start) {
  const lines = text.split('\n');
  const heading = (i) => lines[i] !== '' && /^=+$/.test(lines[i + 1] ?? '') && lines[i + 1].length === lines[i].length;
  const at = lines.findIndex((line, i) => heading(i) && line.startsWith(start));
  if (at < 0) return null;
  let end = at + 2;
  while (end < lines.length && !heading(end)) end++;
  return lines.slice(at + 2, end).join('\n');
}

test('the footer links LICENSES.txt: a tab of its own with every notice, the game kept', async () => {
  const page = await openPage(web.browser, web.url);
  await pictureShown(page);
  const link = page.locator('#bar #licenses');
  assert.equal(await link.textContent(), 'Licences');
  assert.ok(await link.isVisible());

  const [tab] = await Promise.all([page.waitForEvent('popup'), link.click()]);
  await tab.waitForLoadState();
  assert.equal(new URL(tab.url()).pathname, '/LICENSES.txt');
  // Served as a plain text file with no charset, as a simple server does:
  // the file itself must say it is UTF-8.
  const shown = await tab.evaluate(() => ({type: document.contentType, text: document.body.innerText}));
  assert.equal(shown.type, 'text/plain');
  for (const [heading, words] of sections) {
    const body = section(shown.text, heading);
    assert.ok(body !== null, `no section "${heading}"`);
    assert.ok(body.includes(words), `the section "${heading}" does not say "${words}"`);
  }

  // The game's page stays where it was, and the link keeps no focus: the
  // next key is the game's.
  assert.equal(new URL(page.url()).pathname, '/');
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true);
  assert.deepEqual(page.problems, []);
  await page.context().close();
});
