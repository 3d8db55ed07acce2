// The page view in the editor's window with real samples: a file chosen in
// the welcome screen shows its first page; Ctrl+wheel zooms; a click
// selects (frame drawn), a right-click on the selected object opens the
// context menu, a drag moves, a handle resizes at 100 % and at
// another zoom, Delete removes, Ctrl+Z brings back; Ctrl+S saves through
// the native save dialog and the saved file opens again with the change.
// Figures (file to first page, pointer move to frame, edit to page) go to
// out/page-view.txt, screenshots to out/page-view-*.png.
import assert from 'node:assert/strict';
import {existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {loadavg, tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, describe, test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';

import {sharedSession} from './shared_session.mjs';
import {Keys, patient, startSession} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES ?? '.';
const TITLE = 'TARVO Editor 1.5';
const DELETE = '\uE017';
// The largest samples and an ordinary invoice, for the figures.
const LARGE = ['ofdrw-conv-y-clips-composites.ofd', 'ofdrw-conv-containsJPEG.ofd',
               'ofdrw-conv-nonstandard-res-path.ofd', 'ofdrw-conv-1-vat-einvoice.ofd'];

const figures = [];
const tmp = mkdtempSync(join(tmpdir(), 'page-view-e2e-'));
const HELLO = join(SAMPLES, 'ofdrw-conv-helloworld.ofd');
let session;
let stop = async () => {};

const xdotool = x11.xdotool;

async function screenshot(name) {
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, `page-view-${name}.png`), await session.png());
}

const frames = () => session.execute(`
  return Array.from(document.querySelectorAll('.selection-rect-container'), (e) => {
    const r = e.getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  });`);
const pageSvg = () => session.execute(
  `const l = document.querySelector('.svg-render-layer'); return l ? l.innerHTML : null;`);
// The part of the page that is in view (a page at 100 % can be taller
// than the window).
const pageRect = () => session.execute(`
  const p = document.querySelector('.page-wrapper').getBoundingClientRect();
  const v = document.querySelector('.scroll-area').getBoundingClientRect();
  const x = Math.max(p.left, v.left), y = Math.max(p.top, v.top);
  const right = Math.min(p.right, v.right), bottom = Math.min(p.bottom, v.bottom);
  return {x, y, width: right - x, height: bottom - y};`);

// Waits for `count` frames, the first of which passes `accept`.
async function untilFrames(count, what, accept = () => true) {
  return await session.until(async () => {
    const f = await frames();
    return f.length === count && (count === 0 || accept(f[0])) ? f : undefined;
  }, 10000, what);
}

// Waits until the page shows markup other than `svg` (an edit re-renders it).
const untilPageChanged = (svg, what) => session.until(async () => {
  const now = await pageSvg();
  return now !== svg ? now : undefined;
}, 10000, what);

// Marks the page's layer element; `untilLayerReplaced` then waits until an
// edit's new stamp has replaced it (an edit the renderer draws the same,
// such as a text box resized, leaves the markup as it was).
const markLayer = () => session.execute(
  `document.querySelector('.svg-render-layer').__e2eMarked = true;`);
const untilLayerReplaced = (what) => session.until(() => session.execute(`
  const layer = document.querySelector('.svg-render-layer');
  return !!layer && !layer.__e2eMarked;`), 10000, what);

// The last pointer event the page saw (type and client position), recorded
// by a listener that runs before the page's own.
const lastPointer = () => session.execute(`
  if (!window.__e2ePointer) {
    const seen = window.__e2ePointer = {type: '', x: 0, y: 0};
    for (const type of ['mousedown', 'mousemove', 'mouseup']) {
      document.addEventListener(type, (e) => Object.assign(seen, {type, x: e.clientX, y: e.clientY}),
                                true);
    }
  }
  return window.__e2ePointer;`);

// Real pointer input (X events through xdotool) in viewport pixels: the
// web view fills the window, so these are the window's client coordinates.
// Each step waits until the page has seen it, so a loaded machine neither
// merges the steps nor lets the release overtake them.
async function drag(from, to, steps = 4) {
  const win = await x11.findWindow(TITLE);
  await lastPointer();
  const seen = (type, at) => session.until(async () => {
    const p = await lastPointer();
    return p.type === type && Math.abs(p.x - Math.round(at.x)) <= 1 &&
        Math.abs(p.y - Math.round(at.y)) <= 1 || undefined;
  }, 10000, `the page to see the ${type} at ${Math.round(at.x)},${Math.round(at.y)}`);
  await x11.moveTo(win, from.x, from.y);
  await xdotool('mousedown', '1');
  await seen('mousedown', from);
  let at = from;
  for (let i = 1; i <= steps; ++i) {
    at = {x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps};
    await x11.moveTo(win, at.x, at.y);
    await seen('mousemove', at);
  }
  await xdotool('mouseup', '1');
  await seen('mouseup', at);
}
const click = (at) => drag(at, at, 0);

async function keys(...values) {
  const down = values.map((value) => ({type: 'keyDown', value}));
  const up = values.slice().reverse().map((value) => ({type: 'keyUp', value}));
  await session.actions([{type: 'key', id: 'kb', actions: [...down, ...up]}]);
  await session.releaseActions();
}

// Chooses `path` in the welcome screen's file input; returns the time until
// the page's SVG is in the document.
async function openThroughWelcome(path) {
  const input = await session.find('#file-upload-input-welcome');
  const t0 = performance.now();
  await input.sendKeys(path);
  await session.until(async () => (await session.execute(
    `return !!document.querySelector('.svg-render-layer svg')`)) || undefined, 60000,
  `the first page of ${path}`);
  const ms = performance.now() - t0;
  await settled();
  return ms;
}

// Waits until the page stops moving: the side panels that open with a
// document slide in. Three equal places at three animation frames apart.
async function settled() {
  let last = '';
  let same = 0;
  await session.until(async () => {
    await session.frames(3);
    const now = JSON.stringify(await (await session.find('.page-wrapper')).rect());
    same = now === last ? same + 1 : 0;
    last = now;
    return same >= 3 || undefined;
  }, 10000, 'the page to settle');
}

async function newSession() {
  await stop();
  ({session, stop} = await startSession(PROGRAM));
  await session.waitFor('.welcome-screen');
}

const center = (r) => ({x: r.x + r.width / 2, y: r.y + r.height / 2});
const near = (a, b, tolerance, what) =>
  assert.ok(Math.abs(a - b) <= tolerance, `${what}: ${a} is not within ${tolerance} of ${b}`);

// Selects the page's one object with a marquee over the whole page, unless
// it is selected already; gives its frame.
async function selectObject() {
  const shown = await frames();
  if (shown.length === 1) return shown[0];
  const page = await pageRect();
  await drag({x: page.x + 2, y: page.y + 2}, {x: page.x + page.width - 2, y: page.y + page.height - 2});
  return (await untilFrames(1, 'the frame of the marquee selection'))[0];
}

// Drags the selected object by (dx, dy) and waits for the page drawn again.
async function moveObject(dx, dy) {
  const frame = await selectObject();
  const svg = await pageSvg();
  await drag(center(frame), {x: center(frame).x + dx, y: center(frame).y + dy});
  const [moved] = await untilFrames(1, 'the frame moved by the drag',
                                    (f) => Math.abs(f.x - frame.x - dx) <= 1.5);
  await untilPageChanged(svg, 'the page drawn with the object moved');
  return {frame, moved};
}

after(async () => {
  await stop();
  // Shared machines skew the figures: keep the load they were taken under.
  figures.push(`load average at the end: ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, 'page-view.txt'), figures.join('\n') + '\n');
  console.log(figures.join('\n'));
  rmSync(tmp, {recursive: true, force: true});
});

// Each case starts from the one-object page as the case before left it
// (selected, moved, zoomed); after a failed case, from the page just opened.
describe('page view on a one-object page', () => {
  let original;
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM, 'E2E_PROGRAM names the editor program');
      await newSession();
      await screenshot('welcome');
      const ms = await openThroughWelcome(HELLO);
      figures.push(`file chosen to first page shown (helloworld): ${ms.toFixed(0)} ms`);
      await session.waitFor('.interaction-layer');
      original ??= await pageSvg();
    },
    stop: () => stop(),
  });

  editor.test('the welcome screen opens a file and its first page shows', async () => {
    assert.equal((await session.findAll('.welcome-screen')).length, 0);
    assert.match(original, /<svg/);
    assert.equal(await pageSvg(), original);
    const transform = await (await session.find('.page-wrapper')).attribute('style');
    assert.match(transform, /scale\(1\)/);
  });

  editor.test('a marquee, a click beside and a click on the object select as expected', async () => {
    const frame = await selectObject();
    const page = await pageRect();
    await click({x: page.x + 3, y: page.y + 3});
    await untilFrames(0, 'the selection cleared');
    await click(center(frame));
    const [again] = await untilFrames(1, 'the frame of the clicked object');
    near(again.x, frame.x, 0.5, 'frame left');
    await screenshot('selected');
  });

  editor.test('a right-click on the selected object opens the context menu there', async () => {
    const frame = await selectObject();
    const at = center(frame);
    const win = await x11.findWindow(TITLE);
    await x11.moveTo(win, at.x, at.y);
    await x11.click(3);
    // (A script's undefined arrives as null: keep waiting on either.)
    const menu = await session.until(async () => (await session.execute(`
      const m = document.querySelector('.context-menu');
      if (!m) return null;
      const r = m.getBoundingClientRect();
      return {x: r.x, y: r.y, text: m.textContent};`)) ?? undefined, 10000, 'the context menu');
    assert.match(menu.text, /添加批注/);
    near(menu.x, at.x, 2, 'menu left at the click');
    near(menu.y, at.y, 2, 'menu top at the click');
    assert.equal((await frames()).length, 1, 'the object stays selected');
    await screenshot('context-menu-on-selected');
    await keys('\uE00C');  // Escape
    await session.until(async () => (await session.findAll('.context-menu')).length === 0 || undefined,
                        10000, 'the menu closed');
  });

  editor.test('a drag moves the object and a handle resizes it at 100 %', async () => {
    const {frame, moved} = await moveObject(40, 20);
    near(moved.y - frame.y, 20, 1.5, 'moved down');
    near(moved.width, frame.width, 1, 'width kept');

    await markLayer();
    const handle = (await session.findAll('.resize-handle'))[7];
    const h = center(await handle.rect());
    await drag(h, {x: h.x + 30, y: h.y + 15});
    const [resized] = await untilFrames(1, 'the frame resized by the handle',
                                        (f) => Math.abs(f.width - moved.width - 30) <= 1.5);
    near(resized.height - moved.height, 15, 1.5, 'height grown');
    near(resized.x, moved.x, 1, 'left edge kept');
    // Nothing stays pressed after a release over the handle.
    assert.equal(await (await session.find('.interaction-layer')).attribute('style')
      .then((s) => /cursor: default/.test(s)), true);
    await untilLayerReplaced('the page drawn again after the resize');
  });

  editor.test('Ctrl+wheel zooms and a handle still follows the pointer there', async () => {
    await selectObject();
    const win = await x11.findWindow(TITLE);
    const page = await pageRect();
    await x11.moveTo(win, page.x + page.width / 2, page.y + page.height / 2);
    await x11.click(5, ['ctrl']);
    const style = await session.until(async () => {
      const s = await (await session.find('.page-wrapper')).attribute('style');
      return /scale\(1\)/.test(s) ? undefined : s;
    }, 10000, 'the zoom to change');
    const zoom = Number(/scale\(([\d.]+)\)/.exec(style)[1]);
    await settled();
    assert.ok(zoom > 1 && zoom <= 5, `zoomed in: ${zoom}`);
    await screenshot('zoomed');

    const [frame] = await frames();
    await markLayer();
    const handle = (await session.findAll('.resize-handle'))[7];
    const h = center(await handle.rect());
    await drag(h, {x: h.x + 30, y: h.y + 15});
    const [resized] = await untilFrames(1, `the frame resized by the handle at zoom ${zoom}`,
                                        (f) => Math.abs(f.width - frame.width - 30) <= 2);
    near(resized.height - frame.height, 15, 2, 'height grown on screen');
    await untilLayerReplaced('the page drawn again after the resize');
  });

  editor.test('Delete removes the object and Ctrl+Z brings it back', async () => {
    await selectObject();
    const shown = await pageSvg();
    await session.execute(`document.querySelector('.interaction-layer').focus()`);
    await keys(DELETE);
    await untilFrames(0, 'the frame gone with the object');
    const deleted = await untilPageChanged(shown, 'the page without the object');
    assert.ok(deleted.length < shown.length);
    await screenshot('deleted');
    await keys(Keys.CONTROL, 'z');
    await session.until(async () => (await pageSvg()) === shown || undefined, 10000,
                        'the object back after Ctrl+Z');
  });

  editor.test('Ctrl+S saves through the save dialog; the saved file opens with the change', async () => {
    // An edit of its own, so that the saved page differs from the file's.
    await moveObject(-25, 30);
    const shown = await pageSvg();
    const savedPath = join(mkdtempSync(join(tmp, 'save-')), 'saved.ofd');
    const win = await x11.findWindow(TITLE);
    await xdotool('windowfocus', '--sync', win);
    await session.execute(`document.querySelector('.interaction-layer').focus()`);
    await xdotool('key', '--clearmodifiers', 'ctrl+s');
    // The save dialog has no title of its own: it is the window that takes
    // the focus from the editor.
    const dialog = await session.until(async () => {
      const active = await xdotool('getactivewindow').catch(() => win);
      return active !== win ? active : undefined;
    }, 20000, 'the save dialog');
    await xdotool('windowfocus', '--sync', dialog);
    // The dialog's name entry completes what is typed: a path that did not
    // take (a key dropped or completed away on a loaded display) is typed
    // again. The pauses pace the keys for the dialog; nothing is waited
    // for by them.
    for (let attempt = 0; attempt < 3 && !existsSync(savedPath); ++attempt) {
      await sleep(300);
      await xdotool('key', 'ctrl+a');
      await xdotool('type', '--delay', '30', savedPath);
      await sleep(400);
      await xdotool('key', 'Return');
      const end = Date.now() + patient(5000);
      while (Date.now() < end && !existsSync(savedPath)) await sleep(100);
    }
    assert.ok(existsSync(savedPath), 'the file was written');
    await session.until(() => statSync(savedPath).size > 0 || undefined, 10000, 'the whole file');

    await newSession();
    await openThroughWelcome(savedPath);
    const reopened = await pageSvg();
    // The moved text is drawn where it was left, not where the original
    // file has it. The saved package declares the text's font with an empty
    // FontFile, which reads as a font known by name only; the drawing is
    // the same.
    const drawing = (svg) => svg.replace(/<defs>[\s\S]*?<\/defs>/, '').replace(/>\s+</g, '><');
    assert.notEqual(drawing(reopened), drawing(original));
    assert.equal(drawing(reopened), drawing(shown));
    await screenshot('reopened');
  });
});

// Figures on the largest samples, in the real window: events are dispatched
// in the page (through the same bridge as real input) so the time from the
// event to the applied DOM change can be taken there.
describe('figures on large samples and an invoice', () => {
  const asyncScript = (script, args = []) =>
    session.cmd('POST', '/execute/async', {script, args});

  for (const name of LARGE) {
    test(`${name}: file to page, pointer move to frame, edit to page`, async () => {
      await newSession();
      const path = join(SAMPLES, name);
      const ms = await openThroughWelcome(path);
      figures.push(`${name} (${(statSync(path).size / 1024).toFixed(0)} KB): file chosen to ` +
                   `first page shown ${ms.toFixed(0)} ms`);
      // Select something: press at a few points until a frame shows (a
      // press that selects nothing changes nothing, so each press gets the
      // time an answer takes on a loaded machine).
      const selected = await asyncScript(`
        const done = arguments[arguments.length - 1];
        const layer = document.querySelector('.interaction-layer');
        const r = layer.getBoundingClientRect();
        const points = [[0.5, 0.5], [0.3, 0.3], [0.5, 0.2], [0.7, 0.4], [0.2, 0.6], [0.5, 0.8],
                        [0.1, 0.1], [0.9, 0.1], [0.4, 0.6], [0.6, 0.6]];
        let i = 0;
        // An object's frame (with handles): annotations do not move.
        const next = () => {
          if (document.querySelector('.resize-handle')) return done(true);
          if (i >= points.length) return done(false);
          const [fx, fy] = points[i++];
          const opts = {bubbles: true, clientX: r.x + r.width * fx, clientY: r.y + r.height * fy};
          layer.dispatchEvent(new MouseEvent('mousedown', {...opts, button: 0, buttons: 1}));
          layer.dispatchEvent(new MouseEvent('mouseup', {...opts, button: 0, buttons: 0}));
          setTimeout(next, arguments[0]);
        };
        next();`, [patient(300)]);
      assert.ok(selected, 'an object was selected');
      const moves = await asyncScript(`
        const done = arguments[arguments.length - 1];
        const layer = document.querySelector('.interaction-layer');
        const frame = () => document.querySelector('.selection-rect-container');
        const r = frame().getBoundingClientRect();
        let x = r.x + r.width / 2;
        const y = r.y + r.height / 2;
        // The frame lets presses through: the layer under it starts the move.
        layer.dispatchEvent(new MouseEvent('mousedown',
          {bubbles: true, clientX: x, clientY: y, button: 0, buttons: 1}));
        const times = [];
        const step = () => {
          if (times.length >= 20) return done(times);
          const before = frame().style.left;
          x += 8;
          const t0 = performance.now();
          const obs = new MutationObserver(() => {
            if (frame() && frame().style.left !== before) {
              obs.disconnect();
              times.push(performance.now() - t0);
              requestAnimationFrame(() => setTimeout(step, 0));
            }
          });
          obs.observe(document.querySelector('.selection-overlay'),
                      {attributes: true, subtree: true, childList: true});
          layer.dispatchEvent(new MouseEvent('mousemove',
            {bubbles: true, clientX: x, clientY: y, buttons: 1}));
        };
        setTimeout(step, 100);`);
      // The release commits the move: time until the page shows it.
      const edit = await asyncScript(`
        const done = arguments[arguments.length - 1];
        const layer = document.querySelector('.interaction-layer');
        const old = document.querySelector('.svg-render-layer');
        const t0 = performance.now();
        const obs = new MutationObserver(() => {
          const now = document.querySelector('.svg-render-layer');
          // The layer's element is replaced when the re-rendered page arrives
          // (a move the renderer does not draw leaves the markup as it was).
          if (now && now !== old && now.innerHTML.length > 0) {
            obs.disconnect();
            done(performance.now() - t0);
          }
        });
        obs.observe(document.querySelector('.page-wrapper'),
                    {childList: true, subtree: true, characterData: true});
        layer.dispatchEvent(new MouseEvent('mouseup', {bubbles: true, button: 0, buttons: 0}));
        setTimeout(() => done(-1), arguments[0]);`, [patient(20000)]);
      const sorted = moves.slice().sort((a, b) => a - b);
      const median = sorted[Math.floor(sorted.length / 2)];
      const worst = sorted[sorted.length - 1];
      figures.push(`${name}: pointer move to updated frame median ${median.toFixed(1)} ms, ` +
                   `worst ${worst.toFixed(1)} ms (${moves.length} moves)`);
      figures.push(`${name}: move released to re-rendered page shown ${edit.toFixed(0)} ms`);
      assert.ok(edit > 0, 'the page was rendered again after the edit');
      await screenshot(name.replace(/\.ofd$/, ''));
    });
  }
});
