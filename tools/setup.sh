#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks and builds Brindlex in build/:
# everything, or only the targets named (the demo needs two of them), which
# also leaves out the tools only the tests and the package use; --package
# adds the tools that tools/package.sh builds, checks and tries the Debian
# package with.
#   bash tools/setup.sh [--package] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make libncurses-dev libgtest-dev zip unzip arj p7zip-full lhasa jlha-utils)
package_tools=(tmux build-essential debhelper dpkg-dev lintian)   # the Debian package: built, checked, tried in tmux
if [ "${1:-}" = "--package" ]; then
  shift
  packages+=("${package_tools[@]}")
elif [ $# -eq 0 ]; then
  packages+=("${package_tools[@]}"             # the end-to-end tests and the package
    clang-14 libclang-rt-14-dev llvm-14          # clang: the sanitizer and fuzz build
    man-db groff-base                            # the manual page check
    python3)                                     # the end-to-end tests read reply files with it
fi
missing=()
for package in "${packages[@]}"; do
  dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || {
      echo "setup: these Debian packages are missing: ${missing[*]}" >&2
      echo "setup: install them as root (apt-get install ${missing[*]}), or install sudo, then run this again" >&2
      exit 1
    }
    sudo="sudo"
  fi
  echo "setup: installing with apt-get: ${missing[*]}"
  [ -z "$sudo" ] || echo "setup: that needs root: sudo may ask for your password"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINDLEX_WERROR="$werror" >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$(nproc)" "${targets[@]}"
