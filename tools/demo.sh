#!/usr/bin/env bash
# Sets up, builds, prepares a demo home in demo/ (settings and a sample
# packet in its download area) and starts Brindlex on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh brindlex mkpacket

home="$PWD/demo"
mkdir -p "$home/download" "$home/reply" "$home/save"

# The settings, written once so that changes made in the demo are kept.
if [ ! -f "$home/BRINDLEX.INI" ]; then
    source tools/brindlex_ini.bash
    brindlex_ini "$home" "${VISUAL:-${EDITOR:-vi}}" "Read offline with Brindlex" never \
        >"$home/BRINDLEX.INI.new" || {
        echo "demo: move the checkout to a shorter path" >&2
        exit 1
    }
    mv "$home/BRINDLEX.INI.new" "$home/BRINDLEX.INI"
fi

# A sample packet in the download area, made by the fixture builder.
if ! ls "$home/download/"*.QWK >/dev/null 2>&1; then
    build/mkpacket --sample "$home/download" >/dev/null
fi

export BRINDLEX_HOME="$home"
exec build/brindlex "$@"
