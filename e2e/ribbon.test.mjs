// The ribbon in the real window: the editor started with a sample's path
// shows that document, the tabs switch their content, and the tool buttons
// choose and drop a tool. Start-up figures go to out/ribbon-startup.txt,
// screenshots to out/ribbon-*.png.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {mkdirSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {after, describe, test} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {patient, startSession} from './webdriver.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const TWELVE_PAGES = 'libofd-sample1-12pages.ofd';
const LARGEST = 'ofdrw-hist-test001-cmyk-jpeg.ofd';

const figures = [];

// The page indicator of the home tab, present (though hidden) whenever the
// home tab is shown: "1 / 12" once the 12-page document is open.
const PAGE_TEXT = `
  const el = document.querySelector('.page-indicator-display');
  return el ? el.textContent : null;`;

// The first page is on screen once the page view holds its SVG with a size.
const FIRST_PAGE_SHOWN = `
  const svg = document.querySelector('.page-viewer .svg-render-layer svg');
  return svg !== null && svg.getBoundingClientRect().width > 0;`;

async function screenshot(session, name) {
  const png = await session.png();
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, name), png);
}

// Starts the program alone with `file` and times it to the line that says
// the document is loaded; the program is stopped again at once.
async function timeToLoadedLine(file) {
  const t0 = performance.now();
  const child = spawn(PROGRAM, [file], {stdio: ['ignore', 'pipe', 'inherit']});
  const exited = new Promise((resolve) => child.once('exit', resolve));
  try {
    return await new Promise((resolve, reject) => {
      let seen = '';
      const timer = setTimeout(() => reject(new Error('no "Successfully loaded" line')),
                               patient(60000));
      child.stdout.on('data', (chunk) => {
        seen += chunk.toString();
        if (seen.includes('Successfully loaded document: ')) {
          clearTimeout(timer);
          resolve(performance.now() - t0);
        }
      });
    });
  } finally {
    child.kill('SIGTERM');
    await exited;
  }
}

// Starts a WebDriver session on the program with `file` and waits until its
// first page is shown; returns {session, stop, ms}.
async function openWith(file) {
  const t0 = performance.now();
  const {session, stop} = await startSession(PROGRAM, {args: [file]});
  try {
    await session.until(() => session.execute(FIRST_PAGE_SHOWN), 60000, `the first page of ${file}`);
  } catch (err) {
    await stop();
    throw err;
  }
  return {session, stop, ms: performance.now() - t0};
}

// Clicks the button whose title is `title`.
async function clickTitled(session, title) {
  const button = await session.find(`button[title="${title}"]`);
  await button.click();
}

async function tabNamed(session, caption) {
  for (const tab of await session.findAll('.toolbar-tab')) {
    if ((await tab.text()).trim() === caption) return tab;
  }
  throw new Error(`no tab ${caption}`);
}

const classOf = (session, css) =>
  session.execute('return document.querySelector(arguments[0]).className', [css]);

describe('the editor started with a 12-page sample', () => {
  let session;
  let stop = async () => {};
  // Each case starts where the case before left the window; after a failed
  // case, from the document just opened.
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM && SAMPLES, 'E2E_PROGRAM and E2E_SAMPLES are set');
      const opened = await openWith(join(SAMPLES, TWELVE_PAGES));
      ({session, stop} = opened);
      figures.push(`${TWELVE_PAGES}: launch through WebDriver to the first page shown: ` +
        `${opened.ms.toFixed(0)} ms`);
    },
    stop: () => stop(),
  });

  test('start-up figures: a launch without a file, the program alone', async () => {
    assert.ok(PROGRAM && SAMPLES, 'E2E_PROGRAM and E2E_SAMPLES are set');
    // The same launch without a file, for what WebDriver itself costs.
    const t0 = performance.now();
    const bare = await startSession(PROGRAM);
    try {
      await bare.session.waitFor('.welcome-screen', 30000);
      figures.push(`no file: launch through WebDriver to the empty window's layout: ` +
        `${(performance.now() - t0).toFixed(0)} ms`);
    } finally {
      await bare.stop();
    }
    const file = join(SAMPLES, TWELVE_PAGES);
    figures.push(`${TWELVE_PAGES}: program start to "Successfully loaded document" ` +
      `(no WebDriver): ${(await timeToLoadedLine(file)).toFixed(0)} ms`);
  });

  editor.test('shows the document: first page, thumbnails, status bar', async () => {
    assert.equal(await session.execute(PAGE_TEXT), '1 / 12');
    const facts = await session.execute(`
      const q = (s) => document.querySelector(s);
      return {
        // Pages far from the list's view stand as spacers, not items.
        thumbnails: document.querySelectorAll('.thumbnail-item').length +
            Array.from(document.querySelectorAll('.thumbnail-spacer'))
                .reduce((n, e) => n + Number(e.style.getPropertyValue('--slots')), 0),
        selected: document.querySelectorAll('.thumbnail-item.selected').length,
        status: q('.status-bar .page-indicator, .page-indicator')?.textContent,
        sidebar: q('.sidebar-container').className,
      };`);
    assert.equal(facts.thumbnails, 12);
    assert.equal(facts.selected, 1);
    assert.equal(facts.status, '1 / 12');
    assert.equal(facts.sidebar, 'sidebar-container');
    await screenshot(session, 'ribbon-home.png');
  });

  editor.test('the tabs switch the ribbon content', async () => {
    const content = () => session.execute(
      'return document.querySelector(".top-toolbar").children[1].className');
    for (const [caption, cls] of [['审阅', 'toolbar-tab-content tab-review'],
      ['视图', 'toolbar-tab-content tab-view'], ['工具', 'toolbar-tab-content tab-tools'],
      ['开始', 'toolbar-tab-content tab-home']]) {
      await (await tabNamed(session, caption)).click();
      await session.until(async () => (await content()) === cls, 10000, cls);
      const active = await session.execute(
        'return document.querySelector(".toolbar-tab.tab-active").textContent');
      assert.equal(active, caption);
      if (caption === '视图') await screenshot(session, 'ribbon-view.png');
    }
  });

  editor.test('tool buttons choose a tool and a second click drops it', async () => {
    await (await tabNamed(session, '审阅')).click();
    await session.waitFor('.tab-review');
    await clickTitled(session, '矩形');
    await session.until(async () =>
      (await classOf(session, 'button[title="矩形"]')).includes('btn-active'), 10000, 'rectangle');
    await clickTitled(session, '椭圆');
    await session.until(async () =>
      (await classOf(session, 'button[title="椭圆"]')).includes('btn-active'), 10000, 'ellipse');
    assert.ok(!(await classOf(session, 'button[title="矩形"]')).includes('btn-active'));
    await screenshot(session, 'ribbon-review.png');
    await clickTitled(session, '椭圆');
    await session.until(async () =>
      !(await classOf(session, 'button[title="椭圆"]')).includes('btn-active'), 10000, 'no tool');

    // The home tab's free drawing is the review tab's tool.
    await clickTitled(session, '自由绘制');
    await (await tabNamed(session, '开始')).click();
    await session.until(async () =>
      (await classOf(session, 'button[title="插入路径"]')).includes('btn-active'), 10000,
    'free drawing active in the home tab');
    await clickTitled(session, '插入路径');
  });

  editor.test('print and find open their dialogs', async () => {
    const present = (css) => session.execute('return document.querySelector(arguments[0]) !== null',
      [css]);
    await clickTitled(session, '打印');
    await session.waitFor('.print-dialog-overlay');
    await screenshot(session, 'ribbon-print.png');
    // The dialog is the dialogs' own business: close it straight through the
    // page rather than by pointer.
    await session.execute('document.querySelector(".print-dialog-overlay .cancel-btn").click()');
    await session.until(async () => !(await present('.print-dialog-overlay')), 10000,
      'the print dialog to close');
    await clickTitled(session, '查找');
    await session.waitFor('.search-header');
    // The search overlay covers the ribbon; its own button closes it.
    await session.execute('document.querySelector(".search-close-btn").click()');
    await session.until(async () => !(await present('.search-header')), 10000,
      'the search dialog to close');
  });

  editor.test('delete page, undo and redo go through the ribbon', async () => {
    const disabled = (title) => session.execute(
      'return document.querySelector(`button[title="${arguments[0]}"]`).disabled', [title]);
    assert.equal(await disabled('撤销'), true);
    await clickTitled(session, '删除页面');
    await session.until(async () => (await session.execute(PAGE_TEXT)) === '1 / 11', 10000,
      'eleven pages');
    assert.equal(await disabled('撤销'), false);
    await clickTitled(session, '撤销');
    await session.until(async () => (await session.execute(PAGE_TEXT)) === '1 / 12', 10000,
      'twelve pages again');
    assert.equal(await disabled('重做'), false);
    await clickTitled(session, '重做');
    await session.until(async () => (await session.execute(PAGE_TEXT)) === '1 / 11', 10000,
      'eleven pages again');
  });
});

describe('the editor started with the largest sample', () => {
  test('shows its first page', async () => {
    const file = join(SAMPLES, LARGEST);
    const size = (statSync(file).size / 1e6).toFixed(1);
    figures.push(`${LARGEST} (${size} MB): program start to "Successfully loaded document" ` +
      `(no WebDriver): ${(await timeToLoadedLine(file)).toFixed(0)} ms`);
    const {session, stop, ms} = await openWith(file);
    try {
      figures.push(`${LARGEST}: launch through WebDriver to the first page shown: ` +
        `${ms.toFixed(0)} ms`);
      assert.equal(await session.execute(PAGE_TEXT), '1 / 1');
      await screenshot(session, 'ribbon-largest.png');
    } finally {
      await stop();
    }
  });

  after(() => {
    mkdirSync(OUT, {recursive: true});
    writeFileSync(join(OUT, 'ribbon-startup.txt'), figures.join('\n') + '\n');
    console.log(figures.join('\n'));
  });
});
