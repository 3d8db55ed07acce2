// The native file chooser behind <input type=file>. WebDriver sessions
// answer file inputs themselves, so this test starts the probe program
// without automation, drives the chooser with real X input and reads what
// C++ received from the probe's standard output.
import assert from 'node:assert/strict';
import {spawn} from 'node:child_process';
import {statSync} from 'node:fs';
import {join} from 'node:path';
import {createInterface} from 'node:readline';
import {after, before, test} from 'node:test';
import {setTimeout as sleep} from 'node:timers/promises';

import {patient} from './webdriver.mjs';
import * as x11 from './x11.mjs';

const PROGRAM = process.env.E2E_PROGRAM;
const SAMPLE = join(process.env.E2E_SAMPLES ?? '.', 'ofdrw-conv-helloworld.ofd');

let probe;
let win;
const lines = [];

const xdotool = x11.xdotool;

async function until(probeFn, what, timeoutMs = 10000) {
  const end = Date.now() + patient(timeoutMs);
  for (;;) {
    const value = probeFn();
    if (value !== undefined && value !== false) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(25);
  }
}

const ticks = () => lines.filter((l) => l.tick !== undefined).length;

// Clicks the file input, which the probe keeps fixed at the top right, and
// returns the chooser's window once it holds the focus.
async function openChooser() {
  const geometry = await xdotool('getwindowgeometry', win);
  const [, width] = /Geometry: (\d+)x(\d+)/.exec(geometry).map(Number);
  await x11.moveTo(win, width - 100, 20);
  await x11.click(1);
  const dialog = await x11.findWindow('Select File');
  // Keys typed before the dialog holds the focus would go to the page.
  await xdotool('windowfocus', '--sync', dialog);
  await sleep(300);
  return dialog;
}

async function dialogOpen() {
  try {
    return (await xdotool('search', '--onlyvisible', '--name', '^Select File$')).length > 0;
  } catch {
    return false;
  }
}

// Types `path` into the chooser's location entry and accepts it. The entry
// completes names while they are typed, and a loaded display can drop or
// reorder keys, so a path that did not take is typed again.
async function choose(path, from) {
  for (let attempt = 0; attempt < 3; ++attempt) {
    await xdotool('key', '--clearmodifiers', 'ctrl+l');
    await sleep(200);
    await xdotool('key', 'ctrl+a');
    await xdotool('type', '--delay', '30', path);
    await sleep(500);
    await xdotool('key', 'Return');
    const end = Date.now() + patient(5000);
    while (Date.now() < end) {
      const change = lines.slice(from).find((l) => l.event === 'change');
      if (change) return change;
      await sleep(50);
    }
    if (!(await dialogOpen())) break;
  }
  throw new Error('the chooser did not take the path');
}

before(async () => {
  assert.ok(PROGRAM, 'E2E_PROGRAM names the probe program');
  probe = spawn(PROGRAM, ['--echo', '--tick'], {stdio: ['ignore', 'pipe', 'inherit']});
  createInterface({input: probe.stdout}).on('line', (line) => {
    try {
      lines.push(JSON.parse(line));
    } catch {
      // Console lines of the web view share the stream.
    }
  });
  win = await x11.findWindow('Bridge Probe');
  await until(() => lines.some((l) => l.ready), 'the page');
  await until(() => ticks() > 2, 'the loop to tick');
});

after(async () => {
  if (probe && probe.exitCode === null) {
    probe.kill('SIGTERM');
    await new Promise((resolve) => probe.once('exit', resolve));
  }
});

test('the loop waits while the chooser is open; the chosen file is read', async () => {
  const dialog = await openChooser();
  assert.ok(dialog.length > 0);
  await sleep(300);
  const held = ticks();
  await sleep(1000);
  // A free loop ticks ten times in this second; one tick written just
  // before the chooser opened may still be on its way through the pipe.
  assert.ok(ticks() - held <= 1, `loop wake-ups ran while the modal chooser was open: ${
      ticks() - held}`);

  const from = lines.length;
  const change = await choose(SAMPLE, from);
  assert.deepEqual(change.data.files.map((f) => f.name), ['ofdrw-conv-helloworld.ofd']);
  const data = await until(() => lines.slice(from).find((l) => l.file_data !== undefined),
                           'the file bytes');
  assert.equal(data.ok, true);
  assert.equal(data.size, statSync(SAMPLE).size);
  await until(() => ticks() > held + 2, 'ticks after the chooser closed');
});

test('a cancelled chooser sends no change and frees the loop', async () => {
  await openChooser();
  const from = lines.length;
  await xdotool('key', 'Escape');
  const held = ticks();
  await until(() => ticks() > held + 2, 'ticks after the chooser was cancelled');
  assert.equal(lines.slice(from).filter((l) => l.event === 'change').length, 0);
});
