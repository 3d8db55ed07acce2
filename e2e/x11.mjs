// Real X input (XTEST through xdotool) for what WebDriver cannot simulate
// here: WebKitGTK's automation drops keyboard modifiers from wheel events,
// and a synthesized right click would not show whether a native menu grabbed
// the pointer. Commands run from argument vectors, never a shell.
import {execFile} from 'node:child_process';
import {promisify} from 'node:util';

import {patient} from './webdriver.mjs';

const run = promisify(execFile);

// Runs xdotool with `args`; gives its output.
export async function xdotool(...args) {
  const {stdout} = await run('xdotool', args, {timeout: patient(10000)});
  return stdout.trim();
}

// The X window of the top-level window titled exactly `title`.
// A search can fail outright when a window vanishes while it is being
// looked at (GTK maps and drops short-lived windows at start), so it is
// repeated until `timeoutMs` passes.
export async function findWindow(title, timeoutMs = 20000) {
  const escaped = title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const end = Date.now() + patient(timeoutMs);
  for (;;) {
    try {
      const ids = await xdotool('search', '--onlyvisible', '--name', `^${escaped}$`);
      if (ids.length > 0) return ids.split('\n')[0];
    } catch (err) {
      if (Date.now() > end) throw err;
    }
    if (Date.now() > end) throw new Error(`no window titled ${title}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// Moves the pointer to (x, y) in the window's client coordinates (the web
// view fills the window, so these are the page's viewport coordinates).
export async function moveTo(win, x, y) {
  await xdotool('mousemove', '--window', win, String(Math.round(x)), String(Math.round(y)));
}

// Clicks X button `button` where the pointer is (1 left, 3 right, 4 wheel up, 5 wheel down) with
// the keys `modifiers` (e.g. ['ctrl']) held.
export async function click(button, modifiers = []) {
  // Without --window: xdotool then injects through XTEST, as real devices
  // do; with it, it would send synthetic events that GTK ignores.
  const args = [];
  for (const m of modifiers) args.push('keydown', m);
  args.push('click', String(button));
  for (const m of modifiers.slice().reverse()) args.push('keyup', m);
  await xdotool(...args);
}
