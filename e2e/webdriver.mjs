// A small W3C WebDriver client over fetch, and the launcher of
// WebKitWebDriver: enough to drive the desktop window in end-to-end tests.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import {setTimeout as sleep} from 'node:timers/promises';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// Every wait here is for a condition, never a fixed pause; its time is only
// how long a case may take before it fails. A loaded machine (parallel
// builds, other end-to-end tests) can be many times slower than an idle one,
// so each time a test names is stretched by this factor (E2E_TIME_SCALE,
// default 3).
const TIME_SCALE = Number(process.env.E2E_TIME_SCALE) > 0 ? Number(process.env.E2E_TIME_SCALE) : 3;
export const patient = (ms) => ms * TIME_SCALE;
// How long one WebDriver command may take: a guard against a driver that
// hangs, longer than any script the tests run inside the page.
const COMMAND_MS = patient(120000);
export const Keys = {CONTROL: '\uE009', SHIFT: '\uE008', ENTER: '\uE007', BACKSPACE: '\uE003'};

export class WebDriverError extends Error {
  constructor(command, status, value) {
    super(`${command}: ${status} ${value?.error ?? ''} ${value?.message ?? ''}`.trim());
    this.error = value?.error;
  }
}

// A port nobody listens on right now.
async function freePort() {
  return await new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function request(base, method, path, body, timeoutMs) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : {'content-type': 'application/json'},
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const json = await response.json().catch(() => ({}));
  if (!response.ok) throw new WebDriverError(`${method} ${path}`, response.status, json.value);
  return json.value;
}

export class Element {
  constructor(session, id) {
    this.session = session;
    this.id = id;
  }
  get ref() {
    return {[ELEMENT]: this.id};
  }
  cmd(method, path, body) {
    return this.session.cmd(method, `/element/${this.id}${path}`, body);
  }
  click() { return this.cmd('POST', '/click', {}); }
  sendKeys(text) { return this.cmd('POST', '/value', {text}); }
  clear() { return this.cmd('POST', '/clear', {}); }
  text() { return this.cmd('GET', '/text'); }
  attribute(name) { return this.cmd('GET', `/attribute/${encodeURIComponent(name)}`); }
  property(name) { return this.cmd('GET', `/property/${encodeURIComponent(name)}`); }
  rect() { return this.cmd('GET', '/rect'); }
}

export class Session {
  constructor(base, id, timeoutMs) {
    this.base = base;
    this.id = id;
    this.timeoutMs = timeoutMs;
  }
  cmd(method, path, body) {
    return request(this.base, method, `/session/${this.id}${path}`, body, this.timeoutMs);
  }
  async find(css) {
    const value = await this.cmd('POST', '/element', {using: 'css selector', value: css});
    return new Element(this, value[ELEMENT]);
  }
  async findAll(css) {
    const values = await this.cmd('POST', '/elements', {using: 'css selector', value: css});
    return values.map((v) => new Element(this, v[ELEMENT]));
  }
  // Waits until `css` matches an element (the runtime renders after events
  // asynchronously).
  async waitFor(css, timeoutMs = 10000) {
    return await this.until(async () => {
      try {
        return await this.find(css);
      } catch (err) {
        if (err.error === 'no such element') return undefined;
        throw err;
      }
    }, timeoutMs, `element ${css}`);
  }
  // Polls `probe` until it returns something other than undefined/false;
  // fails after `timeoutMs` (stretched by the time scale).
  async until(probe, timeoutMs = 10000, what = 'condition') {
    const end = Date.now() + patient(timeoutMs);
    let last;
    for (;;) {
      last = await probe();
      if (last !== undefined && last !== false) return last;
      if (Date.now() > end) {
        throw new Error(`timed out after ${patient(timeoutMs)} ms waiting for ${what}`);
      }
      await sleep(25);
    }
  }
  execute(script, args = []) {
    return this.cmd('POST', '/execute/sync', {script, args});
  }
  actions(actions) { return this.cmd('POST', '/actions', {actions}); }
  releaseActions() { return this.cmd('DELETE', '/actions'); }
  // Resolves once the page has drawn `count` more frames: what an event
  // changed is then on screen (a screenshot taken at once can show the frame
  // before it).
  frames(count = 2) {
    return this.cmd('POST', '/execute/async', {args: [count], script: `
      const done = arguments[arguments.length - 1];
      let left = arguments[0];
      const next = () => (--left < 0 ? done(true) : requestAnimationFrame(next));
      next();`});
  }
  screenshot() { return this.cmd('GET', '/screenshot'); }
  // A screenshot (PNG bytes) of what the page shows once its next frames
  // are drawn.
  async png() {
    await this.frames();
    return Buffer.from(await this.screenshot(), 'base64');
  }
  url() { return this.cmd('GET', '/url'); }
  title() { return this.cmd('GET', '/title'); }
  window() { return this.cmd('GET', '/window/rect'); }
  end() { return this.cmd('DELETE', ''); }
}

// Starts WebKitWebDriver and a session that launches `program` with
// --automation (the program inherits the driver's environment, `env` added
// to ours). Returns {session, stop}; stop() ends both (also when the session
// never started).
export async function startSession(program, {args = [], env = {}} = {}) {
  const port = await freePort();
  const driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], {
    stdio: ['ignore', 'inherit', 'inherit'],
    env: {...process.env, ...env},
  });
  const exited = new Promise((resolve) => driver.once('exit', resolve));
  const base = `http://127.0.0.1:${port}`;
  let session;
  const stop = async () => {
    if (session) {
      await session.end().catch(() => {});
      session = undefined;
    }
    if (driver.exitCode === null && driver.signalCode === null) {
      driver.kill('SIGTERM');
      const timer = setTimeout(() => driver.kill('SIGKILL'), 3000);
      await exited;
      clearTimeout(timer);
    }
  };
  try {
    const deadline = Date.now() + patient(10000);
    for (;;) {
      try {
        await request(base, 'GET', '/status', undefined, patient(1000));
        break;
      } catch (err) {
        if (Date.now() > deadline) throw new Error(`WebKitWebDriver did not start: ${err}`);
        await sleep(50);
      }
    }
    const value = await request(base, 'POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': {binary: program, args: ['--automation', ...args]},
        },
      },
    }, COMMAND_MS);
    session = new Session(base, value.sessionId, COMMAND_MS);
    // Scripts that wait inside the page end by their own times; the
    // driver's default of 30 s would cut them short on a loaded machine.
    await session.cmd('POST', '/timeouts', {script: COMMAND_MS});
    return {session, stop};
  } catch (err) {
    await stop();
    throw err;
  }
}
