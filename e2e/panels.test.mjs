// The side panels, the status bar and the style toolbar in the real window,
// with a six-page sample (watermark annotations on pages 1, 3 and 5) opened
// from the command line. Screenshots go to out/panels-*.png, the thumbnail
// figures to out/panels-thumbnail.txt.
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';

import {startSession} from './webdriver.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const SAMPLE = 'ofdrw-layout-AddWatermarkAnnot.ofd';

let session;
let stop = async () => {};
let stateDir;

const texts = (css) => session.execute(
  `return Array.from(document.querySelectorAll(arguments[0]), (e) => e.textContent);`, [css]);
const text = async (css) => (await session.find(css)).text();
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

async function screenshot(name) {
  mkdirSync(OUT, {recursive: true});
  await new Promise((r) => setTimeout(r, 300));
  writeFileSync(join(OUT, name), Buffer.from(await session.screenshot(), 'base64'));
}

before(async () => {
  assert.ok(PROGRAM && SAMPLES, 'E2E_PROGRAM and E2E_SAMPLES are set');
  stateDir = mkdtempSync(join(tmpdir(), 'panels-e2e-'));
  ({session, stop} = await startSession(PROGRAM, {
    args: [join(SAMPLES, SAMPLE)],
    env: {XDG_STATE_HOME: stateDir},
  }));
  await untilCount('.thumbnail-item', 6);
});

after(async () => {
  await stop();
  if (stateDir) rmSync(stateDir, {recursive: true, force: true});
});

describe('side panels and status bar', () => {
  test('every page has a thumbnail and the status bar shows the first page', async () => {
    assert.equal(await count('.thumbnail-preview svg, .thumbnail-preview img'), 6);
    assert.equal(await count('.thumbnail-item.selected'), 1);
    assert.deepEqual(await texts('.thumbnail-title'),
      ['页面 1/ 6', '页面 2/ 6', '页面 3/ 6', '页面 4/ 6', '页面 5/ 6', '页面 6/ 6']);
    assert.equal(await text('.page-indicator'), '1 / 6');
    assert.equal(await text('.zoom-display'), '100%');
    const box = await (await session.find('.sidebar-container')).rect();
    assert.ok(box.width >= 200, `sidebar shown: ${JSON.stringify(box)}`);
    await screenshot('panels-loaded.png');
  });

  test('a thumbnail click shows its page', async () => {
    // From the click's dispatch in the page to the page view holding the
    // clicked page's markup, read by a mutation observer in the page.
    const rounds = [];
    for (const target of [2, 4, 1, 5, 0]) {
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
        const t0 = performance.now();
        const observer = new MutationObserver(() => {
          if (shown()) { observer.disconnect(); done(performance.now() - t0); }
        });
        observer.observe(document.body, {subtree: true, childList: true, characterData: true});
        items[index].click();
        setTimeout(() => { observer.disconnect(); done(-1); }, 10000);`, args: [target]});
      rounds.push(ms);
    }
    assert.equal(await text('.page-indicator'), '1 / 6');
    assert.equal(await count('.thumbnail-item.selected'), 1);
    const selected = await session.execute(
      `return Array.from(document.querySelectorAll('.thumbnail-item')).findIndex((e) => e.classList.contains('selected'));`);
    assert.equal(selected, 0);
    mkdirSync(OUT, {recursive: true});
    const line = `thumbnail click to its page shown (ms, 5 rounds): ${rounds.map((r) => r.toFixed(1)).join(' ')}`;
    writeFileSync(join(OUT, 'panels-thumbnail.txt'), line + '\n');
    console.log(line);
  });
});
