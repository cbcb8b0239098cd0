#!/usr/bin/env bash
# Refuses an include that crosses a layer the wrong way.
#
#   tools/check_layers.sh [source-root]
#
# Each folder of the table below may include project headers only from the
# folders its line names (its own folder included), and only the folders
# marked qt may include Qt. Tests and benchmarks may include anything.
# It also refuses a file opened for reading other than through
# platform/core/InputFile (see below).
# Prints every offending line and exits 1; exits 0 when the tree is clean.
set -uo pipefail
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"

# folder | qt | the folders it may include from
LAYERS=(
  "platform/core|no|platform/core"
  "platform/qt|qt|platform/core platform/qt"
  "common|no|platform/core common"
  "brasko/model|no|platform/core common brasko/model"
  "brasko/io|no|platform/core common brasko/model brasko/io"
  "brasko/calc|no|platform/core common brasko/model brasko/calc"
  "brasko/output|no|platform/core common brasko/model brasko/calc brasko/output"
  "brasko/app|no|platform/core common brasko/model brasko/io brasko/calc brasko/output brasko/app"
  "brasko/ui|qt|platform/core platform/qt common brasko/model brasko/io brasko/calc brasko/output brasko/app brasko/ui"
  "brasko/tools|no|platform/core common brasko/model brasko/io"
  "brasko/main.cpp|qt|platform/core platform/qt common brasko/model brasko/io brasko/calc brasko/output brasko/app brasko/ui"
  "tindel/core|no|platform/core common tindel/core"
  "tindel/tools|no|platform/core common tindel/core"
  "tindel/ui|qt|platform/core platform/qt common tindel/core tindel/ui"
  "tindel/main.cpp|qt|platform/core platform/qt common tindel/core tindel/ui"
  "siblings|qt|platform/core platform/qt siblings"
)

failures=0
report() {
  echo "$1"
  failures=$((failures + 1))
}

# Sets `entry` to the layer line of a file (relative path), or to nothing
# for files outside the table.
layer_of() {
  local rel="$1" line folder best="" bestlen=0
  for line in "${LAYERS[@]}"; do
    folder="${line%%|*}"
    if [[ "$rel" == "$folder" || "$rel" == "$folder"/* ]] && ((${#folder} > bestlen)); then
      best="$line"
      bestlen=${#folder}
    fi
  done
  entry="$best"
}

known_top=" platform common brasko tindel siblings "

# Every source file must belong to a layer.
while IFS= read -r -d '' file; do
  rel="${file#"$ROOT"/}"
  layer_of "$rel"
  [[ -n "$entry" ]] || report "$rel: not in any layer of tools/check_layers.sh"
done < <(find "$ROOT/platform" "$ROOT/common" "$ROOT/brasko" "$ROOT/tindel" "$ROOT/siblings" \
           -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null)

# Every include line: file:line:text.
current=""
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  lineno="${rest%%:*}"
  line="${rest#*:}"
  rel="${file#"$ROOT"/}"
  if [[ "$rel" != "$current" ]]; then
    current="$rel"
    layer_of "$rel"
    folder="${entry%%|*}"
    tail="${entry#*|}"
    qt="${tail%%|*}"
    allowed=" ${tail#*|} "
  fi
  [[ -n "$entry" ]] || continue
  [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+) ]] || continue
  kind="${BASH_REMATCH[1]}"
  target="${BASH_REMATCH[2]}"
  if [[ "$kind" == "<" ]]; then
    if [[ "$qt" != "qt" && "$target" =~ ^Q[A-Za-z]+(/|$) ]]; then
      report "$rel:$lineno: includes <$target>, but $folder is GUI-free"
    fi
    continue
  fi
  top="${target%%/*}"
  if [[ "$target" != */* || "$known_top" != *" $top "* ]]; then
    continue  # a header of this folder or of an outside library
  fi
  ok=0
  for layer in $allowed; do
    if [[ "$target" == "$layer"/* ]]; then
      ok=1
      break
    fi
  done
  if ((ok == 0)); then
    report "$rel:$lineno: includes \"$target\", which $folder may not use"
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include' --include='*.cpp' --include='*.h' \
           "$ROOT/platform" "$ROOT/common" "$ROOT/brasko" "$ROOT/tindel" "$ROOT/siblings" 2>/dev/null | sort)

# One way in for files: every reader opens its file through
# platform/core/InputFile, which refuses what is not a regular file. Outside
# it no source opens a path for reading: no input file stream, no fopen or
# freopen without a write or append mode, no POSIX open without O_WRONLY, no
# fdopen for reading, no QFile opened read-only or read-write. Writers are
# free. Comments are not looked at; tests, benchmarks and fuzz targets may
# open what they like.
READER_HELPER="platform/core/InputFile.cpp"
layer_failures=$failures
while IFS= read -r hit; do
  file="${hit%%:*}"
  rest="${hit#*:}"
  lineno="${rest%%:*}"
  line="${rest#*:}"
  rel="${file#"$ROOT"/}"
  [[ "$rel" == "$READER_HELPER" ]] && continue
  code="${line%%//*}"
  [[ "$code" =~ ^[[:space:]]*#[[:space:]]*include ]] && continue
  why=""
  if [[ "$code" =~ (^|[^[:alnum:]_])(w?ifstream|basic_ifstream|w?fstream|basic_fstream)([^[:alnum:]_]|$) ]]; then
    why="an input file stream"
  elif [[ "$code" =~ (^|[^[:alnum:]_])f(re)?open[[:space:]]*\( ]]; then
    [[ "$code" =~ f(re)?open[[:space:]]*\(.*,[[:space:]]*\"[wa][^+\"]*\" ]] || why="fopen without a write or append mode"
  elif [[ "$code" =~ (^|[^[:alnum:]_.>])(::)?open(at)?[[:space:]]*\( ]]; then
    [[ "$code" == *O_WRONLY* ]] || why="open without O_WRONLY"
  elif [[ "$code" =~ (^|[^[:alnum:]_])fdopen[[:space:]]*\([^\"]*\"r ]]; then
    why="fdopen for reading"
  elif [[ "$code" =~ (QIODevice|QFile)::ReadOnly ]]; then
    why="a QFile opened for reading"
  elif [[ "$code" =~ (QIODevice|QFile)::ReadWrite ]] && grep -qE '#[[:space:]]*include[[:space:]]*<QFile>' "$file"; then
    why="a QFile opened for reading"
  fi
  [[ -n "$why" ]] && report "$rel:$lineno: opens a file for reading ($why); read through platform/core/InputFile.h"
done < <(grep -rnE 'ifstream|fstream|fopen|fdopen|open(at)?[[:space:]]*\(|ReadOnly|ReadWrite' --include='*.cpp' --include='*.h' \
           "$ROOT/platform" "$ROOT/common" "$ROOT/brasko" "$ROOT/tindel" "$ROOT/siblings" 2>/dev/null | sort)
reader_failures=$((failures - layer_failures))

if ((failures > 0)); then
  ((layer_failures > 0)) && echo "check_layers: $layer_failures include(s) cross a layer the wrong way" >&2
  ((reader_failures > 0)) && echo "check_layers: $reader_failures file opening(s) bypass the one way in for files" >&2
  exit 1
fi
echo "check_layers: every include keeps to its layer; every reader opens its file through InputFile"
exit 0
