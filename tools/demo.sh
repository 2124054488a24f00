#!/usr/bin/env bash
# Sets up, builds, prepares a demo home in demo/ (settings and a sample
# packet in its download area) and starts Brindlex on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh

home="$PWD/demo"
mkdir -p "$home/download" "$home/reply" "$home/save"

# One 80-byte record of BRINDLEX.INI: the text, then NUL bytes. Lengths
# are counted in bytes, so a path with accented letters keeps the layout.
record() {
    local LC_ALL=C
    if [ ${#1} -gt 79 ]; then
        echo "demo: '$1' is longer than 79 bytes; move the checkout to a shorter path" >&2
        exit 1
    fi
    printf '%s' "$1"
    head -c $((80 - ${#1})) /dev/zero
}

# The settings, written once so that changes made in the demo are kept.
if [ ! -f "$home/BRINDLEX.INI" ]; then
    {
        record "1.6"
        record "$home/download/"
        record "$home/reply/"
        record "$home/save/"
        record "$home/"
        record "BRDXTEMP"
        record "QWK"
        record "${VISUAL:-${EDITOR:-vi}}"
        record ""
        record ""
        record "Read offline with Brindlex"
        # zip, Initials quotes, colour, no formatting, 68, 58, no update,
        # auto update count 0, your conferences; then 7 zero bytes
        printf '\001\000\001\000\104\072\000\000\000'
        head -c 7 /dev/zero
    } >"$home/BRINDLEX.INI.new"
    mv "$home/BRINDLEX.INI.new" "$home/BRINDLEX.INI"
fi

# A sample packet in the download area, made by the fixture builder.
if ! ls "$home/download/"*.QWK >/dev/null 2>&1; then
    build/mkpacket --sample "$home/download" >/dev/null
fi

export BRINDLEX_HOME="$home"
exec build/brindlex "$@"
