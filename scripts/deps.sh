#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Usage: scripts/deps.sh build|test|demo|bench|screenshot
set -euo pipefail
kind=${1:-build}
build=(cmake ninja-build g++ make pkg-config qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libpugixml-dev libpq-dev libfontconfig-dev
       libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libx11-dev libxcb-xkb-dev fonts-liberation fonts-wine)
test=(ccache xvfb xdotool openbox wmctrl tesseract-ocr tesseract-ocr-eng tesseract-ocr-por tesseract-ocr-spa postgresql clang
      libclang-rt-14-dev clang-format python3 dpkg-dev file lintian man-db)
demo=(xvfb)
bench=(postgresql pgbouncer python3 xvfb libxtst-dev)
screenshot=(xvfb xdotool imagemagick)
want=("${build[@]}")
case "$kind" in
  test) want+=("${test[@]}") ;;
  demo) want+=("${demo[@]}") ;;
  bench) want+=("${bench[@]}") ;;
  screenshot) want+=("${screenshot[@]}") ;;
esac
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
