#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs each of them for N minutes, a few at a time.
#
#   tools/fuzz.sh [minutes per target] [targets...]      (default: 10, all)
#
# Environment: KELVARO_FUZZ_BUILD_DIR (build-fuzz), KELVARO_FUZZ_WORK
# (build-fuzz/work: the corpus each target grows and its log),
# KELVARO_FUZZ_JOBS (4: targets run at once), KELVARO_FUZZ_TIMEOUT (25: seconds
# one input may take before it counts as a hang), KELVARO_FUZZ_FORK (unset: one
# process a target, which stops at its first finding; N: N worker processes a
# target that go on past each finding, so that one does not hide the next).
#
# Each target starts from fuzz/corpus/<target> and writes what it finds new
# to the work folder; crashes, hangs and sanitizer reports land in
# fuzz/crashes/<target>/. Nothing under fuzz/corpus changes: merge new
# entries in by hand (see README, "Fuzzing").
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KELVARO_ROOT="$ROOT"
source "$ROOT/tools/setup.sh"
kelvaro_install_packages "${KELVARO_FUZZ_PACKAGES[@]}"
MINUTES="${1:-10}"
shift || true
BUILD="${KELVARO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
WORK="${KELVARO_FUZZ_WORK:-$BUILD/work}"
JOBS="${KELVARO_FUZZ_JOBS:-4}"
TIMEOUT="${KELVARO_FUZZ_TIMEOUT:-25}"
FORK=()
if [ -n "${KELVARO_FUZZ_FORK:-}" ]; then FORK=(-fork="$KELVARO_FUZZ_FORK" -ignore_crashes=1); fi

ALL_TARGETS=(project_file template csv_import csv_grid_mapped section_file file_path_env plot_file print_data
             print_template layer_csv perspective tablet_records)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL_TARGETS[@]}")

if [ ! -f "$BUILD/build.ninja" ]; then
  # ccache when it is installed: the fuzz build compiles everything again
  # whenever the coverage ignore-list changes.
  launcher=()
  if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVARO_FUZZ=ON \
        -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}"
fi
build_targets=()
for t in "${TARGETS[@]}"; do build_targets+=("fuzz_$t"); done
cmake --build "$BUILD" --parallel "$JOBS" --target "${build_targets[@]}"

run_one() {
  local t="$1"
  local work="$WORK/$t" crashes="$ROOT/fuzz/crashes/$t"
  mkdir -p "$work" "$crashes"
  # The project files are large by layout (mostly zeros): let inputs grow to
  # them. The project target takes them with the runs of zeros written short
  # (fuzz/support/ZeroRuns.h): its largest seed is 160 KB so.
  local max_len=4096
  case "$t" in
    project_file) max_len=262144 ;;
    template|section_file) max_len=1100000 ;;
    layer_csv|tablet_records) max_len=16384 ;;  # room for a line of more than 1000 points
  esac
  # -reload=0: the work folder is this run's alone, so there is nothing new
  # in it to read back; by default libFuzzer lists it every second and reads
  # and hashes again every input it wrote there itself (a megabyte each for
  # the project files).
  echo "fuzzing $t for $MINUTES min (log: $work.log)"
  ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$BUILD/fuzz/fuzz_$t" "$work" "$ROOT/fuzz/corpus/$t" \
      -max_total_time=$((MINUTES * 60)) -timeout="$TIMEOUT" -rss_limit_mb=4096 -max_len="$max_len" \
      -reload=0 -artifact_prefix="$crashes/" -print_final_stats=1 "${FORK[@]}" >"$work.log" 2>&1 || true
  local found
  found=$(find "$crashes" -type f | wc -l)
  echo "$t: $(grep -o 'cov: [0-9]*' "$work.log" | tail -1), corpus $(ls "$work" | wc -l) files, $found finding(s) in fuzz/crashes/$t"
}

running=0
for t in "${TARGETS[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$JOBS" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait
