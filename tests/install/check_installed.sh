#!/usr/bin/env bash
# Checks an installed tree as a host developer meets it, from the installed files alone:
#   check_installed.sh BUILD-DIR SOURCE-DIR PREFIX WORK-DIR
# PREFIX is the tree's prefix: a folder of `cmake --install`, the /usr of a private dpkg root, or
# /usr itself. Where the tree is not installed under the prefix its files name (a private root
# of a package made for /usr), PKG_CONFIG_PREFIX names the prefix for pkg-config instead.
# Leaves in WORK-DIR the installed C host example built with CMake (c-host/c_host) and with
# pkg-config (c-host-pkg-config/c_host), for the runs in a real window.
set -euo pipefail
build=$1 source=$2 prefix=$3 work=$4
mkdir -p "$work"
fail() { echo "installed tree $prefix: $*" >&2; exit 1; }

# The libraries carry their versioned names in the multiarch folder and find each other beside
# themselves.
libdir=$(dirname "$(find "$prefix/lib" -name libtav52817.so.1 -print -quit)")
[ "$libdir" != . ] || fail "no libtav52817.so.1 under $prefix/lib"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ "$libdir" = "$prefix/lib/$multiarch" ] || fail "the libraries are in $libdir, not the multiarch folder lib/$multiarch"
for lib in libtav52817 libtav52817-host libtav52817-ado libtav52817-ui libtav52817-data libtav52817-rtl; do
  [ -L "$libdir/$lib.so.1" ] || fail "missing $libdir/$lib.so.1"
  runpath=$(readelf -d "$libdir/$lib.so.1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [ "$runpath" = '$ORIGIN' ] || fail "$lib.so.1 has RUNPATH '$runpath', not \$ORIGIN"
done
# The catalogues are architecture-independent data, in share/tav52817, none beside the libraries.
for catalogue in tav52817-rtl.pt_BR.lng tav52817-rtl.es.lng tavhost.en.lng tavhost.es.lng; do
  [ -f "$prefix/share/tav52817/$catalogue" ] || fail "missing $prefix/share/tav52817/$catalogue"
done
! ls "$libdir"/*.lng >/dev/null 2>&1 || fail "catalogues beside the libraries in $libdir"

# pkg-config: clean paths that exist, a folder for the catalogues, and flags that bring the C
# interface's header alone (no folder named host/, platform/ or records/ on the include path).
export PKG_CONFIG_PATH=$libdir/pkgconfig
pc() { pkg-config ${PKG_CONFIG_PREFIX:+--define-variable=prefix="$PKG_CONFIG_PREFIX"} "$@" tav52817; }
for variable in prefix libdir includedir module cataloguedir; do
  value=$(pc --variable=$variable)
  case "$value" in
    /*) ;;
    *) fail "pkg-config's $variable is '$value', not an absolute path" ;;
  esac
  case "$value" in
    *//* | */./* | */../* | */. | */..) fail "pkg-config's $variable is '$value', not a plain path" ;;
  esac
done
module=$(pc --variable=module)
[ -f "$module" ] || fail "pkg-config names the module $module, which is not there"
[ -f "$(pc --variable=cataloguedir)/tavhost.en.lng" ] || fail "pkg-config's cataloguedir holds no tavhost.en.lng"
cflags=$(pc --cflags)
for flag in $cflags; do
  case "$flag" in
    -I*) for name in host platform records client package; do
           [ ! -e "${flag#-I}/$name" ] || fail "pkg-config --cflags puts ${flag#-I}, which holds $name/, on the include path"
         done ;;
  esac
done
printf '#include <tav52817.h>\nint main(void) { return TAV52817_VERSION_MAJOR == 1 ? 0 : 1; }\n' >"$work/header.c"
cc -std=c99 -Wall -Wextra -Wpedantic -Werror $cflags -o "$work/header-c" "$work/header.c"
c++ -std=c++20 -Wall -Wextra -Wpedantic -Werror -x c++ $cflags -o "$work/header-cxx" "$work/header.c"
"$work/header-c"
"$work/header-cxx"

# A C program linked to the module through pkg-config, and through the CMake package in a C-only
# project: it needs libtav52817.so.1 alone, and runs.
libs=$(pc --libs)
rpath=""; [ "$libdir" = "/usr/lib/$multiarch" ] || rpath="-Wl,-rpath,$libdir"
cc -std=c99 -Wall -Wextra -Wpedantic -Werror $cflags -o "$work/c-linked" "$source/tests/install/c-only-host/main.c" $libs $rpath
cmake -S "$source/tests/install/c-only-host" -B "$work/c-only-host" -DCMAKE_PREFIX_PATH="$prefix" >"$work/c-only-host.log"
cmake --build "$work/c-only-host" >>"$work/c-only-host.log" || { cat "$work/c-only-host.log"; fail "the C-only host did not build"; }
for program in "$work/c-linked" "$work/c-only-host/c_only_host"; do
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | grep -E 'tav52817|Qt|stdc\+\+' | tr '\n' ' ')
  [ "$needed" = "libtav52817.so.1 " ] || fail "$program needs '$needed', not the module alone"
  version=$(env -u LD_LIBRARY_PATH "$program")
  [ "$version" = "$(pc --modversion)" ] || fail "$program printed '$version' as the module's version"
done

# Every public header alone, through its own target (tests/install/headers).
cmake -S "$source/tests/install/headers" -B "$work/headers" -DCMAKE_PREFIX_PATH="$prefix" >"$work/headers.log" 2>&1 \
  || { cat "$work/headers.log"; fail "the headers' project did not configure"; }
cmake --build "$work/headers" -j 4 >>"$work/headers.log" 2>&1 || { tail -n 40 "$work/headers.log"; fail "a header does not compile alone"; }

# The C host example as installed, built with the CMake package and with pkg-config.
example=$prefix/share/doc/libtav52817-dev/examples/c-host
[ -f "$example/c_host.c" ] || fail "the C host example is not in $example"
cmake -S "$example" -B "$work/c-host" -DCMAKE_PREFIX_PATH="$prefix" >"$work/c-host.log"
cmake --build "$work/c-host" >>"$work/c-host.log"
mkdir -p "$work/c-host-pkg-config"
cc -std=c99 -Wall -Wextra -Wpedantic -Werror $cflags "-DTAV52817_MODULE=\"$module\"" \
  -o "$work/c-host-pkg-config/c_host" "$example/c_host.c" -ldl

# A C++ host linked to the module through the CMake package, run from the installed tree.
cmake -S "$source/tests/install/cxx-host" -B "$work/cxx-host" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cxx-host.log"
cmake --build "$work/cxx-host" >>"$work/cxx-host.log"
QT_QPA_PLATFORM=offscreen LC_ALL= LC_MESSAGES= LANG=pt_BR.UTF-8 "$work/cxx-host/cxx_host" >"$work/cxx-host.out"
[ "$(sed -n 1p "$work/cxx-host.out")" = "module linked" ] || fail "the C++ host did not run"
# The installed runtime finds its catalogues in share/tav52817, not beside itself.
catalogue=$(sed -n 3p "$work/cxx-host.out")
[ -n "$catalogue" ] && [ "$(realpath "$catalogue")" = "$(realpath "$prefix/share/tav52817/tav52817-rtl.pt_BR.lng")" ] \
  || fail "the installed runtime chose the catalogue '$catalogue' for pt_BR"

# cds runs from bin/, and its manual page says what its help says.
"$prefix/bin/cds" --version | grep -qx "cds $(pc --modversion)" || fail "the installed cds does not run"
TAV_CDS_PROGRAM="$prefix/bin/cds" TAV_CDS_MANUAL="$prefix/share/man/man1/cds.1.gz" \
  "$build/bin/tools_tests" --gtest_filter='CdsManual.*' --gtest_brief=1 >"$work/manual.log" 2>&1 \
  || { cat "$work/manual.log"; fail "the installed manual page of cds does not say what its help says"; }
echo "installed tree in $prefix: checked"
