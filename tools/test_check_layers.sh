#!/usr/bin/env bash
# Shows that tools/check_layers.sh refuses what it must: a copy of the tree
# passes, and the same copy with one planted back edge (the data model
# including a calculation), a GUI include in a GUI-free layer, or a file
# outside every layer fails.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CHECK="$ROOT/tools/check_layers.sh"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

fresh_copy() {
  rm -rf "$WORK/tree"
  mkdir -p "$WORK/tree"
  for d in platform common brasko tindel siblings; do
    cp -r "$ROOT/$d" "$WORK/tree/$d"
  done
}

expect() {
  local want="$1" what="$2" got=0
  "$CHECK" "$WORK/tree" > "$WORK/out.txt" 2>&1 || got=$?
  if [[ "$want" == pass && "$got" -ne 0 ]] || [[ "$want" == fail && "$got" -eq 0 ]]; then
    echo "FAILED: $what (exit $got)"
    cat "$WORK/out.txt"
    exit 1
  fi
  echo "ok: $what"
}

fresh_copy
expect pass "the tree as it is"

fresh_copy
printf '#include "brasko/calc/ManualHaul.h"\n' >> "$WORK/tree/brasko/model/Project.cpp"
expect fail "brasko/model including brasko/calc"
grep -q 'brasko/model/Project.cpp:.*brasko/calc/ManualHaul.h' "$WORK/out.txt"

fresh_copy
printf '#include "brasko/io/ProjectFile.h"\n' >> "$WORK/tree/brasko/calc/MeshVolume.cpp"
expect fail "brasko/calc including brasko/io (layers side by side)"

fresh_copy
printf '#include "brasko/model/Project.h"\n' >> "$WORK/tree/tindel/core/SectionTypes.cpp"
expect fail "the editor's core including brasko/"

fresh_copy
printf '#include <QWidget>\n' >> "$WORK/tree/brasko/app/PlanView.cpp"
expect fail "a Qt include in brasko/app"

fresh_copy
mkdir -p "$WORK/tree/brasko/misc"
printf 'int x;\n' > "$WORK/tree/brasko/misc/Stray.cpp"
expect fail "a file outside every layer"

# One way in for files: a reader that opens its path itself is refused; a
# writer, and a comment that names a call, are not.
fresh_copy
printf 'void R() { std::ifstream in("x.csv", std::ios::binary); }\n' >> "$WORK/tree/brasko/io/CsvGrid.cpp"
expect fail "an input file stream in brasko/io"
grep -q 'brasko/io/CsvGrid.cpp:.*input file stream' "$WORK/out.txt"

fresh_copy
printf 'void R() { std::FILE* f = std::fopen("a.tdw", "rb"); (void)f; }\n' >> "$WORK/tree/tindel/core/SectionFile.cpp"
expect fail "fopen for reading in tindel/core"

fresh_copy
printf 'void R(const char* mode) { std::FILE* f = fopen("a", mode); (void)f; }\n' >> "$WORK/tree/common/PlotRun.cpp"
expect fail "fopen with a mode that is not a write or append literal"

fresh_copy
printf 'int R() { return ::open("parth.dat", O_RDONLY); }\n' >> "$WORK/tree/siblings/pirnpar/PerspectiveData.cpp"
expect fail "a POSIX open for reading in siblings"

fresh_copy
printf '#include <QFile>\nvoid R() { QFile f("h.html"); f.open(QIODevice::ReadOnly); }\n' >> "$WORK/tree/platform/qt/HelpWindow.cpp"
expect fail "a QFile opened read-only in platform/qt"

fresh_copy
printf 'void W() { std::ofstream out("a"); std::FILE* f = std::fopen("b", "wb"); (void)f; }\n// std::ifstream and fopen(path, "rb") in a comment\n' >> "$WORK/tree/brasko/io/CsvGrid.cpp"
expect pass "writers and comments"
