// One program session shared by the cases of a test file, started again
// before a case whenever the case before it failed: what a failed case
// leaves behind (an open dialog, a chosen tool, a half-done edit, a session
// that died) then does not fail the cases after it. The session starts in
// the first case rather than in a set-up hook, because a hook that fails
// cancels every case of the file, where a failed start here fails its case
// and the next case starts again.
import {after, test} from 'node:test';

// `start()` starts the session and waits until the program is ready for the
// cases; `stop()` ends whatever a start (also a failed one) began and must be
// safe to call when nothing runs. Returns {test(name, body)}: a node:test
// case that runs `body(t)` on a running, healthy session.
export function sharedSession({start, stop}) {
  let healthy = false;
  const ready = async () => {
    if (healthy) return;
    await stop();
    await start();
    healthy = true;
  };
  after(async () => {
    healthy = false;
    await stop();
  });
  return {
    test(name, body) {
      test(name, async (t) => {
        try {
          await ready();
          await body(t);
        } catch (err) {
          healthy = false;
          throw err;
        }
      });
    },
  };
}
