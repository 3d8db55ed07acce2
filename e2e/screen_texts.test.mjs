// No text on screen is a language key, in either language: the editor
// started with a sample that has annotations, walked through the ribbon's
// tabs, the text tool's style group with its pickers open, the annotation
// panel and the search and print dialogs, first in Chinese, then in English.
// A key the language packs lack shows as the key itself ("find_tooltip",
// "rectangle"). Screenshots go to out/screen-texts-*.png.
import assert from 'node:assert/strict';
import {mkdirSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';
import {describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {startSession} from './webdriver.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const SAMPLE = 'ofdrw-layout-AddWatermarkAnnot.ofd';

let session;
let stop = async () => {};

// The texts, tooltips and placeholders of the page that look like keys
// (lower-case ASCII words joined by "_", icons around them aside), each with
// where it is; the stylesheet and the pages' own markup aside.
const KEYS_ON_SCREEN = `
  const key = /^[a-z][a-z0-9]*(_[a-z0-9]+)*$/;
  const trimmed = (t) => t.replace(/^[^\\p{L}\\p{N}_]+|[^\\p{L}\\p{N}_]+$/gu, '');
  const hits = [];
  const skip = (el) => el.closest('style, .svg-render-layer, .thumbnail-preview');
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    if (skip(n.parentElement)) continue;
    const t = trimmed(n.data);
    const words = n.data.split(/\\s+/).filter((w) => w.includes('_') && key.test(w));
    if (key.test(t) || words.length) hits.push(n.parentElement.className + ': ' + n.data.trim());
  }
  for (const el of document.querySelectorAll('[title], [placeholder], [aria-label]')) {
    if (skip(el)) continue;
    for (const name of ['title', 'placeholder', 'aria-label']) {
      const v = el.getAttribute(name);
      if (v !== null && key.test(trimmed(v))) hits.push(el.className + ' ' + name + '=' + v);
    }
  }
  return hits;`;

async function screenshot(name) {
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, `screen-texts-${name}.png`), await session.png());
}

// Clicks the button whose title or text is `label`.
async function press(label) {
  const found = await session.execute(`
    const b = Array.from(document.querySelectorAll('button'))
      .find((e) => e.title === arguments[0] || e.textContent.trim() === arguments[0]);
    if (b) b.click();
    return !!b;`, [label]);
  assert.ok(found, `a button ${label}`);
}

// Clicks the ribbon button that shows `icon` (found whatever its title says).
async function pressIcon(icon) {
  const found = await session.execute(`
    const b = Array.from(document.querySelectorAll('.top-toolbar button'))
      .find((e) => e.textContent.includes(arguments[0]));
    if (b) b.click();
    return !!b;`, [icon]);
  assert.ok(found, `a button showing ${icon}`);
}

const clickNth = async (css, index) => {
  const found = await session.execute(`
    const e = document.querySelectorAll(arguments[0])[arguments[1]];
    if (e) e.click();
    return !!e;`, [css, index]);
  assert.ok(found, `${css} #${index}`);
};

const present = (css) => session.execute('return document.querySelector(arguments[0]) !== null', [css]);

describe('texts on screen in both languages', () => {
  const editor = sharedSession({
    start: async () => {
      assert.ok(PROGRAM && SAMPLES, 'E2E_PROGRAM and E2E_SAMPLES are set');
      ({session, stop} = await startSession(PROGRAM, {args: [join(SAMPLES, SAMPLE)]}));
      await session.waitFor('.svg-render-layer svg', 60000);
      await session.until(async () => (await session.execute(
        'return document.querySelectorAll(".thumbnail-item").length')) === 6, 30000, 'six thumbnails');
    },
    stop: () => stop(),
  });

  // The language's texts: [tab captions, the text tool's title, the
  // annotation list's title].
  const LANGUAGES = [
    ['zh', ['开始', '审阅', '视图', '工具'], '插入文本', '批注列表'],
    ['en', ['Home', 'Review', 'View', 'Tools'], 'Insert Text', 'Comment'],
  ];

  for (const [language, tabs, textTool, comments] of LANGUAGES) {
    editor.test(`no key shows in ${language === 'zh' ? 'Chinese' : 'English'}`, async () => {
      const seen = [];
      const scan = async (where) => {
        await session.frames(1);
        for (const hit of await session.execute(KEYS_ON_SCREEN)) seen.push(`${where}: ${hit}`);
      };
      // The language of the window: the switch is on the tools tab.
      const captions = await session.execute(
        'return Array.from(document.querySelectorAll(".toolbar-tab"), (e) => e.textContent.trim())');
      if (captions[0] !== tabs[0]) {
        await clickNth('.toolbar-tab', 3);
        await press(language === 'en' ? '切换语言' : 'Switch Language');
        await session.until(async () => (await session.execute(
          'return document.querySelector(".toolbar-tab").textContent.trim()')) === tabs[0], 10000,
        'the language switched');
      }
      for (let i = 0; i < tabs.length; ++i) {
        await clickNth('.toolbar-tab', i);
        await session.until(async () => (await session.execute(
          'return document.querySelector(".toolbar-tab.tab-active").textContent.trim()')) === tabs[i],
        10000, `the tab ${tabs[i]}`);
        await scan(`tab ${tabs[i]}`);
      }
      // The text tool's style group, each picker open in turn.
      await clickNth('.toolbar-tab', 0);
      await press(textTool);
      // Line width, font and size.
      await session.until(async () => (await session.execute(
        'return document.querySelectorAll(".style-toolbar-group .dropdown-trigger").length')) === 3,
      10000, 'the font pickers');
      const pickers = await session.execute(
        'return document.querySelectorAll(".style-toolbar-group .color-picker-trigger").length');
      for (let i = 0; i < pickers; ++i) {
        await clickNth('.style-toolbar-group .color-picker-trigger', i);
        await session.waitFor('.color-dropdown');
        await scan(`colour picker ${i}`);
        if (i === 1) await screenshot(`${language}-style`);
        await clickNth('.color-dropdown-overlay', 0);
        await session.until(async () => !(await present('.color-dropdown')), 10000, 'the picker closed');
      }
      const dropdowns = await session.execute(
        'return document.querySelectorAll(".style-toolbar-group .dropdown-trigger").length');
      for (let i = 0; i < dropdowns; ++i) {
        await clickNth('.style-toolbar-group .dropdown-trigger', i);
        await session.waitFor('.dropdown-menu');
        await scan(`dropdown ${i}`);
        await clickNth('.style-toolbar-group .dropdown-trigger', i);
        await session.until(async () => !(await present('.dropdown-menu')), 10000, 'the menu closed');
      }
      await press(textTool);
      // The annotation panel with the first page's watermark.
      await clickNth('.toolbar-tab', 2);
      await press(comments);
      await session.waitFor('.annotation-card');
      await scan('annotation panel');
      await screenshot(`${language}-panel`);
      await press(comments);
      // The dialogs.
      await pressIcon('\u{1F50E}');
      await session.waitFor('.search-header');
      await scan('search');
      await session.execute('document.querySelector(".search-close-btn").click()');
      await session.until(async () => !(await present('.search-header')), 10000, 'search closed');
      await pressIcon('\u{1F5A8}');
      await session.waitFor('.print-dialog');
      await scan('print');
      await session.execute('document.querySelector(".print-dialog-overlay .cancel-btn").click()');
      await session.until(async () => !(await present('.print-dialog')), 10000, 'print closed');
      assert.deepEqual(seen, []);
    });
  }
});
