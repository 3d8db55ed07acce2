// Large documents in the real window: documents of 1,008 and 10,008 pages
// (the 12-page sample repeated by make_big_ofd) chosen in the welcome
// screen show their first page and the right page count. The time from the
// file being chosen to the first page shown and the peak memory of the
// editor's processes go to out/big-documents.txt; they are printed, never
// asserted (the machine is shared).
import assert from 'node:assert/strict';
import {execFile} from 'node:child_process';
import {mkdirSync, mkdtempSync, readFileSync, readdirSync, readlinkSync, realpathSync, rmSync, statSync,
  writeFileSync} from 'node:fs';
import {loadavg, tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, describe, test} from 'node:test';
import {promisify} from 'node:util';

import {patient, startSession} from './webdriver.mjs';

const run = promisify(execFile);
const PROGRAM = process.env.E2E_PROGRAM;
const MAKE_BIG = process.env.E2E_MAKE_BIG_OFD;
const OUT = process.env.E2E_OUT ?? '.';
const SAMPLES = process.env.E2E_SAMPLES ?? '.';
const SAMPLE = 'libofd-sample1-12pages.ofd';

const figures = [];
const tmp = mkdtempSync(join(tmpdir(), 'big-documents-e2e-'));

const PAGE_TEXT = `
  const el = document.querySelector('.page-indicator-display');
  return el ? el.textContent : null;`;

// The processes below `root` (itself included), read from /proc.
function processTree(root) {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      // The command name may hold spaces and brackets: the fields follow the last ')'.
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      parents.set(Number(name), ppid);
    } catch {
      // gone meanwhile
    }
  }
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) {
    for (const [pid, ppid] of parents) if (ppid === tree[i]) tree.push(pid);
  }
  return tree;
}

// The editor process this test's WebDriver started: the one running
// PROGRAM among the descendants of this process.
function editorPid() {
  const program = realpathSync(PROGRAM);
  for (const pid of processTree(process.pid)) {
    try {
      if (readlinkSync(`/proc/${pid}/exe`) === program) return pid;
    } catch {
      // not ours to read, or gone
    }
  }
  return undefined;
}

// Peak resident memory (VmHWM) in MB of `pid` and of all processes below it
// (the web view's own processes).
function peakMemory(pid) {
  let own = 0;
  let all = 0;
  for (const p of processTree(pid)) {
    try {
      const kb = Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${p}/status`, 'utf8'))?.[1] ?? 0);
      if (p === pid) own = kb;
      all += kb;
    } catch {
      // gone meanwhile
    }
  }
  return {own: own / 1024, all: all / 1024};
}

describe('documents of a thousand and ten thousand pages', () => {
  for (const repeats of [84, 834]) {
    const pages = repeats * 12;
    test(`${pages} pages: chosen in the welcome screen, the first page shows`, async () => {
      assert.ok(PROGRAM && MAKE_BIG, 'E2E_PROGRAM and E2E_MAKE_BIG_OFD are set');
      const file = join(tmp, `pages-${pages}.ofd`);
      await run(MAKE_BIG, [join(SAMPLES, SAMPLE), String(repeats), file], {timeout: patient(120000)});
      const {session, stop} = await startSession(PROGRAM);
      try {
        await session.waitFor('.welcome-screen', 30000);
        const pid = editorPid();
        const input = await session.find('#file-upload-input-welcome');
        // Timed inside the page as well, free of WebDriver's round trips: from
        // the input's change event to the end of the style and layout of the
        // first frame that holds the page (forced at that frame's start, so the
        // paint that follows has nothing left to lay out).
        await session.execute(`
          const input = document.querySelector('#file-upload-input-welcome');
          window.__bigDoc = {};
          input.addEventListener('change', () => { window.__bigDoc.changed = performance.now(); }, {once: true});
          const watch = new MutationObserver(() => {
            if (!document.querySelector('.svg-render-layer svg')) return;
            watch.disconnect();
            window.__bigDoc.inserted = performance.now();
            requestAnimationFrame(() => {
              void document.body.offsetHeight;
              window.__bigDoc.laidOut = performance.now();
            });
          });
          watch.observe(document.body, {childList: true, subtree: true});`);
        const t0 = performance.now();
        await input.sendKeys(file);
        await session.until(async () => (await session.execute(
          `return !!document.querySelector('.svg-render-layer svg')`)) || undefined, 60000,
        `the first page of ${pages} pages`);
        const ms = performance.now() - t0;
        // The page's next frame: the style and layout of what arrived with
        // the first page are done by then.
        await session.cmd('POST', '/execute/async', {args: [], script: `
          const done = arguments[arguments.length - 1];
          requestAnimationFrame(() => requestAnimationFrame(() => done(0)));`});
        const painted = performance.now() - t0;
        const inPage = await session.execute(`return window.__bigDoc`);
        await session.until(async () => (await session.execute(PAGE_TEXT)) === `1 / ${pages}` || undefined,
          30000, `the page count ${pages}`);
        // The thumbnails in the list's view drawn before memory is read.
        await session.until(() => session.execute(`
          const list = document.querySelector('.thumbnail-list').getBoundingClientRect();
          return Array.from(document.querySelectorAll('.thumbnail-item')).every((e) => {
            const r = e.getBoundingClientRect();
            return r.bottom <= list.top || r.top >= list.bottom ||
                e.querySelector('.thumbnail-preview svg') !== null;
          });`), 20000, 'the thumbnails in view drawn');
        const memory = pid ? peakMemory(pid) : undefined;
        // How much of the document the thumbnail list holds as markup.
        const sidebarElements = await session.execute(`return document.querySelectorAll('.sidebar *').length`);
        const mb = (statSync(file).size / 1e6).toFixed(1);
        figures.push(`${pages} pages (${mb} MB): file chosen to first page shown ${ms.toFixed(0)} ms ` +
          `(its frame painted ${painted.toFixed(0)} ms); ` +
          (inPage?.laidOut ? `in the page, change event to the page inserted ` +
            `${(inPage.inserted - inPage.changed).toFixed(0)} ms and to its frame laid out ` +
            `${(inPage.laidOut - inPage.changed).toFixed(0)} ms; ` : '') +
          (memory ? `peak memory editor ${memory.own.toFixed(0)} MB, with its web processes ` +
                    `${memory.all.toFixed(0)} MB` : 'peak memory not found') +
          `; ${sidebarElements} elements in the thumbnail list`);
        const png = Buffer.from(await session.screenshot(), 'base64');
        mkdirSync(OUT, {recursive: true});
        writeFileSync(join(OUT, `big-documents-${pages}.png`), png);
      } finally {
        await stop();
        rmSync(file, {force: true});
      }
    });
  }

  after(() => {
    rmSync(tmp, {recursive: true, force: true});
    // Shared machines skew the figures: keep the load they were taken under.
    figures.push(`load average at the end: ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
    mkdirSync(OUT, {recursive: true});
    writeFileSync(join(OUT, 'big-documents.txt'), figures.join('\n') + '\n');
    console.log(figures.join('\n'));
  });
});
