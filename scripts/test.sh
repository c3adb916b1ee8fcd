#!/usr/bin/env bash
# The whole test suite, from a fresh Debian 12 machine: installs what is missing, then runs its
# phases in this order, each building only what it runs:
#   format   the sources follow .clang-format (builds nothing)
#   fuzz     the libFuzzer targets alone (clang, build/fuzz), each for TAV_FUZZ_SECONDS (30), as
#            many at once as there are jobs
#   asan     the suite built with AddressSanitizer and UndefinedBehaviorSanitizer (build/asan)
#   install  the normal build installed, and packaged, and the example hosts run against both in
#            folders of their own; then the Debian packages installed into this machine's system,
#            checked, and purged again
#   notests  the libraries and programs built without any test framework (build/notests), after
#            the normal build when the suite runs too, so that ccache has its objects
#   suite    the suite in the normal build (build/test, warnings as errors), whose ctest summary
#            closes the output
# Usage: bash scripts/test.sh [PHASE...]   (no phase: all of them)
# TAV_JOBS: how many compilers and tests run at once (the machine's processors by default).
# The phases that run tests start PostgreSQL and Xvfb on loopback for the run and stop them after.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

all_phases=(format fuzz asan install notests suite)
requested=("$@")
[ ${#requested[@]} -gt 0 ] || requested=("${all_phases[@]}")
for phase in "${requested[@]}"; do
  [[ " ${all_phases[*]} " == *" $phase "* ]] || {
    echo "unknown phase '$phase'; the phases are: ${all_phases[*]}" >&2
    exit 2
  }
done
wants() { [[ " ${requested[*]} " == *" $1 "* ]]; }

bash scripts/deps.sh test
jobs=${TAV_JOBS:-$(nproc)}
[[ "$jobs" =~ ^[1-9][0-9]*$ ]] || { echo "TAV_JOBS must be a positive number, not '$jobs'" >&2; exit 2; }

# The programs under test run in a session without a message bus, unless the caller's has one.
# With no address, libdbus forks a launcher to find one (Qt's accessibility asks for the session
# bus as a window's first widgets get their texts). A child forked from a sanitized process can
# block for ever on the sanitizer allocator's lock, which another thread held at the fork, and the
# program then waits on that child before its first window. An address that cannot be reached
# fails at once instead.
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-unix:path=/nonexistent/tav-no-session-bus}

# ccache (the presets compile through it) gives the notests build the objects of the normal build,
# whose compilations are the same: paths taken relative to the project, the build folder left out
# of the key (an object's debug information then names the folder that compiled it first), and
# the compiler's own dependency list instead of a second preprocessor run on every miss.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1

# build PRESET [TARGET...]: a configuration of CMakePresets.json in its own folder, whole or the
# targets named. A folder configured by an older checkout with another generator starts afresh.
build() {
  local preset=$1 folder
  shift
  folder=$(python3 -c 'import json, sys
presets = {p["name"]: p for p in json.load(open("CMakePresets.json"))["configurePresets"]}
print(presets[sys.argv[1]]["binaryDir"].replace("${sourceDir}/", ""))' "$preset")
  if [ -f "$folder/CMakeCache.txt" ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$folder/CMakeCache.txt"; then
    echo "$folder was configured with another generator: configuring it afresh"
    rm -rf "$folder"
  fi
  echo "Building $preset${*:+ ($*)}"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" ${*:+--target "$@"}
}

# A folder of this run's own (tav_services_dir: logs, fuzz corpora), removed at the end, and the
# servers the tests need, started once for every phase that runs tests and stopped at the end.
run_folder_made=false
run_folder() {
  $run_folder_made && return
  source scripts/services.sh
  tav_services_init
  trap stop_services EXIT
  run_folder_made=true
}
servers_started=false
servers() {
  $servers_started && return
  run_folder
  start_postgres
  start_postgres pg-disposable
  start_postgres_standby
  # A display for each test that runs at once, up to four: the end-to-end tests each hold one for
  # their whole run (tests/CMakeLists.txt), and most of their time is spent waiting on windows.
  start_xvfb $(( jobs < 4 ? jobs : 4 ))
  servers_started=true
}

# tests FOLDER [CTEST-ARGUMENT...]: ctest on a build folder (this run's displays, from
# TAV_E2E_DISPLAYS_FILE).
tests() {
  local folder=$1
  shift
  ctest --test-dir "$folder" -j "$jobs" --timeout 300 "$@"
}

if wants format; then
  echo "Formatting"
  bash scripts/check-format.sh
fi

# fuzz NAME: one libFuzzer target of build/fuzz for TAV_FUZZ_SECONDS, its log in the run's folder.
fuzz_seconds=${TAV_FUZZ_SECONDS:-30}
fuzz() {
  local name=$1 corpus seeds twins="" form=""
  corpus="$tav_services_dir/corpus-$name"; mkdir -p "$corpus"
  seeds="$root/fuzz/seeds/${name#fuzz_}"
  # The packet readers also start from the interoperability corpus's real files of their form,
  # linked from outside the project.
  [ "$name" = fuzz_packet_binary ] && form=cds
  [ "$name" = fuzz_packet_xml ] && form=xml
  if [ -n "$form" ] && [ -d "$root/../shared/interop/datapackets" ]; then
    twins="$tav_services_dir/twins-$form"; mkdir -p "$twins"
    ln -sf "$root"/../shared/interop/datapackets/*."$form" "$twins"/
    [ "$form" = xml ] && ln -sf "$root"/../shared/interop/datapackets/changelog/*.xml "$twins"/
  fi
  # The memory limits catch a reader whose memory outgrows its input (a packet's values are
  # bounded by four to an input byte, the largest seed is 1.5 MB).
  "build/fuzz/bin/$name" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=512 \
    -print_final_stats=0 "$corpus" $( [ -d "$seeds" ] && echo "$seeds" ) $twins 2>"$tav_services_dir/$name.log"
}

# Each fuzzer is one process on one processor: as many run at once as there are jobs.
if wants fuzz; then
  build fuzz
  run_folder
  running=()
  for fuzzer in build/fuzz/bin/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    [ ${#running[@]} -lt "$jobs" ] || { wait "${running[0]}" || failed_fuzzer=yes; running=("${running[@]:1}"); }
    name=$(basename "$fuzzer")
    echo "Fuzzing $name for ${fuzz_seconds}s"
    ( fuzz "$name" || { tail -n 60 "$tav_services_dir/$name.log"; echo "$name found a fault"; exit 1; } ) &
    running+=($!)
  done
  for pid in "${running[@]}"; do wait "$pid" || failed_fuzzer=yes; done
  [ -z "${failed_fuzzer:-}" ] || exit 1
fi

if wants asan; then
  build asan
  servers
  # intercept_tls_get_addr=0: GCC 12's runtime takes a dynamic thread-local block that happens to
  # start 16 bytes into a page for one with a header of glibc before 2.25, and reads the two words
  # before it as the block's bounds. LeakSanitizer's tracer then scans that garbage range and
  # crashes at the process's exit ("Tracer caught signal 11", about one run of the phase in two).
  # Without the interception the blocks are still scanned, as heap blocks that each thread's own
  # thread-local area points to.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0
  export LSAN_OPTIONS=suppressions="$root/tests/lsan.supp"
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  echo "Suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  if ! tests build/asan --output-on-failure >"$tav_services_dir/asan.log" 2>&1; then
    grep -v '^ *[0-9]*/[0-9]* Test *#[0-9]*: .* Passed' "$tav_services_dir/asan.log" | tail -n 400
    echo "the sanitizer run failed"; exit 1
  fi
  tail -n 3 "$tav_services_dir/asan.log"
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
fi


if wants install; then
  build dev install_prerequisites
  servers
  echo "Installed build and Debian packages"
  tests build/test -L install --no-tests=error --output-on-failure
  # The Debian packages installed into this machine's own system (apt-get), their hosts run, and
  # purged again (tests/install/debian.sh).
  echo "Debian packages on this system"
  bash tests/install/debian.sh "$root/build/test" "$root" "$tav_services_dir/debian"
fi

if wants suite; then
  build dev
fi

# The libraries and programs alone build without any test framework, even where one is installed.
# After the normal build, whose objects are theirs, it mostly links.
if wants notests; then
  build notests
fi

if wants suite; then
  servers
  # The interoperability corpus stays beside the project (../shared/interop); where it is there,
  # the tests that read it (ctest label "interop") must have run, not skipped for want of it.
  if [ -d "$root/../shared/interop" ]; then
    echo "Interoperability corpus tests"
    if ! tests build/test -L interop --no-tests=error -V >"$tav_services_dir/interop.log" 2>&1; then
      grep -E 'Failed|Error|No tests' "$tav_services_dir/interop.log" | tail -n 40
      echo "the interoperability corpus tests failed"; exit 1
    fi
    if grep -q '(Skipped)' "$tav_services_dir/interop.log"; then
      grep -E 'SKIPPED|no interop' "$tav_services_dir/interop.log" | sort -u | head -n 20
      echo "the interoperability corpus is at $root/../shared/interop, but its tests skipped"; exit 1
    fi
    grep "tests passed" "$tav_services_dir/interop.log" || true
  fi

  echo "Suite"
  tests build/test -LE install --output-on-failure
fi
