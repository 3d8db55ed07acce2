// The window's layout at other sizes, with a real sample: 600 px wide it
// shows the page view and the ribbon's open, save and print items, 900 px
// wide also find; a page zoomed out to 50 % sits whole at the top of the
// view, centred across it; a document opened over a scrolled one starts at
// the top of its first page; the context menu of an item near the window's
// bottom-right corner opens inside the window, and Escape or a click
// beside it closes it. Screenshots go to out/layout-*.png.
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {startSession} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const TITLE = 'TARVO Editor 1.5';
const ESCAPE = '\uE00C';

let session;
let stop = async () => {};

// Whether the element showing `icon` in the ribbon's left toolbar is the
// topmost element at its own centre, inside the window.
const SHOWN = `
  const b = Array.from(document.querySelectorAll('.left-toolbar button, .left-toolbar label'))
    .find((e) => e.textContent.includes(arguments[0]));
  if (!b) return false;
  const r = b.getBoundingClientRect();
  const x = r.x + r.width / 2, y = r.y + r.height / 2;
  if (r.width === 0 || x < 0 || y < 0 || x > innerWidth || y > innerHeight) return false;
  const top = document.elementFromPoint(x, y);
  return !!top && (b === top || b.contains(top));`;

// Every check below waits until what it looks at holds, rather than looking
// once after some frames: on a loaded machine the window manager, the page
// and the program answer late, and a layout seen one frame too early is no
// fault of the program.
async function resize(width, height) {
  await session.cmd('POST', '/window/rect', {width, height});
  await session.until(async () => await session.execute(
    'return innerWidth === arguments[0] && innerHeight === arguments[1]', [width, height]), 10000,
  `the window ${width} x ${height} px`);
}

// Polls `probe` until `ok` holds for what it gives or the time runs out,
// and gives the last value either way, for the assertions to describe.
async function settled(probe, ok, timeoutMs = 10000) {
  let last;
  try {
    await session.until(async () => ok(last = await probe()), timeoutMs);
  } catch (err) {
    if (!String(err.message).startsWith('timed out')) throw err;
  }
  return last;
}

// The page's and the page view's boxes, read in one go.
const pageAndView = () => session.execute(`
  const box = (css) => {
    const r = document.querySelector(css).getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height};
  };
  return {page: box('.page-wrapper'), view: box('.scroll-area')};`);

const zoomText = () => session.execute('return document.querySelector(".zoom-display").textContent');

// Clicks the zoom button `index` (0 out, 1 in) until the zoom reads `want`.
async function zoomTo(want, index) {
  const button = (await session.findAll('.zoom-button'))[index];
  for (let i = 0; i < 20 && (await zoomText()) !== want; ++i) {
    const zoom = await zoomText();
    await button.click();
    await session.until(async () => (await zoomText()) !== zoom, 10000, `zoom ${want}`);
  }
  assert.equal(await zoomText(), want);
}

async function pressEscape() {
  await session.actions([{type: 'key', id: 'kb', actions: [{type: 'keyDown', value: ESCAPE},
                                                           {type: 'keyUp', value: ESCAPE}]}]);
  await session.releaseActions();
}

async function screenshot(name) {
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, `layout-${name}.png`), await session.png());
}

describe('layout at other sizes', () => {
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM && SAMPLES, 'E2E_PROGRAM and E2E_SAMPLES are set');
      ({session, stop} = await startSession(PROGRAM, {args: [join(SAMPLES, 'ofdrw-conv-helloworld.ofd')]}));
      await session.waitFor('.svg-render-layer svg', 60000);
    },
    stop: () => stop(),
  });

  editor.test('600 px wide: the page view, open, save and print; 900 px: find too', async () => {
    // The page view's box and the icons that are not shown.
    const layout = async (icons) => {
      const hidden = [];
      for (const icon of icons) {
        if (!(await session.execute(SHOWN, [icon]))) hidden.push(icon);
      }
      const viewer = await session.execute(`
        const r = document.querySelector('.page-viewer').getBoundingClientRect();
        return {width: r.width, height: r.height};`);
      return {viewer, hidden};
    };
    await resize(600, 600);
    const narrow = await settled(() => layout(['\u{1F4C2}', '\u{1F4BE}', '\u{1F5A8}']),
      ({viewer, hidden}) => viewer.height >= 150 && viewer.width >= 500 && hidden.length === 0);
    assert.ok(narrow.viewer.height >= 150 && narrow.viewer.width >= 500, `page view ${JSON.stringify(narrow.viewer)}`);
    assert.deepEqual(narrow.hidden, [], 'open, save and print shown at 600 px');
    await screenshot('600');
    await resize(900, 800);
    const wide = await settled(() => layout(['\u{1F4C2}', '\u{1F4BE}', '\u{1F5A8}', '\u{1F50E}']),
      ({hidden}) => hidden.length === 0);
    assert.deepEqual(wide.hidden, [], 'open, save, print and find shown at 900 px');
    await screenshot('900');
  });

  editor.test('a page zoomed out to 50 % sits whole at the top of the view, centred', async () => {
    await resize(1400, 1000);
    await zoomTo('50%', 0);
    const sides = ({page, view}) => ({
      top: Math.abs(page.y - view.y),
      left: page.x - view.x,
      right: view.x + view.width - (page.x + page.width),
      whole: page.y + page.height <= view.y + view.height,
    });
    const {page, view} = await settled(pageAndView, (boxes) => {
      const s = sides(boxes);
      return s.top <= 1 && Math.abs(s.left - s.right) <= 20 && s.whole;
    });
    const {top, left, right, whole} = sides({page, view});
    assert.ok(top <= 1, `at the top: ${JSON.stringify({page, view})}`);
    assert.ok(Math.abs(left - right) <= 20, `centred: ${left} and ${right}`);
    assert.ok(whole, 'whole');
    await screenshot('half');
  });

  editor.test('a document opened over a scrolled one starts at the top of its first page', async () => {
    await resize(1000, 700);
    // The user zooms in and scrolls the page down.
    await zoomTo('150%', 1);
    await session.until(async () => (await session.execute(`
      const area = document.querySelector('.scroll-area');
      area.scrollTop = area.scrollHeight;
      return area.scrollTop;`)) > 100, 10000, 'the page view scrolled down');
    await (await session.find('.file-upload-btn input')).sendKeys(join(SAMPLES, 'libofd-sample1-12pages.ofd'));
    await session.until(async () => (await session.execute(
      'return document.querySelector(".page-indicator")?.textContent')) === '1 / 12',
    60000, 'the second document');
    await session.until(async () => (await session.execute(`
      const area = document.querySelector('.scroll-area');
      return area.scrollTop === 0 && area.scrollLeft === 0 && area.scrollHeight > area.clientHeight + 100;`)),
    10000, 'the new document at its top (and taller than the view)');
    await session.waitFor('.svg-render-layer svg', 60000);
    const {page, view} = await settled(pageAndView, (boxes) => Math.abs(boxes.page.y - boxes.view.y) <= 1);
    assert.ok(Math.abs(page.y - view.y) <= 1, `at the top: ${JSON.stringify({page, view})}`);
    await screenshot('new-document');
  });

  editor.test('the menu of an item near the bottom-right corner opens inside the window; Escape or a click beside it closes it', async () => {
    await resize(900, 650);
    await (await session.find('.file-upload-btn input')).sendKeys(join(SAMPLES, 'ofdrw-conv-helloworld.ofd'));
    await session.until(async () => (await session.execute(`
      return document.querySelector(".page-indicator")?.textContent === '1 / 1' &&
        !!document.querySelector('.svg-render-layer svg');`)), 60000, 'the one-page sample');
    // Its one text object (31.7, 25.4, 40.5 x 5 mm) at 400 %, scrolled as far
    // towards the view's bottom-right corner as the page allows.
    await zoomTo('400%', 1);
    // Aimed again before every press, so that the press lands where the
    // object is then, whatever moved the page since the last one.
    const aim = () => session.until(() => session.execute(`
      const area = document.querySelector('.scroll-area');
      const view = area.getBoundingClientRect();
      const centre = () => {
        const page = document.querySelector('.page-wrapper').getBoundingClientRect();
        const mm = page.width / 210;
        return {x: page.x + 51.95 * mm, y: page.y + 27.9 * mm};
      };
      let c = centre();
      area.scrollLeft += c.x - (view.right - 30);
      area.scrollTop += c.y - (view.bottom - 30);
      c = centre();
      const inView = c.x > view.left && c.x < view.right && c.y > view.top && c.y < view.bottom;
      return inView && innerWidth - c.x < 200 && innerHeight - c.y < 300 ? c : false;`), 10000,
    'the text object near the window\'s bottom-right corner');
    const win = await x11.findWindow(TITLE);
    // The menu's box with the window's size at the same moment.
    const menuRect = () => session.execute(`
      const m = document.querySelector('.context-menu');
      if (!m) return null;
      const r = m.getBoundingClientRect();
      return {x: r.x, y: r.y, right: r.right, bottom: r.bottom, width: r.width, height: r.height,
              focused: document.activeElement === m, innerWidth, innerHeight};`);
    let point;
    const open = async () => {
      point = await aim();
      await x11.moveTo(win, point.x, point.y);
      await x11.click(3);
      // Laid out whole (the page's own frames may lag a first layout).
      return await session.until(async () => {
        const r = await menuRect();
        return r && r.width >= 200 && r.height > 200 ? r : false;
      }, 10000, 'the context menu');
    };
    const closed = (what) => session.until(async () => (await menuRect()) === null, 10000, what);

    const menu = await open();
    const innerSize = {width: menu.innerWidth, height: menu.innerHeight};
    const inside = menu.x >= 0 && menu.y >= 0 && menu.right <= innerSize.width + 0.5 &&
      menu.bottom <= innerSize.height + 0.5;
    await screenshot('menu-near-edge');
    assert.ok(inside, `inside the window: ${JSON.stringify({menu, point, innerSize})}`);
    // Moved back only as far as needed: against the right and bottom edges.
    assert.ok(Math.abs(menu.right - innerSize.width) <= 1 && Math.abs(menu.bottom - innerSize.height) <= 1,
      `against the edges: ${JSON.stringify({menu, innerSize})}`);
    assert.ok(menu.focused, 'the menu has the keyboard focus');

    await pressEscape();
    await closed('Escape to close the menu');

    // The note panel makes the menu taller: it is moved up with it, and the
    // note's field has the focus, where Escape closes the menu too.
    await open();
    for (const row of await session.findAll('.context-menu .menu-item')) {
      if ((await row.text()).includes('文本批注')) {
        await row.click();
        break;
      }
    }
    const grown = await session.until(async () => {
      const r = await menuRect();
      const focused = await session.execute('return document.activeElement?.tagName === "TEXTAREA"');
      return r && focused && r.height > menu.height + 50 ? r : false;
    }, 10000, 'the note panel with the focus');
    await screenshot('menu-note-near-edge');
    assert.ok(grown.y >= 0 && Math.abs(grown.bottom - innerSize.height) <= 1,
      `the taller menu inside the window: ${JSON.stringify({grown, innerSize})}`);
    await pressEscape();
    await closed('Escape in the note to close the menu');

    const again = await open();
    // A click beside the menu, over the thumbnails, only closes it.
    await x11.moveTo(win, 20, again.y + 20);
    await x11.click(1);
    await closed('a click beside the menu to close it');
    assert.equal(await session.execute('return document.querySelector(".page-indicator").textContent'), '1 / 1');
  });
});
