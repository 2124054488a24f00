#!/usr/bin/env bash
# cmake --install into a scratch prefix: the program, its manual page and
# its documents land in the usual places, and the installed program runs.
#   bash install_tree.sh <build dir>
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/brx-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
for file in bin/brindlex share/man/man1/brindlex.1 share/doc/brindlex/README.md; do
    [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/brindlex" ] || fail "the program is not executable"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ "$("$prefix/bin/brindlex" --version)" = "brindlex $version" ] || fail "the installed program's --version"
extra=$(cd "$prefix" && find . -type f ! -path ./bin/brindlex ! -path ./share/man/man1/brindlex.1 \
    ! -path ./share/doc/brindlex/README.md)
[ -z "$extra" ] || fail "installed besides the program, its page and documents: $extra"
echo "PASS install_tree"
