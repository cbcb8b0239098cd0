#!/usr/bin/env bash
# Writes the sample section file examples/sample_road.tdw again: builds the
# tool tindel_make_sample (tindel/tools/make_sample_sections.cpp), which
# makes the sections and writes them with the editor's own section-file
# writer. The output is fully determined by the tool; run this after a
# change and commit both the tool and the file.
#
#   tools/make_sample_sections.sh [build folder]
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-${KELVARO_BUILD_DIR:-$ROOT/build}}"
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD_DIR" --target tindel_make_sample
"$BUILD_DIR/tindel/tindel_make_sample" "$ROOT/examples/sample_road.tdw"
echo "Wrote $ROOT/examples/sample_road.tdw"
