#!/usr/bin/env bash
# Builds Kelvaro and starts the main program (or, with --tindel, the
# cross-section editor) from the run folder.
set -euo pipefail
KELVARO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$KELVARO_ROOT/tools/setup.sh"
kelvaro_install_packages
BUILD_DIR="${KELVARO_BUILD_DIR:-$KELVARO_ROOT/build}"
# Only what a user starts: the program, the stand-ins it hands drawings and
# reports to, and the template project (no tests, no benchmarks).
kelvaro_build "$BUILD_DIR" $KELVARO_RUN_TARGETS
RUN_DIR="$BUILD_DIR/run"
cd "$RUN_DIR"
# ./run.sh starts Brasko; ./run.sh --tindel starts the cross-section editor.
PROGRAM=Brasko
if [ "${1:-}" = "--tindel" ]; then
  PROGRAM=Tindel
  shift
fi
if [ -x "./$PROGRAM" ]; then
  echo "Built. Starting $PROGRAM from $RUN_DIR (Brasko, Tindel, drevik, viewquor, pirnpar and pirndata.ini are there)."
  exec "./$PROGRAM" "$@"
fi
echo "$PROGRAM is not built yet; the run folder is $RUN_DIR." >&2
exit 1
