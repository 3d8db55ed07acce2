// A small W3C WebDriver client over fetch, and the launcher of
// WebKitWebDriver: enough to drive the desktop window in end-to-end tests.
import {spawn} from 'node:child_process';
import {createServer} from 'node:net';
import {setTimeout as sleep} from 'node:timers/promises';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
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
  // Polls `probe` until it returns something other than undefined/false.
  async until(probe, timeoutMs = 10000, what = 'condition') {
    const end = Date.now() + timeoutMs;
    let last;
    for (;;) {
      last = await probe();
      if (last !== undefined && last !== false) return last;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await sleep(25);
    }
  }
  execute(script, args = []) {
    return this.cmd('POST', '/execute/sync', {script, args});
  }
  actions(actions) { return this.cmd('POST', '/actions', {actions}); }
  releaseActions() { return this.cmd('DELETE', '/actions'); }
  screenshot() { return this.cmd('GET', '/screenshot'); }
  url() { return this.cmd('GET', '/url'); }
  title() { return this.cmd('GET', '/title'); }
  window() { return this.cmd('GET', '/window/rect'); }
  end() { return this.cmd('DELETE', ''); }
}

// Starts WebKitWebDriver and a session that launches `program` with
// --automation (the program inherits the driver's environment, `env` added
// to ours). Returns {session, stop}; stop() ends both (also when the session
// never started).
export async function startSession(program, {args = [], env = {}, timeoutMs = 30000} = {}) {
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
    const deadline = Date.now() + 10000;
    for (;;) {
      try {
        await request(base, 'GET', '/status', undefined, 1000);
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
    }, timeoutMs);
    session = new Session(base, value.sessionId, timeoutMs);
    return {session, stop};
  } catch (err) {
    await stop();
    throw err;
  }
}
