#!/usr/bin/env bash
# Runs a window test program on a virtual X server (Xvfb) under a real window manager
# (openbox), as the program runs on a desktop. Fails where either cannot start.
#   stacking_test.sh <test program> [its arguments]
set -euo pipefail
for tool in xvfb-run openbox xprop; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/deps --tests installs it)"; exit 1; }
done
inner=$(mktemp)
trap 'rm -f "$inner"' EXIT
cat > "$inner" <<'INNER'
set -euo pipefail
openbox --sm-disable > /dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2> /dev/null || true' EXIT
# The window manager is up once it names itself on the root window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
  kill -0 "$wm" 2> /dev/null || { echo "FAIL: openbox ended at its start"; exit 1; }
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" || { echo "FAIL: openbox did not start within 10 s"; exit 1; }
QT_QPA_PLATFORM=xcb "$@"
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$inner" "$@"
