#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build, then an
# AddressSanitizer + UndefinedBehaviorSanitizer build, then the thread tests under
# ThreadSanitizer. Fails on the first failure.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/setup.sh"

jobs=$(nproc)
# Line tables only: enough for sanitizer reports and backtraces, and a sixth of the full debug
# information, which for three trees of test programs outgrew the disk of a CI machine.
dbg=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG")
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
# Tests never need a display or a sound card.
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
# CTest runs a test a core; the software GL driver would start a rasteriser thread a core in each.
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

# run_one DIR NUMBER LOG: runs one test by its CTest number, alone, its output in LOG and on screen.
run_one() {
  local rc=0
  ctest --test-dir "$1" -I "$2,$2" --output-on-failure --timeout 300 >"$3" 2>&1 || rc=$?
  cat "$3"
  return $rc
}
# lsan_crashed LOG: LeakSanitizer itself failed at exit, after every assertion of a GoogleTest run
# had passed, or in a test that is not a GoogleTest run (the game run by a script, whose exit status
# the crash replaces). Either must then pass with the leak check left out.
lsan_crashed() {
  grep -q "LeakSanitizer has encountered a fatal error" "$1" &&
    { grep -q "^\[  PASSED  \]" "$1" || ! grep -q "^\[==========\]" "$1"; }
}

# run_suite DIR [cmake options...] [-- build targets...]
run_suite() {
  local dir=$1; shift
  local opts=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
  [ "${1:-}" = "--" ] && shift && targets=("$@")
  cmake -S . -B "$dir" -G Ninja -DGAME_WERROR=$werror "${dbg[@]}" "${opts[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$jobs"
  fi
  if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 | tee "$dir/ctest.log"; then
    # Run the failures once more, alone, so their whole output ends the log. One that passes alone
    # is named at the end of the run; one that fails again fails the script.
    cp "$dir/Testing/Temporary/LastTestsFailed.log" "$dir/failed-first.log"
    echo "== $dir: failed: $(cut -d: -f2 "$dir/failed-first.log" | tr '\n' ' '); running them again, one at a time"
    local number name
    while IFS=: read -r number name; do
      local log="$dir/again-$number.log"
      if run_one "$dir" "$number" "$log"; then
        flaky+=("$dir: $name")
      elif lsan_crashed "$log"; then
        # LeakSanitizer's own tracer can take a signal at exit after every assertion has passed: a
        # fault of the tool, not a leak. Its threads are logged for whoever looks into it, and the
        # test must still pass with only the leak check left out.
        LSAN_OPTIONS="$LSAN_OPTIONS:verbosity=1:log_threads=1" run_one "$dir" "$number" "$log.threads" || true
        if ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" run_one "$dir" "$number" "$log.noleaks"; then
          no_leak_check+=("$dir: $name")
        else
          cat "$log.noleaks"
          exit 1
        fi
      else
        exit 1
      fi
    done <"$dir/failed-first.log"
  fi
  local total
  total=$(grep -o 'out of [0-9]*' "$dir/ctest.log" | tail -n 1 | tr -dc '0-9')
  passed=$((passed + ${total:-0}))
}
passed=0
flaky=()
no_leak_check=()

echo "== normal build"
run_suite build
# Leaks inside system libraries (the GL driver, D-Bus) are not ours: suppressed by library name.
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
echo "== address and undefined-behaviour sanitizers"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite build-asan -DGAME_SANITIZE=ON -DGAME_BENCH=OFF
echo "== thread sanitizer (thread tests)"
# The software GL driver rasterises on threads of its own, which TSan cannot see into; its races are
# not ours, so it draws on the calling thread here.
# The puppet passes are built without their vector forms here, so the plain fallback runs too (the
# compiler keeps SSE; only the hand-vectorised paths are left out).
LP_NUM_THREADS=0 TSAN_OPTIONS=halt_on_error=1 run_suite build-tsan -DGAME_TSAN=ON -DGAME_BENCH=OFF -DGAME_NO_SIMD=ON \
  -- test_engine_platform test_anim test_stage
echo "== fuzzers"
# One line a target: its name, its seconds and its seed folder under fuzz/corpus/ (fuzz/README.md
# says what each drives). The times add up to about seven minutes.
fuzz_targets=(
  "fuzz_slot_loader 40 slot"
  "fuzz_slot_bytes 40 slot"
  "fuzz_slot_parts 30 slot_parts"
  "fuzz_tables 40 tables"
  "fuzz_scene 40 scene"
  "fuzz_puppet 40 puppet"
  "fuzz_anim 25 anim"
  "fuzz_font 25 font"
  "fuzz_image 30 image"
  "fuzz_clip 30 clip"
  "fuzz_input_script 30 input_script"
  "fuzz_script_loader 60 scripts"
)
# clang and libFuzzer; warnings are the normal build's business, so no -Werror here.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja "${dbg[@]}" -DGAME_FUZZ=ON -DGAME_TESTS=OFF -DGAME_BENCH=OFF \
  -DGAME_WERROR=OFF >/dev/null
fuzz_names=()
for entry in "${fuzz_targets[@]}"; do fuzz_names+=("${entry%% *}"); done
cmake --build build-fuzz -j "$jobs" --target "${fuzz_names[@]}"
# New inputs go to a scratch corpus per target; the seeds in fuzz/corpus stay as they are. A crash,
# a sanitizer report, a failed check or a hang stops the fuzzer with a non-zero status (failing this
# script) and leaves the input in build-fuzz/crashes/.
mkdir -p build-fuzz/crashes
for entry in "${fuzz_targets[@]}"; do
  read -r name seconds seeds <<<"$entry"
  echo "-- $name ($seconds s)"
  mkdir -p "build-fuzz/corpus-work/$name"
  ASAN_OPTIONS=detect_leaks=1 "build-fuzz/fuzz/$name" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$name-" \
    "build-fuzz/corpus-work/$name" "fuzz/corpus/$seeds"
done

echo "tests: $passed passed, 0 failed"
if [ ${#flaky[@]} -gt 0 ]; then
  echo "FAILED ONCE, PASSED WHEN RUN AGAIN ALONE (a fault to find, not to ignore):"
  printf '  %s\n' "${flaky[@]}"
fi
if [ ${#no_leak_check[@]} -gt 0 ]; then
  echo "PASSED, BUT LEAKSANITIZER ITSELF CRASHED AT EXIT, SO THEIR LEAK CHECK DID NOT RUN:"
  printf '  %s\n' "${no_leak_check[@]}"
fi
