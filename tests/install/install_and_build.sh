#!/usr/bin/env bash
# Installs the build into a fresh prefix as a host developer would, then builds the example
# hosts against the installed tree only: the C host with find_package, and the C
# interface's header compiled with the flags pkg-config gives, as C99 and as C++.
#   install_and_build.sh install|deb BUILD-DIR SOURCE-DIR WORK-DIR
# install: cmake --install into WORK-DIR/prefix. deb: the package `cpack -G DEB` makes, installed
# with dpkg into a private root WORK-DIR/root (the machine's own system is left alone), whose /usr
# is then the prefix.
set -euo pipefail
how=$1 build=$2 source=$3 work=$4
rm -rf "$work"
mkdir -p "$work"

case "$how" in
  install)
    prefix=$work/prefix
    cmake --install "$build" --prefix "$prefix" >"$work/install.log" ;;
  deb)
    (cd "$build" && cpack -G DEB -B "$work/cpack" >"$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
    deb=$(find "$work/cpack" -maxdepth 1 -name 'tav52817_*.deb' -print -quit)
    [ -n "$deb" ] || { echo "cpack made no .deb"; cat "$work/cpack.log"; exit 1; }
    root=$work/root
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
    touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
    # The Qt libraries it depends on are the machine's, not the private root's.
    dpkg --root="$root" --force-not-root --force-depends --no-triggers --log=/dev/null -i "$deb" >"$work/dpkg.log"
    dpkg --root="$root" -s tav52817 | grep -q '^Status: install ok installed' || { echo "dpkg did not install it"; exit 1; }
    prefix=$root/usr ;;
  *) echo "usage: install_and_build.sh install|deb BUILD-DIR SOURCE-DIR WORK-DIR"; exit 2 ;;
esac

# The libraries carry their versioned names and find each other beside themselves.
libdir=$(dirname "$(find "$prefix" -name libtav52817.so.1 -print -quit)")
for lib in libtav52817 libtav52817-host libtav52817-ado libtav52817-ui libtav52817-data libtav52817-rtl; do
  [ -L "$libdir/$lib.so.1" ] || { echo "missing $libdir/$lib.so.1"; exit 1; }
  runpath=$(readelf -d "$libdir/$lib.so.1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [ "$runpath" = '$ORIGIN' ] || { echo "$lib.so.1 has RUNPATH '$runpath', not \$ORIGIN"; exit 1; }
done

cmake -S "$source/examples/c-host" -B "$work/c-host" -DCMAKE_PREFIX_PATH="$prefix" >"$work/c-host.log"
cmake --build "$work/c-host" >>"$work/c-host.log"

export PKG_CONFIG_PATH=$libdir/pkgconfig
module=$(pkg-config --variable=module tav52817)
[ -f "$module" ] || { echo "pkg-config names the module $module, which is not there"; exit 1; }
flags=$(pkg-config --cflags tav52817)
printf '#include "tav52817.h"\nint main(void) { return TAV52817_VERSION_MAJOR == 1 ? 0 : 1; }\n' >"$work/header.c"
cc -std=c99 -Wall -Wextra -Wpedantic -Werror $flags -o "$work/header-c" "$work/header.c"
c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -x c++ $flags -o "$work/header-cxx" "$work/header.c"
"$work/header-c"
"$work/header-cxx"
# A C++ host's view: the entry, the lists and the host services, from the installed headers alone.
printf '#include "client/Cli_tav52817.h"\n#include "host/HostServices.h"\n#include "records/Records.h"\nTProdCombinadoFunction entry = nullptr;\n' >"$work/host.cpp"
c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -fsyntax-only $flags "$work/host.cpp"
# A C++ host linked to the module through the CMake package, run from the installed tree.
cmake -S "$source/tests/install/cxx-host" -B "$work/cxx-host" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cxx-host.log"
cmake --build "$work/cxx-host" >>"$work/cxx-host.log"
QT_QPA_PLATFORM=offscreen "$work/cxx-host/cxx_host" | head -n 1 | grep -qx 'module linked' || { echo "the C++ host did not run"; exit 1; }
echo "installed in $prefix; c_host built in $work/c-host"
