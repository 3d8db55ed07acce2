// The runtime's demonstration tree and the pointer pad in the real window
// (ui_demo), driven through WebDriver and, where WebDriver falls short, real
// X input.
import assert from 'node:assert/strict';
import {mkdirSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {Keys, startSession} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES ?? '.';
const TITLE = 'UI Demo';

let session;
let stop = async () => {};

const textOf = async (css) => await (await session.find(css)).text();
const waitText = (css, expected) => session.until(async () => {
  const text = await textOf(css);
  return text === expected ? text : undefined;
}, 10000, `${css} to read "${expected}"`);

// Each case starts where the case before left the window; after a failed
// case, from a window just started.
const program = sharedSession({
  start: async () => {
    assert.ok(PROGRAM, 'E2E_PROGRAM names the demo program');
    ({session, stop} = await startSession(PROGRAM));
    await session.waitFor('.demo-app');
  },
  stop: () => stop(),
});

describe('demo tree', () => {
  program.test('the window carries its title and opens maximized', async () => {
    const win = await x11.findWindow(TITLE);
    assert.ok(win.length > 0);
    // Maximized: the screen's full width, its height less the title bar
    // (the window manager maximizes the window after it is mapped).
    const [aw, ah] = await session.execute('return [screen.availWidth, screen.availHeight]');
    let rect;
    await session.until(async () => {
      rect = await session.window();
      return rect.width === aw && rect.height > ah - 100 && rect.height <= ah;
    }, 10000, 'the window maximized').catch(() => {
      assert.fail(`maximized on ${aw}x${ah}: ${JSON.stringify(rect)}`);
    });
  });

  program.test('a click re-renders the counter, its SVG marker follows', async () => {
    const button = await session.find('#counter-inc');
    await button.click();
    await button.click();
    await waitText('#counter-value', '2');
    assert.equal(await (await session.find('#marker')).attribute('x'), '20');
    const ns = await session.execute('return document.getElementById("marker").namespaceURI');
    assert.equal(ns, 'http://www.w3.org/2000/svg');
  });

  program.test('typed text is echoed as text, not markup, and the caret stays', async () => {
    const input = await session.find('#name-input');
    await input.click();
    await input.sendKeys('a<b>&c');
    await waitText('#name-echo', 'a<b>&c');
    const facts = await session.execute(`const i = document.getElementById('name-input');
      return [document.getElementById('name-echo').children.length, i.value, i.selectionStart,
              document.activeElement === i]`);
    assert.deepEqual(facts, [0, 'a<b>&c', 6, true]);
  });

  program.test('a keyed list moves its rows instead of rebuilding them', async () => {
    await session.execute(`for (const li of document.querySelectorAll('#list > li'))
      li.__mark = li.textContent;`);
    await (await session.find('#list-rotate')).click();
    const rows = await session.until(async () => {
      const r = await session.execute(`return Array.from(document.querySelectorAll('#list > li'),
        (li) => [li.textContent, li.__mark])`);
      return r[0][0] === 'beta' ? r : undefined;
    }, 10000, "rotated list");
    assert.deepEqual(rows, [['beta', 'beta'], ['gamma', 'gamma'], ['alpha', 'alpha']]);
  });

  program.test('raw inner HTML is shown in the SVG namespace', async () => {
    const ns = await session.execute('return document.getElementById("raw-rect").namespaceURI');
    assert.equal(ns, 'http://www.w3.org/2000/svg');
  });

  program.test('Ctrl+S reaches the app and is kept from the web view', async () => {
    const app = await session.find('.demo-app');
    await session.execute(`document.querySelector('.demo-app').focus();
      if (!window.__keys) {
        window.__keys = [];
        window.addEventListener('keydown', (e) => window.__keys.push([e.key, e.defaultPrevented]));
      }`);
    await session.actions([{type: 'key', id: 'kb', actions: [
      {type: 'keyDown', value: Keys.CONTROL}, {type: 'keyDown', value: 's'},
      {type: 'keyUp', value: 's'}, {type: 'keyUp', value: Keys.CONTROL}]}]);
    await session.releaseActions();
    await waitText('#key-status', 's');
    const keys = await session.execute('return window.__keys');
    assert.deepEqual(keys.find(([k]) => k === 's'), ['s', true]);
    assert.ok(app);
  });

  program.test('a chosen file is read into the app; the same file can be chosen again', async () => {
    const input = await session.find('#file-input');
    const files = ['ofdrw-conv-helloworld.ofd', 'ofdrw-archive-test-ofda.ofd',
                   'ofdrw-conv-helloworld.ofd'];
    for (const name of files) {
      await input.sendKeys(join(SAMPLES, name));
      await waitText('#file-status', `${name}: ${statSync(join(SAMPLES, name)).size} bytes`);
      await session.until(async () => (await input.property('value')) === '', 3000,
                          'input reset after the read');
    }
  });
});

describe('pointer pad', () => {
  // Zooms the pad to 120 % with Ctrl+wheel unless it is there already (the
  // cases below measure in the pad's pixels at that zoom).
  async function padAt120() {
    if ((await textOf('#zoom-status')) === 'zoom 120') return;
    const pad = await (await session.find('#pad')).rect();
    const win = await x11.findWindow(TITLE);
    await x11.moveTo(win, pad.x + 10, pad.y + 10);
    await x11.click(4, ['ctrl']);
    await waitText('#zoom-status', 'zoom 110');
    await x11.click(4, ['ctrl']);
    await waitText('#zoom-status', 'zoom 120');
  }

  program.test('Ctrl+wheel zooms the pad; a plain wheel does not', async () => {
    await padAt120();
    // A plain wheel, then Ctrl+wheel down and up: events arrive in order,
    // so once the last has zoomed back in the first has been handled.
    await session.execute(`window.__zooms = [];
      new MutationObserver(() => window.__zooms.push(document.getElementById('zoom-status').textContent))
        .observe(document.getElementById('zoom-status'), {subtree: true, childList: true, characterData: true});`);
    await x11.click(5);
    await x11.click(5, ['ctrl']);
    await waitText('#zoom-status', 'zoom 110');
    await x11.click(4, ['ctrl']);
    await waitText('#zoom-status', 'zoom 120');
    assert.deepEqual(await session.execute('return window.__zooms'), ['zoom 110', 'zoom 120']);
  });

  program.test('a drag inside the scaled pad reports offsets in its own pixels', async () => {
    await padAt120();
    const padEl = await session.find('#pad');
    const pad = await padEl.rect();
    assert.deepEqual([Math.round(pad.width), Math.round(pad.height)], [240, 120]);
    // Pointer offsets count from the element's centre, in viewport pixels.
    const at = (x, y) => ({type: 'pointerMove', origin: padEl.ref, duration: 0,
                           x: x - 120, y: y - 60});
    await session.actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
      actions: [at(24, 12), {type: 'pointerDown', button: 0}, at(80, 40), at(144, 72),
                {type: 'pointerUp', button: 0}]}]);
    await session.releaseActions();
    await waitText('#drag-status', '20,10 -> 120,60');
  });

  program.test('a right click opens the program menu and no browser menu', async () => {
    await padAt120();
    const pad = await (await session.find('#pad')).rect();
    const inc = await (await session.find('#counter-inc')).rect();
    const before = Number(await textOf('#counter-value'));
    const win = await x11.findWindow(TITLE);
    await x11.moveTo(win, pad.x + 36, pad.y + 24);
    await x11.click(3);
    await waitText('#pad-menu', 'menu at 30,20');
    // A native menu would hold the pointer grab and swallow this click.
    await x11.moveTo(win, inc.x + inc.width / 2, inc.y + inc.height / 2);
    await x11.click(1);
    await waitText('#counter-value', String(before + 1));
  });

  program.test('a screenshot of the window is kept', async () => {
    const png = await session.png();
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    mkdirSync(OUT, {recursive: true});
    writeFileSync(join(OUT, 'demo.png'), png);
  });
});
