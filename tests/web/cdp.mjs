// Chromium driven straight through its DevTools protocol, over a pipe, for
// the tests that put the page away as a browser does. playwright-core
// emulates the focus for every page it drives, which keeps a page visible
// and focused whatever happens to its window: such a page is never frozen
// (Page.setWebLifecycleState) nor hidden by a minimised window.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromiumPath} from './page.mjs';

// A browser of its own profile; headful on the X display given. Its pages
// may play sound before the player did anything, unless autoplay is false.
// (playwright-core's navigations count as the player's doing.)
export async function launchRaw({display, autoplay = true} = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'blockwell-cdp-'));
  const args = ['--no-sandbox', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-first-run',
    '--no-default-browser-check',
    `--autoplay-policy=${autoplay ? 'no-user-gesture-required' : 'document-user-activation-required'}`,
    '--window-size=800,600'];
  if (!display) args.unshift('--headless');
  const env = {...process.env};
  if (display) env.DISPLAY = display;
  const child = spawn(chromiumPath, [...args, 'about:blank'], {stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'], env});
  const pending = new Map();
  let next = 0;
  let buffer = '';
  child.stdio[4].on('data', (chunk) => {
    buffer += chunk.toString();
    for (let end; (end = buffer.indexOf('\0')) >= 0; buffer = buffer.slice(end + 1)) {
      const message = JSON.parse(buffer.slice(0, end));
      const waiting = pending.get(message.id);
      if (!waiting) continue;
      pending.delete(message.id);
      if (message.error) waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
      else waiting.resolve(message.result);
    }
  });
  const send = (method, params = {}, sessionId) =>
    new Promise((resolve, reject) => {
      const id = ++next;
      pending.set(id, {resolve, reject, method});
      child.stdio[3].write(JSON.stringify({id, method, params, ...(sessionId ? {sessionId} : {})}) + '\0');
    });
  const close = async () => {
    await send('Browser.close').catch(() => {});
    await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
    fs.rmSync(profile, {recursive: true, force: true});
  };
  return {send, close};
}

// The browser's first tab, at url, with what a test needs of it.
export async function openRaw(browser, url) {
  let target;
  for (let tries = 0; !target && tries < 100; tries++) {
    target = (await browser.send('Target.getTargets')).targetInfos.find((t) => t.type === 'page');
    if (!target) await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const {sessionId} = await browser.send('Target.attachToTarget', {targetId: target.targetId, flatten: true});
  const page = {send: (method, params) => browser.send(method, params, sessionId)};
  page.evaluate = async (expression) => {
    const r = await page.send('Runtime.evaluate', {expression, returnByValue: true, awaitPromise: true});
    if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description || r.exceptionDetails.text);
    return r.result.value;
  };
  page.waitFor = async (expression, timeout = 10000) => {
    for (const end = Date.now() + timeout; Date.now() < end; await new Promise((resolve) => setTimeout(resolve, 20))) {
      if (await page.evaluate(expression)) return;
    }
    throw new Error(`not so within ${timeout} ms: ${expression}`);
  };
  // A key as a keyboard gives it: Enter, Escape, or a character.
  page.press = async (key) => {
    const named = {Enter: ['Enter', 13, '\r'], Escape: ['Escape', 27, '']}[key];
    const [code, keyCode, text] = named || [`Key${key.toUpperCase()}`, key.toUpperCase().charCodeAt(0), key];
    const event = {key, code, windowsVirtualKeyCode: keyCode, text};
    await page.send('Input.dispatchKeyEvent', {type: 'keyDown', ...event});
    await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode});
  };
  page.windowId = (await browser.send('Browser.getWindowForTarget', {targetId: target.targetId})).windowId;
  await page.send('Page.navigate', {url});
  await page.waitFor('document.readyState === "complete" && typeof Module === "object"');
  return page;
}
