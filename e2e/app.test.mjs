// The editor's window (tarvo-editor) at start: title, maximized, the
// application stylesheet applied to the layout, no browser menu on a right
// click. Start-up figures go to out/app-startup.txt, a screenshot to
// out/app.png.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {startSession} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const TITLE = 'TARVO Editor 1.5';

let session;
let stop = async () => {};
let startMs = 0;
let windowMs = 0;
let pageMs = 0;

// Time from starting the program alone (no WebDriver) to its main window
// being mapped with its title; the program is stopped again at once.
async function timeToWindow() {
  const t0 = performance.now();
  const child = spawn(PROGRAM, [], {stdio: ['ignore', 'ignore', 'inherit']});
  const exited = new Promise((resolve) => child.once('exit', resolve));
  try {
    await x11.findWindow(TITLE);
    return performance.now() - t0;
  } finally {
    child.kill('SIGTERM');
    await exited;
  }
}

describe('editor window at start', () => {
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM, 'E2E_PROGRAM names the editor program');
      windowMs ||= await timeToWindow();
      const t0 = performance.now();
      ({session, stop} = await startSession(PROGRAM));
      await session.waitFor('.app-container');
      startMs = performance.now() - t0;
      pageMs = await session.execute('return performance.now()');
    },
    stop: () => stop(),
  });

  editor.test('the window carries its title and opens maximized', async () => {
    const win = await x11.findWindow(TITLE);
    assert.ok(win.length > 0);
    // The window manager maximizes the window after it is mapped.
    let rect;
    await session.until(async () => {
      rect = await session.window();
      return rect.width >= 1500 && rect.height >= 900;
    }, 10000, 'the window maximized').catch(() => {
      assert.fail(`maximized: ${JSON.stringify(rect)}`);
    });
  });

  editor.test('the layout is there and the stylesheet is applied to it', async () => {
    const facts = await session.execute(`
      const q = (s) => document.querySelector(s);
      const cs = (s) => getComputedStyle(q(s));
      const root = q('.app-container');
      return {
        rootClass: root.className,
        order: Array.from(root.children, (e) => e.tagName === 'STYLE' ? 'style' : e.className),
        main: Array.from(q('.main-content').children, (e) => e.className),
        rootDisplay: cs('.app-container').display,
        rootDirection: cs('.app-container').flexDirection,
        rootHeight: root.getBoundingClientRect().height,
        innerHeight: window.innerHeight,
        bodyBg: getComputedStyle(document.body).backgroundColor,
        bodyOverflow: getComputedStyle(document.body).overflow,
        accent: getComputedStyle(document.documentElement).getPropertyValue('--accent-color').trim(),
        toolbarBg: cs('.top-toolbar').backgroundColor,
        statusMinHeight: cs('.status-bar-wrapper').minHeight,
        sidebarWidth: q('.sidebar-container').getBoundingClientRect().width,
        mainDirection: cs('.main-content').flexDirection,
      };`);
    assert.equal(facts.rootClass, 'app-container Light');
    assert.deepEqual(facts.order, ['style', 'top-toolbar', 'main-content', 'status-bar-wrapper']);
    assert.deepEqual(facts.main, [
      'sidebar-container hidden', 'page-viewer', 'annotation-panel-container hidden']);
    assert.equal(facts.rootDisplay, 'flex');
    assert.equal(facts.rootDirection, 'column');
    assert.equal(facts.rootHeight, facts.innerHeight);
    assert.equal(facts.bodyBg, 'rgb(243, 242, 241)');
    assert.equal(facts.bodyOverflow, 'hidden');
    assert.equal(facts.accent, '#0078d4');
    assert.equal(facts.toolbarBg, 'rgb(241, 236, 236)');
    assert.equal(facts.statusMinHeight, '44px');
    assert.equal(facts.sidebarWidth, 0);
    assert.equal(facts.mainDirection, 'row');
  });

  editor.test('a right click shows no browser menu', async () => {
    await session.execute(`
      window.__menu = [];
      document.addEventListener('contextmenu', (e) => window.__menu.push(e.defaultPrevented));
      window.__clicks = 0;
      document.addEventListener('click', () => { window.__clicks += 1; });`);
    const viewer = await (await session.find('.page-viewer')).rect();
    const win = await x11.findWindow(TITLE);
    await x11.moveTo(win, viewer.x + viewer.width / 2, viewer.y + viewer.height / 2);
    await x11.click(3);
    const seen = await session.until(async () => {
      const m = await session.execute('return window.__menu');
      return m.length > 0 ? m : undefined;
    }, 10000, 'the contextmenu event');
    assert.deepEqual(seen, [true]);
    // A native menu would hold the pointer grab and swallow this click.
    await x11.moveTo(win, viewer.x + viewer.width / 3, viewer.y + viewer.height / 3);
    await x11.click(1);
    await session.until(async () => (await session.execute('return window.__clicks')) > 0 || undefined,
      10000, 'the click after the right click');
  });

  editor.test('start-up figures and a screenshot are kept', async () => {
    mkdirSync(OUT, {recursive: true});
    const lines = [
      `program start to its visible main window: ${windowMs.toFixed(0)} ms`,
      `launch through WebDriver to the layout in the page: ${startMs.toFixed(0)} ms`,
      `page navigation to the layout seen by WebDriver (at most): ${pageMs.toFixed(0)} ms`,
    ];
    writeFileSync(join(OUT, 'app-startup.txt'), lines.join('\n') + '\n');
    console.log(lines.join('\n'));
    const png = await session.png();
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    writeFileSync(join(OUT, 'app.png'), png);
  });
});
