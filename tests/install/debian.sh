#!/usr/bin/env bash
# The Debian packages on this machine's own system, the way a store installs them:
#   debian.sh BUILD-DIR SOURCE-DIR WORK-DIR
# 1. cpack makes the packages; lintian finds no error in any of them, and no warning that is not
#    overridden with its reason (cmake/debian/lintian-overrides).
# 2. The runtime package alone installs with apt-get, which brings its dependencies (libpq5
#    among them), and gives a working module: a C host that loads it by its SONAME runs the
#    screen in the X server.
# 3. With every package installed, the installed tree is checked as a host developer meets it
#    (check_installed.sh with /usr), the C host example built with CMake and with pkg-config
#    and the Python host example on the installed binding run the screen, with no
#    LD_LIBRARY_PATH, and cds and its manual page answer.
# 4. Purged, the packages leave no file behind.
# The packages are purged again however the script ends. It needs root (or sudo), and the X
# server of scripts/services.sh (TAV_E2E_DISPLAY); it installs into /usr, so one run at a time.
set -euo pipefail
build=$1 source=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
fail() { echo "Debian packages: $*" >&2; exit 1; }
[ -n "${TAV_E2E_DISPLAY:-}" ] || fail "TAV_E2E_DISPLAY is unset: no X server to run the hosts in"

rm -rf "$work"
mkdir -p "$work"
bash "$here/make_packages.sh" "$build" "$work/packages" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
packages=("$work"/packages/*.deb "$work"/packages/*.ddeb)
names=()
for file in "${packages[@]}"; do names+=("$(dpkg-deb -f "$file" Package)"); done
runtime=$(ls "$work"/packages/libtav52817-[0-9]*_*.deb)
runtime_name=$(dpkg-deb -f "$runtime" Package)
python=$(ls "$work"/packages/python3-tav52817_*.deb 2>/dev/null || true)

echo "lintian on ${names[*]}"
if ! lintian --fail-on error,warning --display-level ">=info" "${packages[@]}" >"$work/lintian.log" 2>&1; then
  grep -E '^[EWO]: |^N: ' "$work/lintian.log"; fail "lintian found an error or a warning that is not overridden"
fi
! grep -E '^[A-Z]: [^ ]+ (unused-override|mismatched-override)' "$work/lintian.log" || fail "an override no longer applies"

apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=600 --no-install-recommends "$@"; }
installed() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'; }
for name in "${names[@]}"; do
  if dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null | grep -q '^.[^n]'; then
    fail "$name is already on this machine; purge it first (apt-get purge $name)"
  fi
done
purge() {
  local present=()
  for name in "${names[@]}"; do
    dpkg-query -W -f='${db:Status-Abbrev}' "$name" 2>/dev/null | grep -q '^.[^n]' && present+=("$name")
  done
  [ ${#present[@]} -eq 0 ] || apt_get purge "${present[@]}" >>"$work/apt.log" 2>&1
}
trap purge EXIT

# The hosts run as an installed package's hosts run: nothing of the build or the environment
# points them at the module, and the interpreter is the system's.
run_hosts() {  # run_hosts FILTER [VARIABLE=VALUE...]: the end-to-end host cases in the X server
  local filter=$1; shift
  env -u LD_LIBRARY_PATH -u PYTHONPATH -u TAV52817_MODULE -u PKG_CONFIG_PATH \
    PATH=/usr/sbin:/usr/bin:/sbin:/bin "$@" \
    "$build/bin/e2e_tests" --gtest_filter="$filter" --gtest_brief=1 >"$work/hosts.log" 2>&1 \
    || { cat "$work/hosts.log"; fail "the hosts did not run the screen ($*)"; }
  grep -q '^\[  PASSED  \]' "$work/hosts.log" || { cat "$work/hosts.log"; fail "no host case ran ($*)"; }
}

echo "the runtime package alone"
apt_get install "$runtime" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install $runtime_name"; }
dpkg-query -W -f='${Depends}\n' "$runtime_name" | tr ',' '\n' | grep -q '^ *libpq5\b' \
  || fail "$runtime_name does not depend on libpq5"
for name in "${names[@]}"; do
  [ "$name" = "$runtime_name" ] || ! installed "$name" || fail "installing $runtime_name brought $name"
done
/sbin/ldconfig -p | grep -q 'libtav52817\.so\.1 ' || fail "the ldconfig trigger did not run: the loader does not know libtav52817.so.1"
# A C host of the source's header that loads the module by its SONAME, through the loader.
mkdir -p "$work/soname-host"
cc -std=c99 -I "$source/client" -o "$work/soname-host/c_host" "$source/examples/c-host/c_host.c" -ldl
run_hosts 'Hosts/HostInRealWindow.*/CHost' TAV_C_HOST_PROGRAM="$work/soname-host/c_host"

echo "every package"
apt_get install "${packages[@]}" >>"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get cannot install the packages"; }
bash "$here/check_installed.sh" "$build" "$source" /usr "$work/tree"
for host in c-host c-host-pkg-config; do
  if [ -n "$python" ]; then
    run_hosts 'Hosts/HostInRealWindow.*' TAV_C_HOST_PROGRAM="$work/tree/$host/c_host" \
      TAV_PYTHON_HOST_SCRIPT=/usr/share/doc/python3-tav52817/examples/python-host/python_host.py
  else
    run_hosts 'Hosts/HostInRealWindow.*/CHost' TAV_C_HOST_PROGRAM="$work/tree/$host/c_host"
  fi
done
if [ -n "$python" ]; then
  binding=$(env -u PYTHONPATH /usr/bin/python3 -c 'import tav52817; print(tav52817.__file__)')
  [ "$binding" = /usr/lib/python3/dist-packages/tav52817/__init__.py ] \
    || fail "the system's Python imports tav52817 from $binding"
fi
cds --help | grep -q '^usage:' || fail "cds --help says no usage"
man -l /usr/share/man/man1/cds.1.gz 2>&1 | grep -q 'cds - look into' || fail "man -l cannot show the page of cds"

echo "purged"
for name in "${names[@]}"; do dpkg-query -L "$name"; done | sort -u >"$work/files"
purge
trap - EXIT
left=()
while read -r path; do
  [ "$path" != /. ] || continue
  [ -e "$path" ] || [ -L "$path" ] || continue
  # A folder that other packages share (/usr/lib, /usr/share/doc) stays.
  [ -d "$path" ] && [ ! -L "$path" ] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
  left+=("$path")
done <"$work/files"
[ ${#left[@]} -eq 0 ] || fail "purging left ${left[*]}"
[ ! -e /usr/lib/python3/dist-packages/tav52817 ] || fail "purging left /usr/lib/python3/dist-packages/tav52817"
! /sbin/ldconfig -p | grep -q 'libtav52817' || fail "the loader still knows libtav52817 after purging"
echo "Debian packages: lintian clean, installed, hosts run, purged without a trace"
