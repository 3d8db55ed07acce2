// The search panel and printing in the real window: the editor started with
// a two-page sample finds a word on its first page and steps through the
// hits; the print dialog prints all pages through a stand-in for xdg-open
// (first on PATH) that records the file it was given, and that file holds
// every page and, as its one script, the print call its policy allows by
// hash. Screenshots go to out/dialogs-*.png.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {after, describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {Keys, startSession} from './webdriver.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const SAMPLE = 'ofdrw-crypto-hello.ofd';  // two pages of Chinese prose
const WORD = '拿来';

async function screenshot(session, name) {
  const png = await session.png();
  assert.equal(png.subarray(1, 4).toString(), 'PNG');
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, name), png);
}

// Clicks the ribbon button that shows `icon`.
async function clickIcon(session, icon) {
  for (const button of await session.findAll('.top-toolbar button')) {
    if ((await button.text()).includes(icon)) return button.click();
  }
  throw new Error(`no ribbon button ${icon}`);
}

const text = (session, css) =>
  session.execute('const e = document.querySelector(arguments[0]); return e ? e.textContent : null', [css]);

describe('search and print in the editor window', () => {
  let session;
  let stop = async () => {};
  let tmp;
  let record;
  let runtimeDir;

  // Each case starts where the case before left the window; after a failed
  // case, from the sample just opened.
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM && SAMPLES, 'E2E_PROGRAM and E2E_SAMPLES are set');
      if (!tmp) {
        tmp = mkdtempSync(join(tmpdir(), 'tarvo-e2e-dialogs-'));
        const bin = join(tmp, 'bin');
        mkdirSync(bin);
        record = join(tmp, 'opened.txt');
        runtimeDir = join(tmp, 'runtime');
        mkdirSync(runtimeDir, {mode: 0o700});
        // The stand-in opener records its one argument and opens nothing.
        writeFileSync(join(bin, 'xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> '${record}'\n`);
        chmodSync(join(bin, 'xdg-open'), 0o755);
      }
      ({session, stop} = await startSession(PROGRAM, {
        args: [join(SAMPLES, SAMPLE)],
        env: {PATH: `${join(tmp, 'bin')}:${process.env.PATH}`, XDG_RUNTIME_DIR: runtimeDir},
      }));
      await session.until(() => session.execute(
        'const s = document.querySelector(".page-viewer svg"); return !!s && s.getBoundingClientRect().width > 0'),
      60000, 'the first page');
    },
    stop: () => stop(),
  });

  after(() => {
    if (tmp) rmSync(tmp, {recursive: true, force: true});
  });

  editor.test('the search panel finds a word on the page and steps through the hits', async () => {
    await clickIcon(session, '\u{1F50E}');
    const input = await session.waitFor('.search-input');
    assert.equal(await input.attribute('placeholder'), '查找');
    await input.sendKeys(WORD);
    const total = await session.until(async () => {
      const n = await session.execute('return document.querySelectorAll(".search-result-item").length');
      return n > 0 ? n : undefined;
    }, 10000, 'search hits');
    assert.ok(total >= 3, `hits: ${total}`);
    assert.equal(await text(session, '.search-status'), `1/${total}`);
    const items = await session.execute(`return Array.from(document.querySelectorAll('.search-result-item'),
      (e) => [e.className, e.querySelector('.result-text').textContent, e.querySelector('.result-page').textContent])`);
    assert.deepEqual(items[0], ['search-result-item active', WORD, '第 1 页']);
    for (const item of items) assert.deepEqual(item.slice(1), [WORD, '第 1 页']);
    await screenshot(session, 'dialogs-search.png');

    await input.sendKeys(Keys.ENTER);
    await session.until(async () => (await text(session, '.search-status')) === `2/${total}`, 10000, 'the second hit');
    assert.equal(await session.execute(
      'return Array.from(document.querySelectorAll(".search-result-item")).findIndex((e) => e.classList.contains("active"))'), 1);
    // Shift+Enter twice: back to the first, then round to the last.
    for (let i = 0; i < 2; ++i) await input.sendKeys(Keys.SHIFT + Keys.ENTER + Keys.SHIFT);
    await session.until(async () => (await text(session, '.search-status')) === `${total}/${total}`, 10000,
      'the last hit');
    const next = (await session.findAll('.search-nav-btn'))[1];
    await next.click();
    await session.until(async () => (await text(session, '.search-status')) === `1/${total}`, 10000,
      'round to the first hit');
    await screenshot(session, 'dialogs-search-stepped.png');

    await (await session.find('.search-close-btn')).click();
    await session.until(async () => (await session.execute(
      'return document.querySelector(".search-overlay") === null')) || undefined, 10000, 'the panel closed');
  });

  editor.test('printing all pages hands the opener a print file whose one script is the print call', async () => {
    await clickIcon(session, '\u{1F5A8}');
    await session.waitFor('.print-dialog');
    const labels = await session.execute(
      'return Array.from(document.querySelectorAll(".radio-option span"), (e) => e.textContent)');
    assert.deepEqual(labels, ['当前页 (第 1 页)', '全部页 (共 2 页)', '页码范围', '纵向', '横向']);
    // A loaded machine can draw the dialog again between finding the radio and
    // clicking it, losing the click: click again until the choice holds.
    await session.until(async () => {
      if (await session.execute(
        'return document.querySelectorAll("input[name=print-range]")[1].checked')) return true;
      await (await session.findAll('input[name="print-range"]'))[1].click();
      await session.frames();
      return undefined;
    }, 10000, 'all pages chosen');
    assert.deepEqual(await session.execute(
      'return Array.from(document.querySelectorAll("input[name=print-range]"), (e) => e.checked)'),
    [false, true, false]);
    await screenshot(session, 'dialogs-print.png');
    await (await session.find('.confirm-btn')).click();

    // The shell creates the record before it writes the line: wait for the
    // whole line.
    await session.until(() => (existsSync(record) && readFileSync(record, 'utf8').endsWith('\n')) ||
                              undefined, 15000, 'the opener to be started');
    const uris = readFileSync(record, 'utf8').trim().split('\n');
    assert.equal(uris.length, 1);
    const file = fileURLToPath(uris[0]);
    assert.ok(file.startsWith(join(runtimeDir, 'tarvo-editor-print') + '/'), file);
    assert.ok(file.endsWith('.html'), file);
    const html = readFileSync(file, 'utf8');
    assert.equal((html.match(/<div class="page">/g) ?? []).length, 2);
    assert.ok(html.includes('第 1 页 / 共 2 页'));
    assert.ok(html.includes('第 2 页 / 共 2 页'));
    assert.ok(html.includes('<title>OFD Document</title>'));
    // One script, the print call, and the policy allows exactly it by
    // its hash (no inline script otherwise, no handler attribute).
    const scripts = [...html.matchAll(/<script>([\s\S]*?)<\/script>/gi)].map((m) => m[1]);
    assert.equal((html.match(/<script/gi) ?? []).length, 1, 'one script element');
    assert.match(scripts[0], /^\s*window\.onload = function\(\) \{\s*setTimeout\(function\(\) \{\s*window\.print\(\);\s*\}, 100\);\s*\};\s*$/);
    assert.ok(!/\son[a-z]+=/i.test(html), 'no event handler attribute');
    const policy = html.match(/http-equiv="Content-Security-Policy" content="([^"]*)"/)[1];
    const hash = createHash('sha256').update(scripts[0], 'utf8').digest('base64');
    assert.equal(policy.match(/script-src [^;]*/)[0], `script-src 'sha256-${hash}'`);
    assert.ok(!policy.includes('unsafe-eval'));
    assert.equal(await session.execute('return document.querySelector(".print-dialog") === null'), true);
    await screenshot(session, 'dialogs-printed.png');
  });
});
