#!/usr/bin/env bash
# Makes the Debian packages of a build with cpack:  make_packages.sh BUILD-DIR OUT-DIR
# OUT-DIR then holds the packages (*.deb) and their debug-symbol packages (*.ddeb), nothing else.
set -euo pipefail
build=$1 out=$2
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out/cpack")
mv "$out"/cpack/*.deb "$out"/cpack/*.ddeb "$out"/
rm -rf "$out/cpack"
ls "$out"
