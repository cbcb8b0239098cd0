#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need,
# only those that are missing. Sourced by run.sh and test.sh.
KELVARO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev libgl-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic xvfb xauth
  qt6-translations-l10n
  liblemon-dev
)

# What tools/fuzz.sh needs: the build tools and clang 14 with its runtimes
# (libFuzzer, AddressSanitizer, UBSan); no Qt. ccache is used when present.
KELVARO_FUZZ_PACKAGES=(cmake ninja-build clang libclang-rt-14-dev)

# What run.sh builds: the two programs, every stand-in they can start (the
# sibling table of platform/core/ProgramRunner.cpp; a test keeps the two in
# step) and the template.
KELVARO_RUN_TARGETS="Brasko Tindel drevik viewquor pirnpar brasko_template"

# kelvaro_install_packages [package...]: installs those of the packages named
# (KELVARO_PACKAGES when none is named) that are missing.
kelvaro_install_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${KELVARO_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null)" != "ii " ]; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# kelvaro_build <build-dir> [target...]: configures the build folder once,
# then builds the targets named (everything when none is named).
kelvaro_build() {
  local build_dir="$1"; shift
  if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$KELVARO_ROOT" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  fi
  local targets=()
  local t
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$build_dir" --parallel "$(nproc)" "${targets[@]}"
}
