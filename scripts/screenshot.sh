#!/usr/bin/env bash
# Regenerates docs/screen.png: the combination screen as the demo point of sale first shows it,
# on the demo's own seeded catalogue and menu (the database and parameters file beside the
# program in build/demo/bin, as scripts/demo.sh uses them), drawn offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DTAV_BENCH=OFF >/dev/null
cmake --build build/demo -j "$(nproc)" --target pos
export QT_QPA_PLATFORM=offscreen
env -u POS_CONNECTION build/demo/bin/pos --init >/dev/null
env -u POS_CONNECTION build/demo/bin/pos --once --screenshot docs/screen.png >/dev/null
echo "docs/screen.png written"
