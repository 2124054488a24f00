#!/usr/bin/env bash
# The real program in a private tmux server: menu bar, help, mouse clicks,
# a tag line edited and saved to BRINDLEX.INI, Shell to Dos and back, and
# the exit.
#   bash shell_menu.sh <brindlex binary> [build dir]
set -euo pipefail
binary=$(realpath "$1")
socket="brx-shell-menu-$$"
work=$(mktemp -d /tmp/brx-e2e-shell.XXXXXX)
home="$work/home"
mkdir -p "$home"

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen >&2 || true
    exit 1
}

screen() { tmux -L "$socket" capture-pane -p -t brx; }

# Waits until the screen shows the text (a fixed string).
wait_for() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}

keys() {
    for key in "$@"; do
        tmux -L "$socket" send-keys -t brx "$key"
        sleep 0.25
    done
}

# A tiny shell for "Shell to Dos": it leaves a mark and ends at once.
cat >"$work/tiny-shell" <<SHELL
#!/bin/sh
pwd >"$work/shell-ran"
SHELL
chmod +x "$work/tiny-shell"

cat >"$work/run" <<RUN
#!/bin/sh
cd "$work"
BRINDLEX_HOME="$home" SHELL="$work/tiny-shell" "$binary"
echo "status=\$?"
stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo | tr '\n' ' '
echo "<- modes"
sleep 60
RUN
chmod +x "$work/run"

tmux -L "$socket" -f /dev/null new-session -d -s brx -x 80 -y 25 -e LC_ALL=C.UTF-8 -e TERM=xterm-256color "$work/run"

wait_for "    Brindlex     ░   File   Mail   Configure"
screen | head -1 | grep -q "Configure  *Help *$" || fail "menu bar ends with Help"

keys M-h Enter
wait_for "Help on Keyboard"
wait_for "Press any Key"
keys Escape
sleep 0.3
screen | grep -qF "Help on Keyboard" && fail "help screen did not close"

# The terminal's mouse (SGR reports): a left click on "File" drops its menu,
# a right click closes it; a click on the product name shows the about box.
click() { tmux -L "$socket" send-keys -t brx -l $'\e[<'"$1;$2;$3M"$'\e[<'"$1;$2;$3m"; sleep 0.3; }
click 0 22 1
wait_for "│ Welcome Screen"
click 2 60 20
sleep 0.3
screen | grep -qF "Welcome Screen" && fail "a right click did not close the menu"
click 0 5 1
wait_for "Brindlex   ver 1.6"
click 0 5 10
sleep 0.3
screen | grep -qF "ver 1.6" && fail "a click did not close the about box"

# Configure -> Tagline (the ninth item), then Configure -> Save ...
keys M-c Down Down Down Down Down Down Down Down Enter
wait_for "Edit Tag Line"
tmux -L "$socket" send-keys -t brx -l "Read with Brindlex"
sleep 0.3
keys Enter
keys M-c End Enter
for _ in $(seq 1 50); do [ -f "$home/BRINDLEX.INI" ] && break; sleep 0.1; done
[ -f "$home/BRINDLEX.INI" ] || fail "BRINDLEX.INI not written in BRINDLEX_HOME"
size=$(stat -c %s "$home/BRINDLEX.INI")
[ "$size" -eq 896 ] || fail "BRINDLEX.INI is $size bytes"
tagline=$(dd if="$home/BRINDLEX.INI" bs=1 skip=800 count=80 2>/dev/null | tr -d '\0')
[ "$tagline" = "Read with Brindlex" ] || fail "tag line saved as '$tagline'"

# File -> Shell to Dos (the seventh item) comes back to the same screen.
before=$(screen)
keys M-f Down Down Down Down Down Down Enter
for _ in $(seq 1 50); do [ -f "$work/shell-ran" ] && break; sleep 0.1; done
[ -f "$work/shell-ran" ] || fail "the shell did not run"
[ "$(cat "$work/shell-ran")" = "$home" ] || fail "the shell ran in $(cat "$work/shell-ran")"
sleep 0.5
[ "$(screen)" = "$before" ] || fail "the screen after the shell differs"

# Esc asks, Enter ends: status 0 and a terminal back in its normal modes.
keys Escape
wait_for "Press <ENTER> to Quit, any key to continue"
keys Enter
wait_for "<- modes"
screen | grep -qx "status=0" || fail "exit status"
screen | grep -qF "icanon echo <- modes" || fail "terminal modes not restored"
screen | grep -qF "File   Mail   Configure" && fail "the menu bar stayed on the screen"
echo "PASS"
