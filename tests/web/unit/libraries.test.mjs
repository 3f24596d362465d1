// The page's --js-library files as a whole: what the link needs of them.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import test from 'node:test';

import {loadLibraries, root} from './library.mjs';

const {library, from} = loadLibraries();
const isEntry = (key) => typeof library[key] === 'function' && !key.includes('__');
const imports = Object.keys(library).filter((key) => isEntry(key) && !key.startsWith('$'));

test('every entry is written as a function, which Emscripten names in the program', () => {
  for (const key of Object.keys(library).filter(isEntry)) {
    assert.match(library[key].toString(), /^function\s*\(/, `${key} (${from[key]})`);
  }
});

test("every entry's helpers are entries of their own", () => {
  for (const key of Object.keys(library).filter((k) => k.endsWith('__deps'))) {
    for (const dep of library[key]) assert.ok(isEntry(dep), `${key} names ${dep}, which is none`);
  }
  // A helper used and not named in __deps would be missing from the program.
  const helpers = Object.keys(library).filter((key) => isEntry(key) && key.startsWith('$'));
  for (const key of Object.keys(library).filter(isEntry)) {
    const text = library[key].toString();
    for (const helper of helpers) {
      if (helper !== key && new RegExp(`\\b${helper.slice(1)}\\(`).test(text)) {
        assert.ok((library[`${key}__deps`] || []).includes(helper), `${key} uses ${helper} without naming it in ${key}__deps`);
      }
    }
  }
});

test('every import is declared in the C++ of the page, and each declared there is here', () => {
  const folder = path.join(root, 'src/platform/web');
  const declared = new Set();
  for (const name of fs.readdirSync(folder).filter((n) => n.endsWith('.cpp'))) {
    const text = fs.readFileSync(path.join(folder, name), 'utf8');
    for (const block of text.matchAll(/extern "C" \{([^}]*)\}|extern "C" ([^{;]*\);)/g)) {
      for (const m of (block[1] || block[2]).matchAll(/(\w+)\(/g)) declared.add(m[1]);
    }
  }
  for (const key of imports) assert.ok(declared.has(key), `${key} (${from[key]}) is declared nowhere`);
  for (const name of declared) {
    if (!name.startsWith('blockwell_')) assert.ok(imports.includes(name), `${name} is declared and in no library`);
  }
});

test('the imports that wait are the link\'s ASYNCIFY_IMPORTS, and only those', () => {
  const cmake = fs.readFileSync(path.join(root, 'src/platform/web/CMakeLists.txt'), 'utf8');
  const listed = /set\(BLOCKWELL_PAGE_WAITING_IMPORTS "([^"]*)"/.exec(cmake);
  assert.ok(listed, 'BLOCKWELL_PAGE_WAITING_IMPORTS is set in src/platform/web/CMakeLists.txt');
  const waiting = imports.filter((key) => /Asyncify\.handle(Sleep|Async)/.test(library[key].toString()));
  assert.deepEqual(listed[1].split(',').sort(), waiting.sort());
});
