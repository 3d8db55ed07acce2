// The side panels, the status bar and the style toolbar in the real window,
// with a six-page sample (watermark annotations on pages 1, 3 and 5) opened
// from the command line. Screenshots go to out/panels-*.png, the thumbnail
// figures to out/panels-thumbnail.txt.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {Keys, patient, startSession} from './webdriver.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const SAMPLE = 'ofdrw-layout-AddWatermarkAnnot.ofd';

let session;
let stop = async () => {};
let stateDir;

const texts = (css) => session.execute(
  `return Array.from(document.querySelectorAll(arguments[0]), (e) => e.textContent);`, [css]);
// textContent, not WebDriver's visible text: a panel still sliding open or a
// card still fading in has no visible text yet.
const text = (css) => session.execute(
  'const e = document.querySelector(arguments[0]); return e ? e.textContent : null;', [css]);
const count = (css) => session.execute(
  'return document.querySelectorAll(arguments[0]).length;', [css]);
const untilText = (css, want, what) => session.until(async () => {
  const got = await session.execute(
    'const e = document.querySelector(arguments[0]); return e ? e.textContent : null;', [css]);
  return got === want || undefined;
}, 15000, what ?? `${css} reading ${want}`);
const untilCount = (css, n) => session.until(
  async () => (await count(css)) === n || undefined, 15000, `${n} of ${css}`);

// Clicks the first element matching `css` whose text contains `label`.
async function clickLabelled(css, label) {
  const all = await session.findAll(css);
  for (const e of all) {
    if ((await e.text()).includes(label)) {
      await e.click();
      return;
    }
  }
  throw new Error(`no ${css} labelled ${label}`);
}

async function clickTitled(title) {
  await (await session.find(`button[title="${title}"]`)).click();
}

async function tabNamed(caption) {
  for (const tab of await session.findAll('.toolbar-tab')) {
    if ((await tab.text()).trim() === caption) return tab;
  }
  throw new Error(`no tab ${caption}`);
}

const selectedThumbnail = () => session.execute(`return Array.from(
    document.querySelectorAll('.thumbnail-item')).findIndex((e) => e.classList.contains('selected'));`);

async function screenshot(name) {
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, name), await session.png());
}

after(() => {
  if (stateDir) rmSync(stateDir, {recursive: true, force: true});
});

describe('side panels and status bar', () => {
  // Each case starts where the case before left the window; after a failed
  // case, from the sample just opened.
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM && SAMPLES, 'E2E_PROGRAM and E2E_SAMPLES are set');
      stateDir ??= mkdtempSync(join(tmpdir(), 'panels-e2e-'));
      ({session, stop} = await startSession(PROGRAM, {
        args: [join(SAMPLES, SAMPLE)],
        env: {XDG_STATE_HOME: stateDir},
      }));
      await untilCount('.thumbnail-item', 6);
      // The other pages' pictures come from the worker threads.
      await untilCount('.thumbnail-preview svg, .thumbnail-preview img', 6);
    },
    stop: () => stop(),
  });

  editor.test('every page has a thumbnail and the status bar shows the first page', async () => {
    assert.equal(await count('.thumbnail-preview svg, .thumbnail-preview img'), 6);
    assert.equal(await count('.thumbnail-item.selected'), 1);
    assert.deepEqual(await texts('.thumbnail-title'),
      ['页面 1/ 6', '页面 2/ 6', '页面 3/ 6', '页面 4/ 6', '页面 5/ 6', '页面 6/ 6']);
    assert.equal(await text('.page-indicator'), '1 / 6');
    assert.equal(await text('.zoom-display'), '100%');
    // The sidebar slides open.
    await session.until(async () => (await (await session.find('.sidebar-container')).rect())
      .width >= 200 || undefined, 10000, 'the sidebar shown');
    await screenshot('panels-loaded.png');
  });

  editor.test('a thumbnail click shows its page', async () => {
    // From the click's dispatch in the page to the page view holding the
    // clicked page's markup, read by a mutation observer in the page.
    const rounds = [];
    for (const target of [2, 4, 1, 5, 3, 0, 5, 1, 4, 0]) {
      const ms = await session.cmd('POST', '/execute/async', {script: `
        const index = arguments[0];
        const done = arguments[arguments.length - 1];
        const items = document.querySelectorAll('.thumbnail-item');
        const want = items[index].querySelector('.thumbnail-preview').innerHTML;
        const shown = () => {
          const layer = document.querySelector('.svg-render-layer');
          return layer !== null && layer.innerHTML === want &&
              document.querySelector('.page-indicator').textContent.startsWith((index + 1) + ' /');
        };
        let timer = 0;
        const t0 = performance.now();
        const observer = new MutationObserver(() => {
          if (!shown()) return;
          observer.disconnect();
          clearTimeout(timer);
          done(performance.now() - t0);
        });
        observer.observe(document.body, {subtree: true, childList: true, characterData: true});
        items[index].click();
        timer = setTimeout(() => { observer.disconnect(); done(-1); }, arguments[1]);`,
      args: [target, patient(10000)]});
      rounds.push(ms);
    }
    assert.equal(await text('.page-indicator'), '1 / 6');
    assert.equal(await count('.thumbnail-item.selected'), 1);
    const selected = await session.execute(
      `return Array.from(document.querySelectorAll('.thumbnail-item')).findIndex((e) => e.classList.contains('selected'));`);
    assert.equal(selected, 0);
    mkdirSync(OUT, {recursive: true});
    assert.ok(rounds.every((ms) => ms >= 0), `every click showed its page: ${rounds}`);
    const sorted = [...rounds].sort((a, b) => a - b);
    const median = (sorted[4] + sorted[5]) / 2;
    const line = `thumbnail click to its page shown, ${SAMPLE} (ms): median ${median.toFixed(1)}, ` +
      `min ${sorted[0].toFixed(1)}, max ${sorted[9].toFixed(1)}; rounds ${rounds.map((r) => r.toFixed(1)).join(' ')}`;
    writeFileSync(join(OUT, 'panels-thumbnail.txt'), line + '\n');
    console.log(line);
  });

  editor.test('the status bar steps pages, zooms and follows the language', async () => {
    const [previous, next] = await session.findAll('.nav-button');
    assert.equal(await previous.attribute('disabled'), 'true');
    await next.click();
    await untilText('.page-indicator', '2 / 6');
    assert.equal(await selectedThumbnail(), 1);
    await previous.click();
    await untilText('.page-indicator', '1 / 6');

    const [out, into] = await session.findAll('.zoom-button');
    await into.click();
    await untilText('.zoom-display', '125%');
    await out.click();
    await out.click();
    await untilText('.zoom-display', '75%');
    await (await session.find('.zoom-reset-button')).click();
    await untilText('.zoom-display', '100%');
    assert.deepEqual(await texts('.status-bar-wrapper button'),
      ['上一页', '下一页', '\u2212', '+', '重置缩放', '默认OFD']);

    await (await tabNamed('工具')).click();
    await clickTitled('切换语言');
    await untilText('.nav-button', 'Previous Page');
    assert.deepEqual(await texts('.status-bar-wrapper button'),
      ['Previous Page', 'Next Page', '\u2212', '+', 'Reset Zoom', 'Default for OFD']);
    assert.equal((await texts('.thumbnail-title'))[0], 'Page 1/ 6');
    assert.deepEqual(await texts('.sidebar-btn span'), ['Add Page', 'Delete Page']);
    assert.equal(await text('.page-indicator'), '1 / 6');
    await screenshot('panels-english.png');
    await clickTitled('Switch Language');
    await untilText('.nav-button', '上一页');
    await (await tabNamed('开始')).click();
  });

  editor.test('the sidebar adds a page at the end and deletes the current one', async () => {
    await (await session.find('.sidebar-btn-add')).click();
    await untilCount('.thumbnail-item', 7);
    assert.equal((await texts('.thumbnail-title'))[6], '页面 7/ 7');
    assert.equal(await selectedThumbnail(), 0);
    assert.equal(await text('.page-indicator'), '1 / 7');
    const items = await session.findAll('.thumbnail-item');
    await items[6].click();
    await untilText('.page-indicator', '7 / 7');
    await (await session.find('.sidebar-btn-delete')).click();
    await untilCount('.thumbnail-item', 6);
    await untilText('.page-indicator', '6 / 6');
    assert.equal(await selectedThumbnail(), 5);
    await (await session.findAll('.thumbnail-item'))[0].click();
    await untilText('.page-indicator', '1 / 6');
  });

  editor.test('the annotation panel lists, edits (undoably) and deletes an annotation', async () => {
    await (await tabNamed('视图')).click();
    await clickTitled('批注列表');
    await untilText('.panel-count', '1 批注');
    assert.equal(await text('.panel-title'), '批注');
    assert.equal(await text('.annotation-meta'), '创建者: OFD R&W | 2020-05-15');
    assert.equal(await text('.annotation-remark-text'), '暂无备注');

    await (await session.find('.annotation-card')).click();
    await session.waitFor('.annotation-card.selected .annotation-edit-btn');
    await (await session.find('.annotation-edit-btn')).click();
    const area = await session.waitFor('.annotation-textarea');
    await area.sendKeys('checked by e2e');
    await screenshot('panels-annotation-edit.png');
    await area.sendKeys(Keys.ENTER);
    await untilText('.annotation-remark-text', 'checked by e2e');
    const meta = await text('.annotation-meta');
    assert.ok(/^创建者: OFD R&W \| \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(meta), meta);

    await clickTitled('撤销');
    await untilText('.annotation-remark-text', '暂无备注');

    await (await session.find('.annotation-delete-btn')).click();
    await untilText('.panel-count', '0 批注');
    assert.equal(await text('.empty-icon'), '📭');
    // The other pages keep theirs.
    await (await session.findAll('.thumbnail-item'))[2].click();
    await untilText('.panel-count', '1 批注');
    await (await session.findAll('.thumbnail-item'))[0].click();
    await untilText('.panel-count', '0 批注');
  });

  editor.test('the style toolbar changes the stroke colour', async () => {
    await (await tabNamed('审阅')).click();
    const trigger = await session.waitFor('.style-toolbar-group .color-picker-trigger');
    const colour = () => session.execute(`return document.querySelector(
        '.style-toolbar-group .color-picker-trigger').style.getPropertyValue('--picker-color');`);
    assert.equal(await colour(), '#FF0000');
    await trigger.click();
    await session.waitFor('.color-dropdown');
    await screenshot('panels-style.png');
    await (await session.find('.color-dropdown .color-option[title="蓝色"]')).click();
    await session.until(async () => (await colour()) === '#3B82F6' || undefined, 10000, 'blue');
    assert.equal(await count('.color-dropdown'), 0);
    const painted = await session.execute(`return getComputedStyle(document.querySelector(
        '.style-toolbar-group .color-picker-trigger')).backgroundColor;`);
    assert.equal(painted, 'rgb(59, 130, 246)');

    // One dropdown at a time: the fill dropdown replaces the width menu (a
    // colour dropdown lies over the window, so it goes the other way round
    // only through a click outside it first).
    await (await session.find('.style-toolbar-group .dropdown-trigger')).click();
    await session.waitFor('.dropdown-menu');
    const [, fill] = await session.findAll('.style-toolbar-group .color-picker-trigger');
    await fill.click();
    await session.waitFor('.color-transparent-btn');
    assert.equal(await count('.dropdown-menu'), 0);
    await (await session.find('.color-dropdown-overlay')).click();
    await session.until(async () => (await count('.color-dropdown')) === 0 || undefined, 10000,
      'the fill dropdown closed');
    await (await session.find('.style-toolbar-group .dropdown-trigger')).click();
    await (await session.waitFor('.dropdown-menu'));
    await (await session.findAll('.dropdown-item'))[3].click();
    await untilText('.dropdown-selected', '2.0');
  });

  editor.test('the text box takes a text and puts it on the page', async () => {
    await (await tabNamed('开始')).click();
    await clickTitled('插入文本');
    const page = await session.execute(`const r = document.querySelector('.svg-render-layer')
        .getBoundingClientRect(); return {x: r.x, y: r.y, width: r.width, height: r.height};`);
    const x = Math.round(page.x + page.width * 0.3);
    const y = Math.round(page.y + 80);
    const to = (dx, dy) => ({type: 'pointerMove', origin: 'viewport', x: x + dx, y: y + dy, duration: 50});
    await session.actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
      actions: [to(0, 0), {type: 'pointerDown', button: 0}, to(100, 20), to(220, 40),
        {type: 'pointerUp', button: 0}]}]);
    await session.releaseActions();
    const area = await session.waitFor('.text-input-area textarea');
    assert.equal(await area.attribute('placeholder'), '请输入...');
    const buttons = await session.findAll('.text-input-area button');
    assert.deepEqual(await Promise.all(buttons.map((b) => b.text())), ['取消', '保存']);
    assert.equal(await buttons[1].property('disabled'), true);
    await area.sendKeys('HelloPanels');
    assert.equal(await buttons[1].property('disabled'), false);
    await screenshot('panels-text-box.png');
    await session.actions([{type: 'key', id: 'kb', actions: [
      {type: 'keyDown', value: Keys.CONTROL}, {type: 'keyDown', value: Keys.ENTER},
      {type: 'keyUp', value: Keys.ENTER}, {type: 'keyUp', value: Keys.CONTROL}]}]);
    await session.releaseActions();
    await session.until(async () => (await count('.text-input-area')) === 0 || undefined, 10000,
      'the text box closed');
    await session.until(() => session.execute(`return document.querySelector('.svg-render-layer')
        .textContent.includes('HelloPanels') || undefined;`), 10000, 'the text on the page');
  });
});
