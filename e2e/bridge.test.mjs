// The page bridge and the window, driven through WebDriver against the
// probe program (bridge_probe.cpp), which logs every page message C++
// received into the page's #log element.
import assert from 'node:assert/strict';
import {chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync,
        writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, describe} from 'node:test';

import {sharedSession} from './shared_session.mjs';
import {Keys, startSession} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES;
const SAMPLE = join(SAMPLES ?? '.', 'ofdrw-conv-helloworld.ofd');

let session;
let stop = async () => {};

// A stand-in for the system's browser: the default handler of http and
// https addresses in private XDG folders, which notes every address it is
// asked to open.
const BROWSER = mkdtempSync(join(tmpdir(), 'e2e-browser-'));
const OPENED = join(BROWSER, 'opened.txt');
function installBrowser() {
  const recorder = join(BROWSER, 'record-url');
  writeFileSync(recorder, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${OPENED}'\n`);
  chmodSync(recorder, 0o755);
  mkdirSync(join(BROWSER, 'data', 'applications'), {recursive: true});
  mkdirSync(join(BROWSER, 'config'), {recursive: true});
  writeFileSync(join(BROWSER, 'data', 'applications', 'e2e-browser.desktop'),
      `[Desktop Entry]\nType=Application\nName=E2E Browser\nExec=${recorder} %u\n` +
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n');
  writeFileSync(join(BROWSER, 'config', 'mimeapps.list'),
      '[Default Applications]\nx-scheme-handler/http=e2e-browser.desktop\n' +
      'x-scheme-handler/https=e2e-browser.desktop\n');
  return {XDG_DATA_HOME: join(BROWSER, 'data'), XDG_CONFIG_HOME: join(BROWSER, 'config')};
}
const opened = () => (existsSync(OPENED) ? readFileSync(OPENED, 'utf8').split('\n')
    .filter((l) => l.length > 0) : []);

// The log lines (objects) C++ has received so far.
async function logLines() {
  const text = await session.execute('return document.getElementById("log").textContent');
  return text.split('\n').filter((l) => l.length > 0).map((l) => JSON.parse(l));
}

// Waits until a logged line satisfies `pred`, looking only at lines after
// `from`; returns it.
async function waitLog(pred, from = 0, what = 'log line') {
  return await session.until(async () => (await logLines()).slice(from).find(pred), 10000, what);
}

async function logCount() {
  return (await logLines()).length;
}

// Records, at the window (after the bridge's document listener), whether the
// page prevented each event's default action.
async function watchDefaults() {
  await session.execute(`
    if (!window.__seen) {
      for (const type of ['mousedown', 'contextmenu', 'wheel']) {
        window.addEventListener(type, (e) => window.__seen.push([type, e.defaultPrevented]));
      }
    }
    window.__seen = [];`);
}

// Each case starts where the case before left the window; after a failed
// case, from a window just started.
const program = sharedSession({
  start: async () => {
    assert.ok(PROGRAM, 'E2E_PROGRAM names the probe program');
    ({session, stop} = await startSession(PROGRAM, {env: installBrowser()}));
    await session.waitFor('#log');
  },
  stop: () => stop(),
});

after(() => {
  rmSync(BROWSER, {recursive: true, force: true});
});

describe('page and window', () => {
  program.test('applies the first batch, focuses the autofocus element, maximizes', async () => {
    assert.equal(await session.url(), 'app://index/');
    const ids = await session.execute(
        'return Array.from(document.querySelectorAll("#probe > *"), (e) => e.id)');
    assert.deepEqual(ids, ['scaled', 'text', 'file', 'stopper', 'link', 'raw', 'focused', 'log',
                           'policies', 'blank-link', 'file-link', 'tricky']);
    assert.equal(await session.execute('return document.activeElement.id'), 'focused');
    // Maximized: the screen's full width, its height less the title bar
    // (the window manager maximizes the window after it is mapped).
    const [aw, ah] = await session.execute('return [screen.availWidth, screen.availHeight]');
    let rect;
    await session.until(async () => {
      rect = await session.window();
      return rect.width === aw && rect.height > ah - 100 && rect.height <= ah;
    }, 10000, 'the window maximized').catch(() => {
      assert.fail(`maximized on ${aw}x${ah}: ${JSON.stringify(rect)}`);
    });
  });

  program.test('text and attributes arrive exactly, whatever characters they hold', async () => {
    const expected = 'q" b\\ \')); document.title=\'x\'; (\' </script><b>x</b> \u2028\u2029 ' +
        '\u00e9\u6587 \u{1F600} \x01\t end';
    const got = await session.execute(`const el = document.getElementById('tricky');
      return [el.textContent, el.getAttribute('title'), el.children.length, document.title]`);
    assert.deepEqual(got, [expected, expected, 0, '']);
  });

  program.test('raw markup runs no script and fetches nothing; data: images load', async () => {
    const facts = await session.execute(`return {
      ran: document.getElementById('evil').getAttribute('data-ran'),
      script: document.documentElement.getAttribute('data-script'),
      remote: document.getElementById('remote').naturalWidth,
      inline: document.getElementById('inline').complete &&
              document.getElementById('inline').naturalWidth,
      svg: document.getElementById('raw-svg').namespaceURI,
    }`);
    assert.deepEqual(facts, {ran: null, script: null, remote: 0, inline: 1,
                             svg: 'http://www.w3.org/2000/svg'});
  });

  program.test('navigation away from the page and new windows are refused', async () => {
    await session.execute('location.href = "https://example.com/script"; return 0');
    const scripted = await session.execute(
        'return window.open("https://example.com/popup") === null');
    await (await session.find('#link')).click();
    await (await session.find('#file-link')).click();
    assert.equal(scripted, true);
    await session.find('#probe');
    // Clicked web links went to the system's browser; script-made ones and
    // the file link did not.
    await (await session.find('#blank-link')).click();
    // Each address starts a browser of its own: they may finish in any order.
    await session.until(async () => opened().includes('https://example.org/maker') &&
                        opened().length >= 2, 10000, 'the browser to be asked');
    assert.deepEqual(opened().sort(), ['https://example.com/', 'https://example.org/maker']);
    assert.equal(await session.url(), 'app://index/');
  });
});

describe('events', () => {
  program.test('a stop policy ends the listener walk; without it the walk reaches the root', async () => {
    const from = await logCount();
    await (await session.find('#stopper')).click();
    const stopped = await waitLog((l) => l.event === 'click', from, 'click on stopper');
    assert.deepEqual(stopped.listeners, [7]);
    assert.equal(stopped.data.button, 0);

    const next = await logCount();
    await (await session.find('#raw')).click();
    const bubbled = await waitLog((l) => l.event === 'click', next, 'click on raw');
    assert.equal(bubbled.target, 11, 'nearest runtime node of the raw markup');
    assert.deepEqual(bubbled.listeners, [1]);
  });

  program.test('drag inside a CSS-scaled element reports offsets in its own coordinates', async () => {
    await watchDefaults();
    const scaled = await session.find('#scaled');
    const rect = await scaled.rect();
    assert.equal(Math.round(rect.width), 400, 'the 200px box is scaled twice');
    const from = await logCount();
    // Pointer offsets are from the element's centre in viewport pixels.
    const at = (x, y) => ({type: 'pointerMove', origin: scaled.ref, duration: 0,
                           x: Math.round(x - rect.width / 2), y: Math.round(y - rect.height / 2)});
    await session.actions([{type: 'pointer', id: 'mouse', parameters: {pointerType: 'mouse'},
      actions: [at(50, 50), {type: 'pointerDown', button: 0}, at(100, 60), at(200, 120),
                {type: 'pointerUp', button: 0}]}]);
    const down = await waitLog((l) => l.event === 'mousedown', from, 'mousedown');
    const up = await waitLog((l) => l.event === 'mouseup', from, 'mouseup');
    const moves = (await logLines()).slice(from).filter((l) => l.event === 'mousemove');
    assert.deepEqual([down.data.offset_x, down.data.offset_y], [25, 25]);
    assert.deepEqual([down.data.button, down.data.buttons], [0, 1]);
    assert.deepEqual([up.data.offset_x, up.data.offset_y], [100, 60]);
    assert.equal(up.data.button, 0);
    const held = moves.find((m) => m.data.offset_x === 50 && m.data.offset_y === 30);
    assert.ok(held, `a move at (50,30): ${JSON.stringify(moves.map((m) => m.data))}`);
    assert.equal(held.data.buttons, 1);
    assert.equal(held.data.button, -1, 'moves have no trigger button');
    assert.equal(down.data.client_x - down.data.offset_x * 2, up.data.client_x - up.data.offset_x * 2);
    const seen = await session.execute('return window.__seen');
    assert.deepEqual(seen.filter(([type]) => type === 'mousedown'), [['mousedown', true]]);
  });

  // Real X wheel clicks: WebKitGTK's WebDriver wheel drops the modifiers.
  program.test('Ctrl+wheel arrives with the modifier and is prevented only with Ctrl', async () => {
    await watchDefaults();
    const rect = await (await session.find('#scaled')).rect();
    const win = await x11.findWindow('Bridge Probe');
    await x11.moveTo(win, rect.x + 40, rect.y + 40);
    const from = await logCount();
    await x11.click(4, ['ctrl']);
    const zoom = await waitLog((l) => l.event === 'wheel', from, 'ctrl wheel');
    assert.equal(zoom.data.ctrl, true);
    assert.ok(zoom.data.delta_y < 0, `wheel up: delta ${zoom.data.delta_y}`);
    assert.deepEqual([zoom.data.offset_x, zoom.data.offset_y], [20, 20]);
    const next = await logCount();
    await x11.click(5);
    const plain = await waitLog((l) => l.event === 'wheel', next, 'plain wheel');
    assert.equal(plain.data.ctrl, false);
    assert.ok(plain.data.delta_y > 0);
    const seen = (await session.execute('return window.__seen')).filter(([t]) => t === 'wheel');
    assert.deepEqual(seen, [['wheel', true], ['wheel', false]]);
  });

  program.test('a wheel turned through WebDriver arrives with its delta', async () => {
    const scaled = await session.find('#scaled');
    const from = await logCount();
    await session.actions([{type: 'wheel', id: 'wheel', actions: [
      {type: 'scroll', origin: scaled.ref, x: 0, y: 0, deltaX: 0, deltaY: 120, duration: 0}]}]);
    const wheel = await waitLog((l) => l.event === 'wheel', from, 'wheel');
    assert.equal(wheel.data.delta_y, 120);
  });

  program.test('a right click reaches the program with the secondary button, no browser menu', async () => {
    await watchDefaults();
    const scaled = await (await session.find('#scaled')).rect();
    const stopper = await (await session.find('#stopper')).rect();
    const win = await x11.findWindow('Bridge Probe');
    await x11.moveTo(win, scaled.x + 30, scaled.y + 30);
    const from = await logCount();
    await x11.click(3);
    const menu = await waitLog((l) => l.event === 'contextmenu', from, 'contextmenu');
    assert.equal(menu.data.button, 1, 'secondary is 1 in the protocol');
    const down = (await logLines()).slice(from).find((l) => l.event === 'mousedown');
    assert.equal(down.data.button, 1);
    assert.equal(down.data.buttons & 2, 2);
    const seen = await session.execute('return window.__seen');
    assert.deepEqual(seen.filter(([t]) => t === 'contextmenu'), [['contextmenu', true]]);
    // A native menu would hold the pointer grab and swallow this click.
    const next = await logCount();
    await x11.moveTo(win, stopper.x + stopper.width / 2, stopper.y + stopper.height / 2);
    await x11.click(1);
    const click = await waitLog((l) => l.event === 'click', next, 'click after the right click');
    assert.deepEqual(click.listeners, [7]);
  });

  program.test('typing reaches the program as input events with the value and keys', async () => {
    const input = await session.find('#text');
    const from = await logCount();
    await input.sendKeys('Aé<b>');
    const last = await waitLog((l) => l.event === 'input' && l.data.value === 'Aé<b>', from,
                               'input with the typed value');
    assert.equal(last.data.editable, true);
    const keys = (await logLines()).slice(from).filter((l) => l.event === 'keydown')
        .map((l) => l.data.key);
    assert.deepEqual(keys, ['A', 'é', '<', 'b', '>']);
    await input.sendKeys(Keys.BACKSPACE);
    await waitLog((l) => l.event === 'input' && l.data.value === 'Aé<b', from, 'backspace');
  });
});

describe('policies', () => {
  // The page decides preventDefault in JavaScript; the runtime's own
  // evaluator must agree on every kind of condition.
  program.test('the page prevents exactly when the C++ evaluator says so', async () => {
    const from = await logCount();
    const prevented = await session.execute(`
      const events = [
        ['key', {key: 's', ctrlKey: true}], ['key', {key: 'Enter'}],
        ['key', {key: 'x', shiftKey: true}], ['key', {key: 's'}], ['key', {key: 'q', altKey: true}],
        ['mouse', {button: 2, buttons: 2}], ['mouse', {button: 0, buttons: 1}],
        ['mouse', {button: 1, buttons: 5}], ['mouse-child', {button: 0, buttons: 0}],
      ];
      const out = [];
      for (const el of document.querySelectorAll('.policy-case')) {
        for (const [kind, init] of events) {
          const options = Object.assign({bubbles: true, cancelable: true}, init);
          const e = kind === 'key' ? new KeyboardEvent('keydown', options)
                                   : new MouseEvent('mousedown', options);
          (kind === 'mouse-child' ? el.firstChild : el).dispatchEvent(e);
          out.push([Number(el.dataset.case), e.defaultPrevented]);
        }
      }
      return out;`);
    assert.equal(prevented.length, 14 * 9);
    const cpp = await session.until(async () => {
      const lines = (await logLines()).slice(from).filter((l) => l.policy_case !== undefined);
      return lines.length === prevented.length ? lines : undefined;
    }, 10000, 'every policy case logged');
    const page = prevented.map(([c, p]) => [c, p]);
    const native = cpp.map((l) => [l.policy_case, l.cpp_prevent]);
    assert.deepEqual(page, native);
    // Each condition both holds and fails somewhere (never and always
    // aside); the data conditions over their two elements of either mode.
    for (const group of [[0], [1], [2], [3], [4], [5], [6], [7, 12], [8, 13], [9]]) {
      const results = new Set(page.filter(([k]) => group.includes(k)).map(([, p]) => p));
      assert.equal(results.size, 2, `case ${group} is decided both ways`);
    }
  });
});

describe('file input', () => {
  program.test('chosen file bytes reach C++ and the input is reset for the same file', async () => {
    const input = await session.find('#file');
    const size = statSync(SAMPLE).size;
    for (let round = 0; round < 2; ++round) {
      const from = await logCount();
      await input.sendKeys(SAMPLE);
      const change = await waitLog((l) => l.event === 'change', from, `change ${round}`);
      assert.deepEqual(change.data.files.map((f) => [f.name, f.size]),
                       [['ofdrw-conv-helloworld.ofd', size]]);
      assert.ok(change.data.files_token > 0);
      const data = await waitLog((l) => l.file_data !== undefined, from, `file data ${round}`);
      assert.equal(data.ok, true);
      assert.equal(data.size, size);
      // The bytes as they are, posted to the page's own address.
      const bytes = readFileSync(SAMPLE);
      assert.equal(data.head, bytes.subarray(0, 8).toString('hex'));
      assert.equal(data.tail, bytes.subarray(bytes.length - 8).toString('hex'));
      assert.equal(data.via, 'upload');
      await session.until(async () => (await input.property('value')) === '', 3000,
                          'input reset after the read');
    }
  });
});

describe('screenshot', () => {
  program.test('the window can be captured', async () => {
    const png = Buffer.from(await session.screenshot(), 'base64');
    assert.equal(png.subarray(1, 4).toString(), 'PNG');
    mkdirSync(OUT, {recursive: true});
    writeFileSync(join(OUT, 'bridge.png'), png);
  });
});
