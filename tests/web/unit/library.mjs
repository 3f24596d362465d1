// The page's --js-library files (src/platform/web/page/library-*.js) loaded
// as Emscripten's linker loads them, into a context of their own with
// mergeInto, without a browser: each entry by its name, and the helpers
// ($name) callable as the program calls them, by the name without the $.
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';
import {fileURLToPath} from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
export const pageFolder = path.join(root, 'src/platform/web/page');

export const libraryFiles = () =>
  fs.readdirSync(pageFolder).filter((name) => /^library-.*[.]js$/.test(name)).sort();

export function loadLibraries() {
  const library = {};
  const from = {};
  const context = vm.createContext({
    LibraryManager: {library},
    mergeInto: (target, entries) => Object.assign(target, entries),
    TextDecoder,
    URLSearchParams,
  });
  for (const name of libraryFiles()) {
    const before = new Set(Object.keys(library));
    vm.runInContext(fs.readFileSync(path.join(pageFolder, name), 'utf8'), context, {filename: name});
    for (const key of Object.keys(library)) if (!before.has(key)) from[key] = name;
  }
  for (const [key, value] of Object.entries(library)) {
    if (key.startsWith('$') && typeof value === 'function') context[key.slice(1)] = value;
  }
  return {library, from, helpers: context};
}

// One of the page's own scripts, run where no element of the page is: its
// plain functions, which it defines before it looks for any.
export function loadPageScript(name) {
  const context = vm.createContext({document: {getElementById: () => null}});
  vm.runInContext(fs.readFileSync(path.join(pageFolder, name), 'utf8'), context, {filename: name});
  return context;
}
