#!/usr/bin/env bash
# Builds Kelvaro and runs every test. Installs what is missing first.
set -euo pipefail
KELVARO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$KELVARO_ROOT/tools/setup.sh"
kelvaro_install_packages
BUILD_DIR="${KELVARO_BUILD_DIR:-$KELVARO_ROOT/build}"
kelvaro_build "$BUILD_DIR"
cd "$BUILD_DIR"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" --timeout 600
