#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds Brindlex in build/:
# everything, or only the targets named (the demo needs two of them), which
# also leaves out the tools only the tests and the package use.
#   bash tools/setup.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libncurses-dev libgtest-dev zip unzip arj p7zip-full lhasa jlha-utils)
if [ $# -eq 0 ]; then
  packages+=(tmux                                # the end-to-end tests
    clang-14 libclang-rt-14-dev llvm-14          # clang: the sanitizer and fuzz build
    man-db groff-base dpkg-dev file)             # the manual page check and the Debian package
fi
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEX_WERROR="$werror" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
