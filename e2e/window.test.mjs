// The editor's window as a user meets it: closing it (Alt+F4 through the
// window manager) ends the program at once when nothing is edited, and with
// an unsaved edit asks first in a native dialog (cancel keeps everything,
// save saves through the save dialog and then closes, discard closes); a
// damaged file chosen in the welcome screen shows why it failed, in the
// interface's language, until a file opens; one chosen over an open
// document shows a notice in the status bar until the next action; with no
// document open, a shortcut and save say so in the status bar.
// Every case starts its own editor, so a failed case leaves the next alone;
// every wait is on a condition. Screenshots go to out/window-*.png.
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, rmSync, statSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, describe, test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';
import {promisify} from 'node:util';

import {Keys, startSession} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const run = promisify(execFile);
const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES ?? '.';
const TITLE = 'TARVO Editor 1.5';
const QUESTION_TITLE = '未保存的更改';
const SAMPLE = 'ofdrw-crypto-hello.ofd';  // two pages
// Generous: a loaded machine starts the web process slowly.
const SLOW = 60000;

const xdotool = async (...args) => (await run('xdotool', args, {timeout: 15000})).stdout.trim();

let tmp;
before(() => {
  assert.ok(PROGRAM, 'E2E_PROGRAM is set');
  tmp = mkdtempSync(join(tmpdir(), 'window-e2e-'));
});
after(() => {
  if (tmp) rmSync(tmp, {recursive: true, force: true});
});

// Runs `body` with an editor of its own (started with `args`) and stops it
// afterwards whatever happened.
async function withEditor(args, body) {
  const {session, stop} = await startSession(PROGRAM, {args, timeoutMs: SLOW});
  try {
    await body(session);
  } finally {
    await stop();
  }
}

async function screenshot(session, name) {
  // A screenshot taken soon after an event can show an earlier frame; it
  // is a picture for people, nothing waits on it.
  await sleep(1000);
  const png = Buffer.from(await session.screenshot(), 'base64');
  mkdirSync(OUT, {recursive: true});
  writeFileSync(join(OUT, `window-${name}.png`), png);
}

const text = (session, css) => session.execute(
  'const e = document.querySelector(arguments[0]); return e ? e.textContent : null', [css]);

async function untilText(session, css, accept, what) {
  return await session.until(async () => {
    const t = await text(session, css);
    return t !== null && accept(t) ? t : undefined;
  }, SLOW, what);
}

const firstPageShown = (session) => session.until(() => session.execute(
  'const s = document.querySelector(".svg-render-layer svg"); return !!s && s.getBoundingClientRect().width > 0'),
SLOW, 'the first page');

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

// The editor's process, by its window.
async function editorPid() {
  const win = await x11.findWindow(TITLE, SLOW);
  return {win, pid: Number(await xdotool('getwindowpid', win))};
}

// Asks the window manager to close `win`, as Alt+F4 does.
async function requestClose(win) {
  await xdotool('windowactivate', '--sync', win).catch(() => {});
  await xdotool('key', '--clearmodifiers', 'alt+F4');
}

async function untilEnded(pid) {
  const end = Date.now() + SLOW;
  while (alive(pid)) {
    if (Date.now() > end) throw new Error(`the editor (${pid}) is still running`);
    await sleep(100);
  }
}

// Whether a window titled exactly `title` is shown now.
async function shown(title) {
  try {
    return (await xdotool('search', '--onlyvisible', '--name', `^${title}$`)).length > 0;
  } catch {
    return false;  // xdotool exits 1 when it finds nothing
  }
}

// Adds a page through the sidebar: an edit, so the document is modified.
async function edit(session) {
  await firstPageShown(session);
  await (await session.waitFor('.sidebar-btn-add', SLOW)).click();
  await untilText(session, '.page-indicator', (t) => t === '1 / 3', 'the added page');
}

// Shows the question by a close request and focuses it.
async function askByClosing(win) {
  await requestClose(win);
  const question = await x11.findWindow(QUESTION_TITLE, SLOW);
  await xdotool('windowactivate', '--sync', question).catch(() => {});
  return question;
}

async function untilGone(title) {
  const end = Date.now() + SLOW;
  while (await shown(title)) {
    if (Date.now() > end) throw new Error(`${title} is still shown`);
    await sleep(100);
  }
}

describe('closing the window', () => {
  test('without an edit the program ends at once', async () => {
    await withEditor([join(SAMPLES, SAMPLE)], async (session) => {
      await firstPageShown(session);
      const {win, pid} = await editorPid();
      await requestClose(win);
      await untilEnded(pid);
      assert.equal(await shown(QUESTION_TITLE), false);
    });
  });

  test('with an unsaved edit it asks; cancel keeps the program and the edit', async () => {
    await withEditor([join(SAMPLES, SAMPLE)], async (session) => {
      await edit(session);
      const {win, pid} = await editorPid();
      await askByClosing(win);
      assert.ok(alive(pid), 'the editor runs while it asks');
      assert.ok(await shown(TITLE), 'the editor window stays');
      await xdotool('key', 'Escape');
      await untilGone(QUESTION_TITLE);
      // Still running, the edit still there, and the page still answers.
      assert.ok(alive(pid));
      assert.equal(await text(session, '.page-indicator'), '1 / 3');
      await screenshot(session, 'close-cancelled');

      // Asked again on the next close; the discard button lets it go. The
      // keyboard reaches it from the default (save) button: Tab order is
      // discard, cancel, save.
      await askByClosing(win);
      await xdotool('key', 'shift+Tab', 'shift+Tab', 'Return');
      await untilEnded(pid);
    });
  });

  test('with an unsaved edit, save in the question saves through the save dialog, then closes', async () => {
    const saved = join(tmp, 'closed-and-saved.ofd');
    await withEditor([join(SAMPLES, SAMPLE)], async (session) => {
      await edit(session);
      const {win, pid} = await editorPid();
      const question = await askByClosing(win);
      await xdotool('key', 'Return');  // save is the default button
      // The save dialog has no title of its own: it is the window that
      // takes the focus once the question is gone.
      const dialog = await session.until(async () => {
        const active = await xdotool('getactivewindow').catch(() => win);
        return active !== win && active !== question ? active : undefined;
      }, SLOW, 'the save dialog');
      await xdotool('windowfocus', '--sync', dialog).catch(() => {});
      for (let attempt = 0; attempt < 3 && alive(pid) && !existsSync(saved); ++attempt) {
        await sleep(300);
        await xdotool('key', 'ctrl+a');
        await xdotool('type', '--delay', '30', saved);
        await sleep(300);
        await xdotool('key', 'Return');
        const end = Date.now() + 10000;
        while (Date.now() < end && !existsSync(saved)) await sleep(100);
      }
      await untilEnded(pid);
      assert.ok(existsSync(saved), 'the document was saved before the window closed');
      assert.ok(statSync(saved).size > 0);
    });
  });
});

describe('a file that cannot be opened', () => {
  test('chosen on the welcome screen, it says why, in the interface language, until a file opens', async () => {
    const damaged = join(tmp, 'damaged.ofd');
    writeFileSync(damaged, Buffer.concat([Buffer.from('PK\u0003\u0004'), Buffer.alloc(200, 0x5a)]));
    await withEditor([], async (session) => {
      await session.waitFor('.welcome-screen', SLOW);
      await (await session.find('#file-upload-input-welcome')).sendKeys(damaged);
      const shownText = await untilText(session, '.welcome-error', (t) => t.length > 0, 'the failure');
      assert.match(shownText, /^加载失败: Failed to parse OFD document: /);
      assert.equal(await session.execute('return document.querySelector(".welcome-screen") !== null'), true);
      await screenshot(session, 'welcome-failure');

      // In English the heading follows.
      for (const tab of await session.findAll('.toolbar-tab')) {
        if ((await tab.text()).includes('工具')) await tab.click();
      }
      for (const button of await session.findAll('.top-toolbar button')) {
        if ((await button.text()).includes('\u{1F310}')) await button.click();
      }
      await untilText(session, '.welcome-error', (t) => t.startsWith('Load failed: Failed to parse OFD document: '),
        'the failure in English');

      // A file that opens takes it away.
      await (await session.find('#file-upload-input-welcome')).sendKeys(join(SAMPLES, SAMPLE));
      await firstPageShown(session);
      assert.equal(await session.execute(
        'return document.querySelector(".welcome-error") === null && document.querySelector(".status-notice") === null'),
      true);
    });
  });

  test('chosen over an open document, a notice says why until the next action', async () => {
    const damaged = join(tmp, 'not-an-ofd.ofd');
    writeFileSync(damaged, 'this is not a package');
    await withEditor([join(SAMPLES, SAMPLE)], async (session) => {
      await firstPageShown(session);
      await (await session.find('.file-upload-btn input')).sendKeys(damaged);
      const notice = await untilText(session, '.status-notice', (t) => t.length > 0, 'the notice');
      assert.match(notice, /加载失败: Failed to parse OFD document: /);
      // The open document stays.
      assert.equal(await text(session, '.page-indicator'), '1 / 2');
      await screenshot(session, 'open-failure-notice');
      await (await session.findAll('.status-bar-wrapper .nav-button'))[1].click();
      await session.until(async () => (await session.execute(
        'return document.querySelector(".status-notice") === null')) || undefined, SLOW, 'the notice to go');
      assert.equal(await text(session, '.page-indicator'), '2 / 2');
    });
  });
});

describe('no document open', () => {
  test('a shortcut and save say why in the status bar, in both languages, and no dialog opens', async () => {
    await withEditor([], async (session) => {
      await session.waitFor('.welcome-screen', SLOW);
      assert.equal(await text(session, '.page-indicator'), '0 / 0');
      // Ctrl+Z over the welcome screen: the page that holds the shortcuts is
      // not there, the view answers.
      await (await session.find('.welcome-title')).click();
      await session.actions([{type: 'key', id: 'kb', actions: [
        {type: 'keyDown', value: Keys.CONTROL}, {type: 'keyDown', value: 'z'},
        {type: 'keyUp', value: 'z'}, {type: 'keyUp', value: Keys.CONTROL}]}]);
      await session.releaseActions();
      assert.equal(await untilText(session, '.status-notice', (t) => t.length > 0, 'the notice'),
        '\u26A0 没有打开的文档');
      await screenshot(session, 'no-document-notice');

      const clickTitled = async (title) => {
        for (const button of await session.findAll('.top-toolbar button')) {
          if ((await button.attribute('title')) === title) return button.click();
        }
        assert.fail(`no button titled ${title}`);
      };
      for (const tab of await session.findAll('.toolbar-tab')) {
        if ((await tab.text()).includes('工具')) await tab.click();
      }
      await clickTitled('切换语言');
      await untilText(session, '.status-notice', (t) => t === '\u26A0 No document is open', 'the notice in English');

      // Save would bring up a native dialog, a window of its own: none comes.
      const visible = async () => (await xdotool('search', '--onlyvisible', '--name', '.').catch(() => ''))
        .split('\n').filter(Boolean).length;
      const windowsBefore = await visible();
      await clickTitled('Save');
      await sleep(2000);
      assert.equal(await visible(), windowsBefore);
      assert.equal(await text(session, '.status-notice'), '\u26A0 No document is open');
      assert.equal(await text(session, '.page-indicator'), '0 / 0');
      await screenshot(session, 'no-document-save');
    });
  });
});
