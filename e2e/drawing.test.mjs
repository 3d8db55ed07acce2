// The drawing tools in the editor's window with a real sample: a rectangle
// drawn on the review tab becomes an annotation (the panel opens, the tool
// stays), the same rectangle drawn on the home tab becomes a path object of
// the page (the tool ends), and a text typed into the text box opened by the
// text tool becomes a text object; an image chosen in the native open
// dialog is inserted into this document, which has no DocumentRes part.
// Screenshots go to out/drawing-*.png.
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';
import {fileURLToPath} from 'node:url';

import {sharedSession} from './shared_session.mjs';
import {Keys, patient, startSession} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES ?? '.';
const SAMPLE = join(SAMPLES, 'ofdrw-conv-helloworld.ofd');
const TITLE = 'TARVO Editor 1.5';
// Any real PNG serves as the picture: the editor's own icon.
const PICTURE = fileURLToPath(new URL('../app/assets/window_icon.png', import.meta.url));

let session;
let stop = async () => {};

async function screenshot(name) {
  const png = await session.png();
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, `drawing-${name}.png`), png);
}

// Counts of what the page shows: paths and texts of the page's SVG, the
// annotation cards, whether the canvas is laid over the page.
const facts = () => session.execute(`
  const svg = document.querySelector('.svg-render-layer svg');
  const canvas = Array.from(document.querySelectorAll('.interaction-layer div[tabindex="0"]'))
    .find((d) => d.style.zIndex === '101');
  const panel = document.querySelector('.annotation-panel-container');
  const notice = document.querySelector('.status-notice');
  const undoButton = Array.from(document.querySelectorAll('button')).find((b) => b.title === '撤销');
  return {
    paths: svg ? svg.querySelectorAll('path').length : -1,
    images: svg ? svg.querySelectorAll('image').length : -1,
    notice: notice ? notice.textContent : '',
    undoOn: !!undoButton && !undoButton.disabled,
    text: svg ? svg.textContent : '',
    canvas: !!canvas,
    panelOpen: !!panel && !panel.classList.contains('hidden'),
    hint: canvas ? canvas.lastElementChild.textContent : '',
  };`);

async function until(probe, what) {
  return await session.until(async () => {
    const f = await facts();
    return probe(f) ? f : undefined;
  }, 15000, what);
}

// Clicks the button whose text or title is `label` (tabs and ribbon tools).
async function press(label) {
  const found = await session.execute(`
    const b = Array.from(document.querySelectorAll('button'))
      .find((e) => e.textContent.trim() === arguments[0] || e.title === arguments[0]);
    if (!b) return false;
    b.scrollIntoView({block: 'nearest'});
    b.setAttribute('data-e2e-press', '1');
    return true;`, [label]);
  assert.ok(found, `a button labelled ${label}`);
  const button = await session.find('[data-e2e-press="1"]');
  await session.execute(`document.querySelector('[data-e2e-press="1"]').removeAttribute('data-e2e-press')`);
  await button.click();
}

// A real pointer drag in viewport pixels, in a few steps.
async function drag(from, to, steps = 5) {
  const move = (x, y) => ({type: 'pointerMove', origin: 'viewport', duration: 0,
                           x: Math.round(x), y: Math.round(y)});
  const actions = [move(from.x, from.y), {type: 'pointerDown', button: 0}];
  for (let i = 1; i <= steps; ++i) {
    actions.push(move(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
  }
  actions.push({type: 'pointerUp', button: 0});
  await session.actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'}, actions}]);
  await session.releaseActions();
}

const pageRect = async () => (await session.find('.page-wrapper')).rect();

describe('drawing on a page', () => {
  // Each case starts where the case before left the window; after a failed
  // case, from the sample just opened.
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM, 'E2E_PROGRAM names the editor program');
      ({session, stop} = await startSession(PROGRAM, {args: [SAMPLE]}));
      await session.waitFor('.svg-render-layer svg', 60000);
    },
    stop: () => stop(),
  });

  editor.test('a rectangle drawn on the review tab becomes an annotation and the tool stays', async () => {
    const start = await facts();
    await press('审阅');
    await press('矩形');
    await until((f) => f.canvas, 'the drawing canvas');
    assert.equal((await facts()).hint, '点击并拖动绘制形状');
    const page = await pageRect();
    await drag({x: page.x + 40, y: page.y + 60}, {x: page.x + 160, y: page.y + 120});
    const after = await until((f) => f.paths > start.paths && f.panelOpen, 'the annotation on the page');
    assert.ok(after.canvas, 'the annotation tool stays chosen');
    await screenshot('annotation');
  });

  editor.test('the same rectangle drawn on the home tab becomes a path object and ends the tool', async () => {
    if (!(await facts()).canvas) {
      // The case before did not leave the rectangle tool chosen.
      await press('审阅');
      await press('矩形');
      await until((f) => f.canvas, 'the drawing canvas');
    }
    const start = await facts();
    await press('开始');  // the rectangle tool stays chosen
    await until((f) => f.canvas, 'the canvas still there');
    const page = await pageRect();
    await drag({x: page.x + 60, y: page.y + 160}, {x: page.x + 200, y: page.y + 240});
    const after = await until((f) => f.paths > start.paths && !f.canvas, 'the path object on the page');
    assert.equal(after.paths, start.paths + 1);
    await screenshot('path-object');
  });

  editor.test('a text typed into the text box becomes a text object', async () => {
    await press('插入文本');
    await until((f) => f.canvas, 'the canvas of the text tool');
    const page = await pageRect();
    await drag({x: page.x + 60, y: page.y + 300}, {x: page.x + 260, y: page.y + 340});
    const box = await session.waitFor('textarea');
    await box.sendKeys('你好 OFD');
    const actions = [{type: 'keyDown', value: Keys.CONTROL}, {type: 'keyDown', value: Keys.ENTER},
                     {type: 'keyUp', value: Keys.ENTER}, {type: 'keyUp', value: Keys.CONTROL}];
    await session.actions([{type: 'key', id: 'kb', actions}]);
    await session.releaseActions();
    await until((f) => f.text.includes('你好 OFD'), 'the text on the page');
    await screenshot('text');
  });

  editor.test('an image chosen in the native dialog is inserted into a document without DocumentRes', async () => {
    const start = await facts();
    await press('插入图片');
    await until((f) => f.canvas, 'the canvas of the image tool');
    const page = await pageRect();
    const win = await x11.findWindow(TITLE);
    await drag({x: page.x + 300, y: page.y + 60}, {x: page.x + 420, y: page.y + 180});
    // The open dialog has no title of its own: it is the window that takes
    // the focus from the editor. Only X input reaches it; the page is not
    // asked anything while it is open.
    const dialog = await session.until(async () => {
      const active = await x11.xdotool('getactivewindow').catch(() => win);
      return active !== win ? active : undefined;
    }, 20000, 'the open dialog');
    await x11.xdotool('windowfocus', '--sync', dialog);
    // The location entry completes names while they are typed, and a loaded
    // display can drop keys: a path that did not take is typed again. The
    // pauses pace the keys for the dialog; nothing is waited for by them.
    for (let attempt = 0; attempt < 3; ++attempt) {
      await sleep(300);
      await x11.xdotool('key', '--clearmodifiers', 'ctrl+l');
      await sleep(200);
      await x11.xdotool('key', 'ctrl+a');
      await x11.xdotool('type', '--delay', '30', PICTURE);
      await sleep(400);
      await x11.xdotool('key', 'Return');
      const end = Date.now() + patient(5000);
      let open = true;
      while (open && Date.now() < end) {
        open = (await x11.xdotool('getactivewindow').catch(() => dialog)) === dialog;
        if (open) await sleep(100);
      }
      if (!open) break;
    }
    const after = await until((f) => f.images > start.images && !f.canvas, 'the image on the page');
    assert.equal(after.notice, '', 'no failure is noticed');
    assert.ok(after.undoOn, 'the insertion can be undone');
    await screenshot('image');
  });
});
