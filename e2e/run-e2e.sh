#!/usr/bin/env bash
# Runs one end-to-end command with a display: the current one when DISPLAY is
# set, otherwise a private Xvfb server with openbox (the window manager makes
# maximize take effect). Every process started here is stopped on exit.
#   e2e/run-e2e.sh COMMAND [ARGS...]
set -euo pipefail

export GSETTINGS_BACKEND=memory
export NO_AT_BRIDGE=1
# Keeps the web process from needing a GPU that Xvfb does not have.
export LIBGL_ALWAYS_SOFTWARE=1

pids=()
tmp="$(mktemp -d)"
child=""
cleanup() {
  local pid
  if [[ -n "$child" ]]; then
    kill -TERM -- "-$child" 2>/dev/null || true
  fi
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [[ -z "${DISPLAY:-}" || "${E2E_XVFB:-0}" == 1 ]]; then
  # -displayfd picks a free display number, so parallel tests do not clash.
  exec 3>"$tmp/display"
  # Key repeat starts a minute after a press: on a loaded machine xdotool's
  # release can come later than the usual 660 ms, and the server would type
  # the key again ("saved.offd" in a save dialog).
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset -ardelay 65000 -arinterval 65000 \
    >"$tmp/xvfb.log" 2>&1 &
  pids+=($!)
  exec 3>&-
  # A loaded machine can take seconds to start a server: wait up to 60 s.
  for _ in $(seq 1 1200); do
    [[ -s "$tmp/display" ]] && break
    sleep 0.05
  done
  if [[ ! -s "$tmp/display" ]]; then
    echo "e2e: Xvfb did not start" >&2
    cat "$tmp/xvfb.log" >&2 || true
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$tmp/display")"
  openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
  pids+=($!)
  # A window mapped before the window manager runs is never maximized: wait
  # until it answers for the desktops it manages (up to 60 s).
  for _ in $(seq 1 600); do
    xdotool get_desktop >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! xdotool get_desktop >/dev/null 2>&1; then
    echo "e2e: openbox did not start" >&2
    cat "$tmp/openbox.log" >&2 || true
    exit 1
  fi
fi

# The test runs in a process group of its own (job control on), so that
# whatever it started (WebKitWebDriver, the program) is stopped with it even
# when it is killed before its own cleanup runs.
set -m
"$@" &
child=$!
set +m
set +e
wait "$child"
status=$?
set -e
kill -TERM -- "-$child" 2>/dev/null || true
exit "$status"
