#!/usr/bin/env bash
# The layer check on small trees: a tree that keeps the order passes; an
# include that points up or into a layer not used (in quotes or in angle
# brackets), an include through a macro, a state accessor called by the
# packet code below its screens, and a library linked with a layer above
# it or not used fail naming their line.
set -euo pipefail
check="$(dirname "$0")/../../tools/check_layers.sh"
tree=$(mktemp -d /tmp/brx-layers.XXXXXX)
trap 'rm -rf "$tree"' EXIT
failures=0

# put FILE LINE...: writes the lines into tree/src/FILE; beside FILE
# LINE...: into tree/FILE (the project's CMake files).
beside() { put "../$@"; }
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
put qwk/screens/open_screen.cpp '#include "qwk/open_packet.h"' '#include "ui/window.h"' \
    'bool isOpen() { return packetInfo().packetOpen && config().updateMode; }'
put shell/main.cpp '#include "qwk/screens/open_screen.h"' '#include <sys/types.h>' '#include <shell/menu.h>'
beside CMakeLists.txt 'foreach(layer IN LISTS layers)' '  target_link_libraries(brx_${layer} PRIVATE brx_${used})' 'endforeach()' \
    'target_link_libraries(brx_ui PRIVATE ${CURSES_LIBRARIES})' 'target_link_libraries(brx_testsupport INTERFACE brx_shell)' \
    'target_link_libraries(brx_qwk_screens' '  PUBLIC brx_qwk brx_ui)'
expect 0 ""

put ui/window.cpp '#include "ui/window.h"' '#include "services/files.h"' '#include "qwk/packet.h"'
expect 1 "src/ui/window.cpp:3: ui includes qwk/packet.h: qwk is above ui"
put ui/window.cpp '#include "ui/window.h"'

put qwk/open_packet.cpp '#include <string>' '#include "ui/console.h"'
expect 1 "src/qwk/open_packet.cpp:2: qwk includes ui/console.h: qwk does not use ui"

put qwk/open_packet.cpp '#include <string>' '#include <shell/menu.h>'
expect 1 "src/qwk/open_packet.cpp:2: qwk includes shell/menu.h: shell is above qwk"

put qwk/open_packet.cpp '#define MENU "shell/menu.h"' '#  include MENU'
expect 1 "src/qwk/open_packet.cpp:2: qwk includes through a macro (MENU): name the header itself"

put qwk/open_packet.cpp '#include "qwk/screens/open_screen.h"'
expect 1 "src/qwk/open_packet.cpp:1: qwk includes qwk/screens/open_screen.h: qwk/screens is above qwk"
put qwk/open_packet.cpp '#include "qwk/packet.h"'

put qwk/door_id.cpp '#include "qwk/door_id.h"' 'int lines(const Session& session) { return count(session.config()); }' \
    'std::string door() { return memberPath(workDirectory(), "DOOR.ID"); }'
expect 1 "src/qwk/door_id.cpp:3: qwk calls workDirectory(): a packet step is handed what it uses"
put qwk/door_id.h '#pragma once' 'int16_t readDoor(PacketInfo& info = packetInfo());'
expect 1 "src/qwk/door_id.h:2: qwk calls packetInfo(): a packet step is handed what it uses"
rm "$tree/src/qwk/door_id.cpp" "$tree/src/qwk/door_id.h"

put help/help.cpp '  #  include "elsewhere/thing.h"'
expect 1 "src/help/help.cpp:1: includes elsewhere/thing.h, which is in no layer"
put help/help.cpp '#include "help/help.h"'
expect 0 ""

beside cmake/layers.cmake '' 'target_link_libraries(brx_ui PUBLIC' '    brx_services' '    brx_qwk)'
expect 1 "cmake/layers.cmake:2: ui links brx_qwk: qwk is above ui"
beside cmake/layers.cmake 'target_link_libraries(brx_qwk PRIVATE brx_config brx_ui)'
expect 1 "cmake/layers.cmake:1: qwk links brx_ui: qwk does not use ui"
beside cmake/layers.cmake ''

# A build tree holds CMake files of its own, which are not the project's.
beside build/CMakeCache.txt ''
beside build/CMakeFiles/links.cmake 'target_link_libraries(brx_services brx_shell)'
expect 0 ""

[ "$failures" -eq 0 ] && echo "layer check: all cases pass"
exit "$failures"
