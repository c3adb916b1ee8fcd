#!/usr/bin/env bash
# The whole test suite, from a fresh Debian 12 machine: installs what is missing, builds with
# warnings as errors (after checking the formatting), starts PostgreSQL and Xvfb on loopback, and runs under ctest
#   1. the fuzzers for a bounded time (clang, libFuzzer),
#   2. the suite built with AddressSanitizer and UndefinedBehaviorSanitizer,
#   3. the Debian packages installed into this machine's system, checked, and purged again,
#   4. the suite in the normal build, whose ctest summary closes the output; it installs the build
#      and its Debian packages into folders of its own and runs the example hosts against them.
# A build without tests (TAV_TESTS=OFF) shows that the libraries need no test framework.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/deps.sh test

jobs=$(nproc)
# The source is kept in the style of .clang-format: a change that is not fails here, at once.
bash scripts/check-format.sh

build() {  # build PRESET: the configurations of CMakePresets.json, each in its own build folder
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

build dev
build asan
# The libraries and programs alone build without any test framework, even where one is installed.
build notests
fuzz_seconds=${TAV_FUZZ_SECONDS:-30}
build fuzz

source scripts/services.sh
tav_services_init
trap stop_services EXIT
start_postgres
start_postgres pg-disposable
start_postgres_standby
start_xvfb

for fuzzer in build/fuzz/bin/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  corpus="$tav_services_dir/corpus-$name"; mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/${name#fuzz_}"
  # The packet readers also start from the interoperability corpus's real files of their form,
  # linked from outside the project.
  twins=""; form=""
  [ "$name" = fuzz_packet_binary ] && form=cds
  [ "$name" = fuzz_packet_xml ] && form=xml
  if [ -n "$form" ] && [ -d "$root/../shared/interop/datapackets" ]; then
    twins="$tav_services_dir/twins-$form"; mkdir -p "$twins"
    ln -sf "$root"/../shared/interop/datapackets/*."$form" "$twins"/
    [ "$form" = xml ] && ln -sf "$root"/../shared/interop/datapackets/changelog/*.xml "$twins"/
  fi
  echo "Fuzzing $name for ${fuzz_seconds}s"
  # The memory limits catch a reader whose memory outgrows its input (a packet's values are
  # bounded by four to an input byte, the largest seed is 1.5 MB).
  "$fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512 -print_final_stats=0 \
    "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) $twins 2>"$tav_services_dir/$name.log" \
    || { tail -n 60 "$tav_services_dir/$name.log"; echo "$name found a fault"; exit 1; }
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "Suite under AddressSanitizer and UndefinedBehaviorSanitizer"
if ! ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout 300 \
      >"$tav_services_dir/asan.log" 2>&1; then
  grep -v '^ *[0-9]*/[0-9]* Test *#[0-9]*: .* Passed' "$tav_services_dir/asan.log" | tail -n 400
  echo "the sanitizer run failed"; exit 1
fi
tail -n 3 "$tav_services_dir/asan.log"
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

# The interoperability corpus stays beside the project (../shared/interop); where it is there, the
# tests that read it (ctest label "interop") must have run, not skipped for want of it.
if [ -d "$root/../shared/interop" ]; then
  echo "Interoperability corpus tests"
  if ! ctest --test-dir build/test -L interop --no-tests=error -V -j "$jobs" --timeout 300 \
        >"$tav_services_dir/interop.log" 2>&1; then
    grep -E 'Failed|Error|No tests' "$tav_services_dir/interop.log" | tail -n 40
    echo "the interoperability corpus tests failed"; exit 1
  fi
  if grep -q '(Skipped)' "$tav_services_dir/interop.log"; then
    grep -E 'SKIPPED|no interop' "$tav_services_dir/interop.log" | sort -u | head -n 20
    echo "the interoperability corpus is at $root/../shared/interop, but its tests skipped"; exit 1
  fi
  grep "tests passed" "$tav_services_dir/interop.log" || true
fi

# The Debian packages installed into this machine's own system (apt-get), their hosts run, and
# purged again (tests/install/debian.sh).
echo "Debian packages on this system"
bash tests/install/debian.sh "$root/build/test" "$root" "$tav_services_dir/debian"

echo "Suite"
ctest --test-dir build/test --output-on-failure -j "$jobs" --timeout 300
