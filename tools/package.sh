#!/usr/bin/env bash
# Builds the Debian package with dpkg-buildpackage in a copy of the source
# tree (the checkout is left as it was), checks it with lintian and by what
# it holds, installs it with apt on this machine, opens a packet with the
# installed program in a private tmux server, and removes the package
# again. The .deb stays in build/deb/.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "package: $*" >&2; exit 1; }
step() { echo "== package: $*"; }

# The build tools, and build/mkpacket for the packet the installed program opens.
bash tools/setup.sh --package mkpacket

upstream=$(sed -n 's/.*PROGRAM_VERSION = "\([^"]*\)".*/\1/p' src/config/config.h)
version=$(dpkg-parsechangelog -S Version)
[ "${version%-*}" = "$upstream" ] ||
    fail "debian/changelog is at $version, the program at $upstream: add a changelog entry"

scratch=$(mktemp -d /tmp/brindlex-deb.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
source="$scratch/brindlex-$upstream"
mkdir "$source"
tar -C . --exclude-vcs --exclude='./build*' --exclude=./demo --exclude='./obj-*' -cf - . | tar -xf - -C "$source"

step "dpkg-buildpackage -us -uc -b"
(cd "$source" && dpkg-buildpackage -us -uc -b -j"$(nproc)")
rm -rf build/deb
mkdir -p build/deb
cp "$scratch"/*.deb "$scratch"/*.changes "$scratch"/*.buildinfo build/deb/
arch=$(dpkg --print-architecture)
deb=build/deb/brindlex_${version}_${arch}.deb
[ -f "$deb" ] || fail "dpkg-buildpackage made no $deb"

step "lintian"
lintian --fail-on error,warning --display-info "build/deb/brindlex_${version}_${arch}.changes"
echo "lintian: no error, no warning"

step "what $deb holds"
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
for file in usr/bin/brindlex usr/share/man/man1/brindlex.1.gz usr/share/doc/brindlex/copyright \
    usr/share/doc/brindlex/changelog.Debian.gz usr/share/doc/brindlex/README.md.gz; do
    grep -q " \./$file\$" <<<"$contents" || fail "$file is not in the package"
done
# The names alone, one a line: "libc6 (>= 2.34), zip" gives libc6 and zip.
depends=$(dpkg-deb --field "$deb" Depends | sed 's/ *([^)]*)//g; s/, */\n/g')
for package in libstdc++6 libtinfo6 zip unzip; do
    grep -qxF "$package" <<<"$depends" || fail "the package does not depend on $package"
done
dpkg-deb --fsys-tarfile "$deb" | tar -xf - -C "$scratch" ./usr/bin/brindlex
dynamic=$(readelf -d -W "$scratch/usr/bin/brindlex")
grep -q 'Shared library: \[libstdc++.so.6\]' <<<"$dynamic" || fail "libstdc++ is not linked as a shared library"
grep -q 'BIND_NOW' <<<"$dynamic" || fail "the program is not linked with -z now"
symbols=$(readelf --dyn-syms -W "$scratch/usr/bin/brindlex")
grep -q '__[a-z]*_chk' <<<"$symbols" || fail "the program calls no fortified function: no _FORTIFY_SOURCE"

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
step "apt-get install ./$deb"
# --reinstall: a package of the same version from an earlier run is replaced.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --reinstall --allow-downgrades "./$deb"
installed=$(command -v brindlex) || fail "no brindlex on the PATH after the install"
echo "installed: $installed ($(dpkg-query -W -f '${Version}' brindlex))"
"$installed" --version

step "the installed program opens a packet"
bash tests/e2e/packet_argument.sh "$installed" build

step "apt-get remove --purge brindlex"
DEBIAN_FRONTEND=noninteractive $sudo apt-get remove --purge -y -q brindlex
if dpkg-query -W -f '${Status}' brindlex 2>/dev/null | grep -q ' installed$'; then
    fail "brindlex is still installed"
fi
[ ! -e "$installed" ] || fail "$installed is left after the removal"
echo "removed: $installed is gone"
