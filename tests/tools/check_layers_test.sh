#!/usr/bin/env bash
# The layer check on small trees: a tree that keeps the order passes, and an
# include that points up, or into a layer not used, fails naming its line.
set -euo pipefail
check="$(dirname "$0")/../../tools/check_layers.sh"
tree=$(mktemp -d /tmp/brx-layers.XXXXXX)
trap 'rm -rf "$tree"' EXIT
failures=0

# put FILE LINE...: writes the lines into tree/src/FILE.
put() {
    local file="$tree/src/$1"; shift
    mkdir -p "$(dirname "$file")"
    printf '%s\n' "$@" >"$file"
}

# expect STATUS TEXT: the check's exit status and a text its output holds.
expect() {
    local status=0 output
    output=$(bash "$check" "$tree/src" 2>&1) || status=$?
    if [ "$status" -ne "$1" ] || ! grep -qF -- "$2" <<<"$output"; then
        echo "FAIL: wanted status $1 and \"$2\", got status $status:"
        echo "$output"
        failures=$((failures + 1))
    fi
}

put services/files.h '#pragma once'
put ui/window.cpp '#include "ui/window.h"' '#include "services/files.h"'
put qwk/open_packet.cpp '#include <string>' '#include "config/config.h"'
put qwk/screens/open_screen.cpp '#include "qwk/open_packet.h"' '#include "ui/window.h"'
put shell/main.cpp '#include "qwk/screens/open_screen.h"'
expect 0 ""

put ui/window.cpp '#include "ui/window.h"' '#include "services/files.h"' '#include "qwk/packet.h"'
expect 1 "src/ui/window.cpp:3: ui includes qwk/packet.h: qwk is above ui"
put ui/window.cpp '#include "ui/window.h"'

put qwk/open_packet.cpp '#include <string>' '#include "ui/console.h"'
expect 1 "src/qwk/open_packet.cpp:2: qwk includes ui/console.h: qwk does not use ui"

put qwk/open_packet.cpp '#include "qwk/screens/open_screen.h"'
expect 1 "src/qwk/open_packet.cpp:1: qwk includes qwk/screens/open_screen.h: qwk/screens is above qwk"
put qwk/open_packet.cpp '#include "qwk/packet.h"'

put help/help.cpp '  #  include "elsewhere/thing.h"'
expect 1 "src/help/help.cpp:1: includes elsewhere/thing.h, which is in no layer"
put help/help.cpp '#include "help/help.h"'
expect 0 ""

[ "$failures" -eq 0 ] && echo "layer check: all cases pass"
exit "$failures"
