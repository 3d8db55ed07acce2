// The thumbnail list of a 10,008-page document (the 12-page sample repeated
// 834 times, made in the set-up): every page has its slot, but only the
// pages near the visible part of the list have an item, with its picture
// (spacers stand for the others); those
// scrolled to get theirs, those scrolled away give theirs up, and the current
// page's thumbnail is scrolled into view when the page changes; in a
// narrow window the band of thumbnails does the same sideways. Figures go
// to out/thumbnails.txt, screenshots to out/thumbnails-*.png.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {patient, startSession} from './webdriver.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const MAKE_BIG = process.env.E2E_MAKE_BIG_OFD;
const REPEATS = 834;
const PAGES = 12 * REPEATS;

let session;
let stop = async () => {};
let workDir;

const figure = (line) => {
  mkdirSync(OUT, {recursive: true});
  appendFileSync(join(OUT, 'thumbnails.txt'), line + '\n');
  console.log(line);
};

async function screenshot(name) {
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, name), await session.png());
}

// The list as the page holds it: items and spacers in order, each spacer
// standing for as many page slots as its --slots says. Gives the number of
// slots, the page of each item (told from its place), the pages whose item
// holds a picture, the spacers' [first, end) runs and the items whose title
// does not name the page their place says.
const SHAPE = `
  const list = document.querySelector('.thumbnail-list');
  const shape = {slots: 0, items: [], pictured: [], spacers: [], misplaced: []};
  // No list before the document is open: no slots.
  for (const el of list ? list.children : []) {
    if (el.classList.contains('thumbnail-spacer')) {
      const n = Number(el.style.getPropertyValue('--slots'));
      shape.spacers.push([shape.slots, shape.slots + n]);
      shape.slots += n;
      continue;
    }
    const title = el.querySelector('.thumbnail-title')?.textContent ?? '';
    if (!title.includes(' ' + (shape.slots + 1) + '/ ')) shape.misplaced.push(title);
    shape.items.push(shape.slots);
    if (el.querySelector('.thumbnail-preview svg')) shape.pictured.push(shape.slots);
    ++shape.slots;
  }`;

const listState = () => session.execute(`${SHAPE}
  return shape;`);

// Where page slot `i` lies along the list, from the list's scroll length:
// slots are equal (an item, or its share of a spacer) with a gap between
// them and the list's padding at both ends.
const SLOT_GEOMETRY = `
  const list = document.querySelector('.thumbnail-list');
  const style = getComputedStyle(list);
  const across = style.flexDirection === 'row';
  const pad = parseFloat(across ? style.paddingLeft : style.paddingTop);
  const gap = parseFloat(style.rowGap) || parseFloat(style.gap) || 0;
  const length = across ? list.scrollWidth : list.scrollHeight;
  const count = arguments[0];
  const pitch = (length - 2 * pad + gap) / count;
  const slotStart = (i) => pad + i * pitch;
  const scrolled = across ? list.scrollLeft : list.scrollTop;
  const client = across ? list.clientWidth : list.clientHeight;`;

// The pages whose slots are at least partly in the list's view.
const inView = () => session.execute(`${SLOT_GEOMETRY}
  const first = Math.max(0, Math.floor((scrolled - pad) / pitch));
  const out = [];
  for (let i = first; i < count && slotStart(i) < scrolled + client; ++i) {
    if (slotStart(i) + pitch - gap > scrolled) out.push(i);
  }
  return out;`, [PAGES]);

// Scrolls the list so that page `index`'s slot is at its top; returns the
// milliseconds until every page in view has an item holding its picture
// (-1: not within 20 s, stretched by the time scale).
const scrollToItem = (index) => session.cmd('POST', '/execute/async', {script: `
  const done = arguments[arguments.length - 1];
  ${SLOT_GEOMETRY}
  const index = arguments[1];
  const t0 = performance.now();
  list.scrollTop = slotStart(index);
  const wanted = [];
  for (let i = index; i < count && slotStart(i) < list.scrollTop + client; ++i) wanted.push(i);
  const shown = () => {
    ${SHAPE}
    return wanted.every((i) => shape.pictured.includes(i));
  };
  const poll = () => {
    if (shown()) return done(performance.now() - t0);
    if (performance.now() - t0 > arguments[2]) return done(-1);
    requestAnimationFrame(poll);
  };
  poll();`, args: [PAGES, index, patient(20000)]});

after(() => {
  if (workDir) rmSync(workDir, {recursive: true, force: true});
});

describe('thumbnails of a long document', () => {
  let big;
  // Each case starts from the list as the case before left it; after a
  // failed case, from the document just opened.
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM && SAMPLES && MAKE_BIG, 'E2E_PROGRAM, E2E_SAMPLES and E2E_MAKE_BIG_OFD are set');
      if (!big) {
        workDir = mkdtempSync(join(tmpdir(), 'thumbnails-e2e-'));
        execFileSync(MAKE_BIG, [join(SAMPLES, 'libofd-sample1-12pages.ofd'), String(REPEATS),
                                join(workDir, 'big.ofd')], {stdio: 'ignore'});
        big = join(workDir, 'big.ofd');
        rmSync(join(OUT, 'thumbnails.txt'), {force: true});
      }
      const t0 = performance.now();
      ({session, stop} = await startSession(PROGRAM, {
        args: [big],
        env: {XDG_STATE_HOME: join(workDir, 'state')},
      }));
      await session.until(async () => (await listState()).slots === PAGES || undefined,
        60000, `${PAGES} thumbnail slots`);
      figure(`${PAGES} pages: session start to every thumbnail slot in the page: ` +
             `${(performance.now() - t0).toFixed(0)} ms`);
    },
    stop: () => stop(),
  });

  editor.test('every page has a slot; only the ones near the view hold a picture', async () => {
    const shown = await inView();
    assert.ok(shown.length >= 2 && shown[0] === 0, `the list starts at its top: ${shown}`);
    // The pictures near the top arrive from the worker threads.
    await session.until(async () => {
      const s = await listState();
      return shown.every((i) => s.pictured.includes(i)) || undefined;
    }, 20000, 'pictures of the thumbnails in view');
    const s = await listState();
    assert.equal(s.slots, PAGES);
    assert.deepEqual(s.misplaced, []);
    assert.ok(s.pictured.length <= 20, `few pictures: ${s.pictured}`);
    assert.ok(s.pictured.every((i) => i < 20), `pictures only near the top: ${s.pictured}`);
    // Pages far from the view have no item: one spacer stands for them all,
    // and the list holds the markup of a few pages only.
    assert.ok(s.items.length <= 20, `few items: ${s.items}`);
    assert.deepEqual(s.spacers, [[s.items.length, PAGES]]);
    const children = await session.execute(
      `return document.querySelectorAll('.thumbnail-list > *').length;`);
    assert.equal(children, s.items.length + 1);
    // The spacer is as long as the items it stands for: the slots are equal,
    // so the scroll height is the first slot's pitch times the number of
    // pages, less one gap, plus the padding. Layout boxes (offsetTop), not
    // client rectangles: an item still in its fade-in is drawn 8 px lower,
    // which a slow machine can catch.
    const heights = await session.execute(`
      const list = document.querySelector('.thumbnail-list');
      const items = list.querySelectorAll('.thumbnail-item');
      const spacer = list.querySelector('.thumbnail-spacer');
      const style = getComputedStyle(list);
      return {picture: items[0].offsetHeight,
              pitch: items[1].offsetTop - items[0].offsetTop,
              spacer: spacer.offsetHeight,
              spacerTop: spacer.offsetTop - items[0].offsetTop,
              pad: parseFloat(style.paddingTop) + parseFloat(style.paddingBottom),
              scroll: list.scrollHeight};`);
    assert.ok(heights.picture > 0);
    const far = PAGES - s.items.length;
    assert.ok(Math.abs(heights.spacerTop - heights.pitch * s.items.length) < 1, JSON.stringify(heights));
    assert.ok(Math.abs(heights.spacer - (heights.pitch * far - (heights.pitch - heights.picture))) < 1,
              JSON.stringify(heights));
    assert.ok(Math.abs(heights.scroll - (heights.pitch * PAGES - (heights.pitch - heights.picture) +
                                         heights.pad)) < 2, JSON.stringify(heights));
    figure(`item height ${heights.picture} px, pitch ${heights.pitch} px, list scroll height ` +
           `${heights.scroll} px`);
    await screenshot('thumbnails-top.png');
  });

  editor.test('thumbnails scrolled to get their pictures, those scrolled away give them up', async () => {
    const rounds = [];
    for (const target of [5000, 5003, 9990, PAGES - 1, 1234]) {
      const ms = await scrollToItem(target);
      assert.ok(ms >= 0, `the thumbnails at ${target} got their pictures`);
      rounds.push(`${target}: ${ms.toFixed(0)}`);
      const shown = await inView();
      assert.ok(shown.includes(target), `item ${target} in view: ${shown}`);
      // Wait for the list to settle on the new range (the pictures of the
      // margin arrive after those in view).
      await session.until(async () => {
        const s = await listState();
        return s.pictured.every((i) => i === 0 || Math.abs(i - target) <= 16) || undefined;
      }, 10000, `pictures only around ${target}`);
      const s = await listState();
      assert.ok(s.pictured.length <= 24, `few pictures around ${target}: ${s.pictured}`);
      // The current page (the first) keeps its picture.
      assert.ok(s.pictured.includes(0));
      assert.deepEqual(s.misplaced, [], `titles around ${target}`);
      if (target === PAGES - 1) {
        // The end of the list: the last page's thumbnail is full, title included.
        const title = await session.execute(`
          const items = document.querySelectorAll('.thumbnail-item');
          const list = document.querySelector('.thumbnail-list');
          return {title: items[items.length - 1].querySelector('.thumbnail-title')?.textContent,
                  end: list.scrollTop + list.clientHeight >= list.scrollHeight - 1};`);
        assert.ok(title.end, 'scrolled to the end of the list');
        assert.match(title.title ?? '', new RegExp(` ${PAGES}/ ${PAGES}$`));
        await screenshot('thumbnails-end.png');
      }
    }
    figure(`scroll to a thumbnail to every thumbnail in view pictured (ms): ${rounds.join(', ')}`);
    await scrollToItem(5000);
    await screenshot('thumbnails-middle.png');
  });

  editor.test('the current page thumbnail is scrolled into view when the page changes', async () => {
    await scrollToItem(5000);
    const [, next] = await session.findAll('.nav-button');
    await next.click();
    await session.until(async () => (await session.execute(
      'return document.querySelector(".page-indicator").textContent;')) === `2 / ${PAGES}` || undefined,
    10000, 'page 2 shown');
    await session.until(async () => (await inView()).includes(1) || undefined, 10000,
                        'thumbnail 2 scrolled into view');
    await session.until(async () => (await listState()).pictured.includes(1) || undefined, 10000,
                        'thumbnail 2 pictured');
    const selected = await session.execute(`${SHAPE}
      const items = Array.from(list.querySelectorAll('.thumbnail-item'));
      return items.filter((e) => e.classList.contains('selected')).map((e) => shape.items[items.indexOf(e)]);`);
    assert.deepEqual(selected, [1]);
    await screenshot('thumbnails-current.png');
  });

  editor.test('the page reports at most one scroll per animation frame', async () => {
    // Many scroll steps within each frame: the engine coalesces them, so the
    // bridge (which posts one message per scroll event) sends no more.
    const got = await session.cmd('POST', '/execute/async', {args: [], script: `
      const done = arguments[arguments.length - 1];
      const list = document.querySelector('.thumbnail-list');
      let events = 0;
      const count = () => ++events;
      list.addEventListener('scroll', count);
      let frames = 0;
      // Small steps: the frames stay cheap (few new thumbnails to draw).
      const step = () => {
        for (let i = 0; i < 10; ++i) list.scrollTop += 3;
        if (++frames < 12) return requestAnimationFrame(step);
        // The last steps' event arrives with the next frame.
        requestAnimationFrame(() => requestAnimationFrame(() => {
          list.removeEventListener('scroll', count);
          done({events, frames: frames + 2});
        }));
      };
      requestAnimationFrame(step);`});
    figure(`scroll events: ${got.events} over ${got.frames} frames with 10 scroll steps each`);
    assert.ok(got.events >= 1 && got.events <= got.frames, JSON.stringify(got));
  });

  editor.test('in a narrow window the band of thumbnails scrolls sideways and works the same', async () => {
    await session.cmd('POST', '/window/rect', {width: 700, height: 800});
    // The band: the list overflows along its width only.
    await session.until(async () => (await session.execute(`
      const l = document.querySelector('.thumbnail-list');
      return l.scrollWidth > l.clientWidth && l.scrollHeight <= l.clientHeight;`)) || undefined,
    10000, 'the thumbnails in a band');
    const target = 7000;
    await session.execute(`${SLOT_GEOMETRY}
      list.scrollLeft = slotStart(arguments[1]);`, [PAGES, target]);
    await session.until(async () => {
      const s = await listState();
      return [target, target + 1, target + 2].every((i) => s.pictured.includes(i)) &&
          s.pictured.every((i) => i <= 1 || Math.abs(i - target) <= 16) || undefined;
    }, 20000, `pictures around ${target} only`);
    // The closed annotation panel takes no room: the page view has all the
    // column leaves below the band.
    const column = await session.execute(`
      const h = (s) => document.querySelector(s).getBoundingClientRect().height;
      return {main: h('.main-content'), band: h('.sidebar-container'), view: h('.page-viewer'),
              panel: h('.annotation-panel-container')};`);
    assert.equal(column.panel, 0, JSON.stringify(column));
    assert.ok(Math.abs(column.main - column.band - column.view) < 1, JSON.stringify(column));
    await screenshot('thumbnails-narrow.png');
  });
});
