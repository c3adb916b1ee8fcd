#!/usr/bin/env bash
# Runs the demo point of sale from a fresh Debian 12 machine: installs what is missing, builds,
# seeds the demo database on first use and opens the order window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh demo
cmake -S . -B build/demo -DCMAKE_BUILD_TYPE=Release -DTAV_BENCH=OFF >/dev/null
cmake --build build/demo -j "$(nproc)" --target pos cds
exec bash scripts/pos-run.sh build/demo/bin "$@"
