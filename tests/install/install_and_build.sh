#!/usr/bin/env bash
# Installs the build into a fresh tree as a host developer or a packager would, then checks it
# from the installed files alone (check_installed.sh):
#   install_and_build.sh install|deb BUILD-DIR SOURCE-DIR WORK-DIR
# install: cmake --install into WORK-DIR/prefix. deb: the packages `cpack -G DEB` makes, installed
# with dpkg into a private root WORK-DIR/root (the machine's own system is left alone), whose
# /usr is then the prefix; apt-get resolves the runtime package's dependencies against the
# machine's packages without installing anything.
set -euo pipefail
how=$1 build=$2 source=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"

case "$how" in
  install)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" ;;
  deb)
    bash "$here/make_packages.sh" "$build" "$work/packages" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    # Unpacked only: the Qt libraries they depend on are the machine's, not the private root's,
    # and the maintainer scripts are for a real system (debian.sh installs there).
    dpkg --root="$root" --force-not-root --force-depends --no-triggers --log=/dev/null \
      --unpack "$work"/packages/*.deb "$work"/packages/*.ddeb >"$work/dpkg.log"
    for deb in "$work"/packages/*.deb "$work"/packages/*.ddeb; do
      package=$(dpkg-deb -f "$deb" Package)
      dpkg --root="$root" -s "$package" | grep -q '^Status: install ok unpacked' || { echo "dpkg did not unpack $package"; exit 1; }
    done
    # What installing the runtime package alone would bring in, against this machine's packages.
    runtime=$(ls "$work"/packages/libtav52817-[0-9]*_*.deb)
    apt-get --simulate --no-install-recommends install "$runtime" >"$work/apt.log" 2>&1 \
      || { cat "$work/apt.log"; echo "apt cannot install the runtime package here"; exit 1; }
    dpkg-deb -f "$runtime" Depends | tr ',' '\n' | grep -q '^ *libpq5\b' || { echo "the runtime package does not depend on libpq5"; exit 1; }
    # The shipped programs and libraries are stripped; their debug symbols are in the -dbgsym
    # packages, under the build ID that the debugger looks them up by.
    for binary in "$root"/usr/lib/*/libtav52817*.so.1.* "$root/usr/bin/cds"; do
      file -L "$binary" | grep -q ', stripped' || { echo "$binary is not stripped"; exit 1; }
      id=$(readelf -n "$binary" | sed -n 's/.*Build ID: \([0-9a-f]*\).*/\1/p')
      [ -f "$root/usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug" ] || { echo "no debug symbols for $binary"; exit 1; }
    done
    export PKG_CONFIG_PREFIX=$root/usr
    prefix=$root/usr ;;
  *) echo "usage: install_and_build.sh install|deb BUILD-DIR SOURCE-DIR WORK-DIR"; exit 2 ;;
esac

bash "$here/check_installed.sh" "$build" "$source" "$prefix" "$work"
