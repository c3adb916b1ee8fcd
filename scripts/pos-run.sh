#!/usr/bin/env bash
# Starts the demo point of sale from a build's bin folder: seeds the demo database beside the
# program on first use, then opens the order window. Without a display it says so, shows how to
# run the combination screen headless, and runs that once.
#
#   scripts/pos-run.sh BIN-DIR [pos arguments]
set -euo pipefail

if [[ $# -lt 1 ]]; then
  echo "usage: $0 BIN-DIR [pos arguments]" >&2
  exit 2
fi
bin="$(cd "$1" && pwd)"
shift
pos="$bin/pos"
if [[ ! -x "$pos" ]]; then
  echo "pos-run.sh: $pos is not built" >&2
  exit 1
fi

# The database is POS_CONNECTION when set (initialised by whoever set it up), else pos.db beside
# the program; the parameters file always lies beside the program.
if [[ ( -z "${POS_CONNECTION:-}" && ! -f "$bin/pos.db" ) || ! -f "$bin/PARAMETROSZEL.CDS" ]]; then
  if [[ -n "${POS_CONNECTION:-}" ]]; then
    "$pos" --init --connection "$POS_CONNECTION"
  else
    "$pos" --init
  fi
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && "${QT_QPA_PLATFORM:-}" != "offscreen" ]]; then
  shot="$bin/pos-screen.png"
  echo "pos-run.sh: no display here (DISPLAY is not set), so the order window cannot open."
  echo "Run the combination screen headless instead, for example:"
  echo "  QT_QPA_PLATFORM=offscreen $pos --once --screenshot shot.png"
  echo "Running that once now:"
  QT_QPA_PLATFORM=offscreen "$pos" --once --screenshot "$shot"
  echo "pos-run.sh: the screen as first shown is in $shot"
  exit 0
fi

exec "$pos" "$@"
