#!/usr/bin/env bash
# Sets up, builds, prepares a demo home in demo/ (settings and a sample
# packet in its download area) and starts Brindlex on it with the sample
# packet open, at its status window. Arguments, when given, go to Brindlex
# instead of the packet.
#   bash tools/demo.sh [ARGUMENT...]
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

# The sample packet in the download area, made by the fixture builder.
packet="$home/download/BRINDLE.QWK"
[ -f "$packet" ] || build/mkpacket --sample "$home/download" >/dev/null

export BRINDLEX_HOME="$home"
[ $# -gt 0 ] || set -- "$packet"
exec build/brindlex "$@"
