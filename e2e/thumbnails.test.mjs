// The thumbnail list of a 10,008-page document (the 12-page sample repeated
// 834 times, made in the set-up): every page has its slot, but only the
// thumbnails near the visible part of the list hold a picture; those
// scrolled to get theirs, those scrolled away give theirs up, and the current
// page's thumbnail is scrolled into view when the page changes; in a
// narrow window the band of thumbnails does the same sideways. Figures go
// to out/thumbnails.txt, screenshots to out/thumbnails-*.png.
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {appendFileSync, mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {startSession} from './webdriver.mjs';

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

// `settleMs`: thumbnails that just got their pictures take a while to paint.
async function screenshot(name, settleMs = 300) {
  mkdirSync(OUT, {recursive: true});
  await new Promise((r) => setTimeout(r, settleMs));
  writeFileSync(join(OUT, name), Buffer.from(await session.screenshot(), 'base64'));
}

// How many thumbnails the list has and which of them hold a picture.
const listState = () => session.execute(`
  const items = Array.from(document.querySelectorAll('.thumbnail-item'));
  const pictured = [];
  items.forEach((item, i) => {
    if (item.querySelector('.thumbnail-preview svg')) pictured.push(i);
  });
  return {items: items.length, pictured};`);

// The indices of the items that are at least partly in the list's view.
const inView = () => session.execute(`
  const list = document.querySelector('.thumbnail-list');
  const view = list.getBoundingClientRect();
  const items = document.querySelectorAll('.thumbnail-item');
  // Slots are equal: look only around where the view is.
  const slot = list.scrollHeight / items.length;
  const from = Math.max(0, Math.floor(list.scrollTop / slot) - 2);
  const to = Math.min(items.length, Math.ceil((list.scrollTop + list.clientHeight) / slot) + 2);
  const out = [];
  for (let i = from; i < to; ++i) {
    const r = items[i].getBoundingClientRect();
    if (r.bottom > view.top && r.top < view.bottom) out.push(i);
  }
  return out;`);

// Scrolls the list so that item `index` is at its top; returns the
// milliseconds until every item in view holds its picture (-1: not within
// 20 s).
const scrollToItem = (index) => session.cmd('POST', '/execute/async', {script: `
  const [index, done] = [arguments[0], arguments[arguments.length - 1]];
  const list = document.querySelector('.thumbnail-list');
  const items = document.querySelectorAll('.thumbnail-item');
  const t0 = performance.now();
  list.scrollTop += items[index].getBoundingClientRect().top - list.getBoundingClientRect().top;
  const view = list.getBoundingClientRect();
  const shown = () => {
    for (let i = index; i < items.length; ++i) {
      const r = items[i].getBoundingClientRect();
      if (r.top >= view.bottom) break;
      if (!items[i].querySelector('.thumbnail-preview svg')) return false;
    }
    return true;
  };
  const poll = () => {
    if (shown()) return done(performance.now() - t0);
    if (performance.now() - t0 > 20000) return done(-1);
    requestAnimationFrame(poll);
  };
  poll();`, args: [index]});

before(async () => {
  assert.ok(PROGRAM && SAMPLES && MAKE_BIG, 'E2E_PROGRAM, E2E_SAMPLES and E2E_MAKE_BIG_OFD are set');
  workDir = mkdtempSync(join(tmpdir(), 'thumbnails-e2e-'));
  const big = join(workDir, 'big.ofd');
  execFileSync(MAKE_BIG, [join(SAMPLES, 'libofd-sample1-12pages.ofd'), String(REPEATS), big],
               {stdio: 'ignore'});
  rmSync(join(OUT, 'thumbnails.txt'), {force: true});
  const t0 = performance.now();
  ({session, stop} = await startSession(PROGRAM, {
    args: [big],
    env: {XDG_STATE_HOME: join(workDir, 'state')},
  }));
  await session.until(async () => (await session.execute(
    'return document.querySelectorAll(".thumbnail-item").length;')) === PAGES || undefined,
  60000, `${PAGES} thumbnails`);
  figure(`${PAGES} pages: session start to every thumbnail slot in the page: ` +
         `${(performance.now() - t0).toFixed(0)} ms`);
});

after(async () => {
  await stop();
  if (workDir) rmSync(workDir, {recursive: true, force: true});
});

describe('thumbnails of a long document', () => {
  test('every page has a slot; only the ones near the view hold a picture', async () => {
    const shown = await inView();
    assert.ok(shown.length >= 2 && shown[0] === 0, `the list starts at its top: ${shown}`);
    // The pictures near the top arrive from the worker threads.
    await session.until(async () => {
      const s = await listState();
      return shown.every((i) => s.pictured.includes(i)) || undefined;
    }, 20000, 'pictures of the thumbnails in view');
    const s = await listState();
    assert.equal(s.items, PAGES);
    assert.ok(s.pictured.length <= 20, `few pictures: ${s.pictured}`);
    assert.ok(s.pictured.every((i) => i < 20), `pictures only near the top: ${s.pictured}`);
    // Items far from the view are empty: the list holds the markup of a few
    // pages only.
    const markup = await session.execute(`
      const items = document.querySelectorAll('.thumbnail-item');
      return {children: document.querySelectorAll('.thumbnail-item > *').length,
              far: items[5000].childElementCount, text: items[5000].textContent};`);
    assert.ok(markup.children <= 2 * 24, `children of the items: ${markup.children}`);
    assert.deepEqual([markup.far, markup.text], [0, '']);
    // An empty item takes the height of a full one: slots are equal, so the
    // scroll height is the first slot's pitch times the number of pages.
    const heights = await session.execute(`
      const items = document.querySelectorAll('.thumbnail-item');
      const list = document.querySelector('.thumbnail-list');
      return {picture: items[0].getBoundingClientRect().height,
              far: items[5000].getBoundingClientRect().height,
              pitch: items[1].getBoundingClientRect().top - items[0].getBoundingClientRect().top,
              last: items[${PAGES - 1}].getBoundingClientRect().top - items[0].getBoundingClientRect().top,
              scroll: list.scrollHeight};`);
    assert.ok(heights.picture > 0);
    assert.equal(heights.far, heights.picture);
    assert.ok(Math.abs(heights.last - heights.pitch * (PAGES - 1)) < 1, JSON.stringify(heights));
    figure(`item height ${heights.picture} px, pitch ${heights.pitch} px, list scroll height ` +
           `${heights.scroll} px`);
    await screenshot('thumbnails-top.png');
  });

  test('thumbnails scrolled to get their pictures, those scrolled away give them up', async () => {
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
      if (target === PAGES - 1) {
        // The end of the list: the last page's thumbnail is full, title included.
        const title = await session.execute(`
          const items = document.querySelectorAll('.thumbnail-item');
          const list = document.querySelector('.thumbnail-list');
          return {title: items[items.length - 1].querySelector('.thumbnail-title')?.textContent,
                  end: list.scrollTop + list.clientHeight >= list.scrollHeight - 1};`);
        assert.ok(title.end, 'scrolled to the end of the list');
        assert.match(title.title ?? '', new RegExp(` ${PAGES}/ ${PAGES}$`));
        await screenshot('thumbnails-end.png', 1500);
      }
    }
    figure(`scroll to a thumbnail to every thumbnail in view pictured (ms): ${rounds.join(', ')}`);
    await scrollToItem(5000);
    await screenshot('thumbnails-middle.png', 2500);
  });

  test('the current page thumbnail is scrolled into view when the page changes', async () => {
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
    const selected = await session.execute(
      `return Array.from(document.querySelectorAll('.thumbnail-item')).findIndex(
           (e) => e.classList.contains('selected'));`);
    assert.equal(selected, 1);
    await screenshot('thumbnails-current.png', 2500);
  });

  test('the page reports at most one scroll per animation frame', async () => {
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

  test('in a narrow window the band of thumbnails scrolls sideways and works the same', async () => {
    await session.cmd('POST', '/window/rect', {width: 700, height: 800});
    // The band: the list overflows along its width only.
    await session.until(async () => (await session.execute(`
      const l = document.querySelector('.thumbnail-list');
      return l.scrollWidth > l.clientWidth && l.scrollHeight <= l.clientHeight;`)) || undefined,
    10000, 'the thumbnails in a band');
    const target = 7000;
    await session.execute(`
      const l = document.querySelector('.thumbnail-list');
      const item = document.querySelectorAll('.thumbnail-item')[arguments[0]];
      l.scrollLeft += item.getBoundingClientRect().left - l.getBoundingClientRect().left;`, [target]);
    await session.until(async () => {
      const s = await listState();
      return [target, target + 1, target + 2].every((i) => s.pictured.includes(i)) &&
          s.pictured.every((i) => i <= 1 || Math.abs(i - target) <= 16) || undefined;
    }, 20000, `pictures around ${target} only`);
    await screenshot('thumbnails-narrow.png', 2500);
  });
});
