#!/usr/bin/env bash
# Builds the Debian package from build/ (after tools/setup.sh), checks what
# it holds, installs it with apt on this machine, and runs the installed
# program: --version, then a packet opened from its command line in a
# private tmux server.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() { echo "package: $*" >&2; exit 1; }

(cd build && rm -f brindlex_*.deb && cpack -G DEB)
deb=$(ls build/brindlex_*.deb)
dpkg-deb --info "$deb"
contents=$(dpkg-deb --contents "$deb")
echo "$contents"
for file in usr/bin/brindlex usr/share/man/man1/brindlex.1 usr/share/doc/brindlex/README.md; do
    grep -q " \./$file\$" <<<"$contents" || fail "$file is not in the package"
done
depends=$(dpkg-deb --field "$deb" Depends)
for package in libtinfo6 zip unzip; do
    grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "the package does not depend on $package"
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# --reinstall: a package of the same version from an earlier run is replaced.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --reinstall --allow-downgrades "./$deb"
installed=$(command -v brindlex) || fail "no brindlex on the PATH after the install"
echo "installed: $installed ($(dpkg-query -W -f '${Version}' brindlex))"
"$installed" --version
bash tests/e2e/packet_argument.sh "$installed" build
