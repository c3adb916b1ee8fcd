#!/usr/bin/env bash
# Regenerates the pictures of README.md, on the demo's own seeded catalogue and menu (a database
# and parameters file of their own, in a temporary folder), in the screen's own language:
#   docs/screen.png  the combination screen as the demo point of sale first shows it (offscreen)
#   docs/order.png   the order window with a confirmed three-flavour pizza, driven on an X server
#                    of its own (Xvfb, 1280 x 800) with real key and mouse events (xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh screenshot
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DTAV_BENCH=OFF >/dev/null
cmake --build build/demo -j "${TAV_JOBS:-$(nproc)}" --target pos tav52817
pos=$PWD/build/demo/bin/pos

work=$(mktemp -d)
server_pid=""
pos_pid=""
cleanup() {
  [ -n "$pos_pid" ] && kill "$pos_pid" 2>/dev/null || true
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
unset LC_ALL LC_MESSAGES LC_MONETARY LANG POS_CONNECTION
export POS_CONNECTION="Provider=SQLite;Data Source=$work/pos.db"
"$pos" --init --connection "$POS_CONNECTION" >/dev/null

QT_QPA_PLATFORM=offscreen "$pos" --once --screenshot docs/screen.png >/dev/null
echo "docs/screen.png written"

for n in $(seq 120 139); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -noreset -nolisten tcp -screen 0 1280x800x24 >"$work/xvfb.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  [ -e "/tmp/.X11-unix/X$n" ] && break
  kill "$server_pid" 2>/dev/null || true
  server_pid=""
done
[ -n "$server_pid" ] || { echo "no X server could be started for docs/order.png" >&2; exit 1; }
export DISPLAY=":$n"

# The program's windows, newest last, once as many as asked for are shown.
windows() {
  local want=$1 found=""
  for _ in $(seq 100); do
    found=$(xdotool search --onlyvisible --pid "$pos_pid" 2>/dev/null || true)
    [ "$(printf '%s\n' "$found" | grep -c .)" -ge "$want" ] && { printf '%s\n' "$found"; return 0; }
    sleep 0.1
  done
  echo "the demo did not show $want windows" >&2
  exit 1
}

QT_QPA_PLATFORM=xcb "$pos" >"$work/pos.out" 2>"$work/pos.err" &
pos_pid=$!
order=$(windows 1 | head -1)
sleep 0.5
xdotool mousemove --window "$order" 90 50 click 1  # Pizza Grande: the screen, and its search over it
windows 3 >/dev/null
sleep 0.5
xdotool key Escape
sleep 0.5
screen=$(windows 2 | grep -v "^$order\$" | tail -1)
xdotool windowfocus --sync "$screen"
for code in CALG QQJG PORG; do
  xdotool type --delay 40 "$code"
  xdotool key Return
  sleep 0.4
done
xdotool key alt+c
sleep 1
import -window "$order" docs/order.png
echo "docs/order.png written"
