#!/usr/bin/env bash
# The real program in a private tmux server: menu bar, help, mouse clicks,
# a tag line edited and saved to BRINDLEX.INI, Shell to Dos and back, and
# the exit.
#   bash shell_menu.sh <brindlex binary> [build dir]
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin shell-menu "$@"

# A tiny shell for "Shell to Dos": it leaves a mark and ends at once.
cat >"$work/tiny-shell" <<SHELL
#!/bin/sh
pwd >"$work/shell-ran"
SHELL
chmod +x "$work/tiny-shell"

write_run "BRINDLEX_HOME=\"$home\" SHELL=\"$work/tiny-shell\" \"$binary\"" "${report_exit[@]}"
start_session

wait_for "    Brindlex     ░   File   Mail   Configure"
expect_row 1 "menu bar ends with Help" "Configure  *Help *$"

keys M-h Enter
wait_for "Help on Keyboard"
wait_for "Press any Key"
keys Escape
wait_gone "Help on Keyboard"

# The terminal's mouse (SGR reports): a left click on "File" drops its menu,
# a right click closes it; a click on the product name shows the about box.
click() { tmx send-keys -t brx -l $'\e[<'"$1;$2;$3M"$'\e[<'"$1;$2;$3m"; }
click 0 22 1
wait_for "│ Welcome Screen"
click 2 60 20
wait_until "a right click did not close the menu" lacks "Welcome Screen"
click 0 5 1
wait_for "Brindlex   ver 1.6"
click 0 5 10
wait_until "a click did not close the about box" lacks "ver 1.6"

# Configure -> Tagline (the ninth item), then Configure -> Save ...
keys M-c Down Down Down Down Down Down Down Down Enter
wait_for "Edit Tag Line"
tmx send-keys -t brx -l "Read with Brindlex"
wait_for "Read with Brindlex"
keys Enter
keys M-c End Enter
wait_file "$home/BRINDLEX.INI" "BRINDLEX.INI not written in BRINDLEX_HOME"
# The menu closes after the file is written; the screen to come back to.
wait_gone "Save ..."
size=$(stat -c %s "$home/BRINDLEX.INI")
[ "$size" -eq 896 ] || fail "BRINDLEX.INI is $size bytes"
tagline=$(dd if="$home/BRINDLEX.INI" bs=1 skip=800 count=80 2>/dev/null | tr -d '\0')
[ "$tagline" = "Read with Brindlex" ] || fail "tag line saved as '$tagline'"

# File -> Shell to Dos (the seventh item) comes back to the same screen.
before=$(screen)
screen_is() { [ "$(screen)" = "$1" ]; }
keys M-f Down Down Down Down Down Down Enter
wait_file "$work/shell-ran" "the shell did not run"
[ "$(cat "$work/shell-ran")" = "$home" ] || fail "the shell ran in $(cat "$work/shell-ran")"
wait_until "the screen after the shell differs" screen_is "$before"

# Esc asks, Enter ends: status 0 and a terminal back in its normal modes.
keys Escape
wait_for "Press <ENTER> to Quit, any key to continue"
keys Enter
wait_for "<- modes"
expect_screen "exit status" -x "status=0"
expect_screen "terminal modes not restored" -F "icanon echo <- modes"
screen | grep -qF "File   Mail   Configure" && fail "the menu bar stayed on the screen"
echo "PASS"
