# Shared by the end-to-end scripts: a private tmux server and a scratch
# directory per run, removed on exit; reading the screen, waiting for text
# and typing keys; a Brindlex home with settings and the sample packet; the
# pane's start script. Sourced, never run by itself.
#   source "$(dirname "$0")/lib/e2e.bash"; e2e_begin NAME "$@"

source "$(dirname "${BASH_SOURCE[0]}")/../../../tools/brindlex_ini.bash"

# The tmux session the screen helpers read and type into.
session=brx

# e2e_begin NAME BINARY [BUILD_DIR]: the program, its build directory
# (where mkpacket is), a private tmux server brx-NAME-<pid>, a scratch
# directory $work with an empty home $home in it; both go at exit.
e2e_begin() {
    binary=$(realpath "$2")
    build=$(realpath "${3:-$(dirname "$binary")}")
    socket="brx-$1-$$"
    work=$(mktemp -d "/tmp/brx-e2e-$1.XXXXXX")
    home="$work/home"
    mkdir -p "$home"
    trap e2e_cleanup EXIT
}

# Kills only this run's own tmux server, whose socket file stays behind.
e2e_cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$socket"
    rm -rf "$work"
}

# A tmux command on this run's server.
tmx() { tmux -L "$socket" "$@"; }

screen() { tmx capture-pane -p -t "$session"; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ($session) ---" >&2
    screen >&2 || true
    exit 1
}

# wait_until MESSAGE COMMAND...: waits up to ten seconds until the command
# succeeds, else fails with the message.
wait_until() {
    local message=$1
    shift
    for _ in $(seq 1 100); do
        "$@" && return 0
        sleep 0.1
    done
    fail "$message"
}

# wait_file PATH MESSAGE: waits up to ten seconds for the file, else fails.
wait_file() { wait_until "$2" test -f "$1"; }

# Whether the screen shows the text (a fixed string), and the opposite.
shows() { screen | grep -qF -- "$1"; }
lacks() { ! shows "$1"; }

# Waits up to ten seconds until the screen shows the text, or until it has
# left the screen.
wait_for() { wait_until "never saw: $1" shows "$1"; }
wait_gone() { wait_until "still see: $1" lacks "$1"; }

# A check of what the screen shows, where a large redraw may not have
# arrived whole when the text waited for did: the rest is waited for too.
#   expect_screen MESSAGE GREP-OPTION... PATTERN: a line matches.
#   expect_row ROW MESSAGE GREP-OPTION... PATTERN: that row matches.
screen_matches() { screen | grep -q "$@"; }
row_matches() { screen | sed -n "${1}p" | grep -q "${@:2}"; }
expect_screen() { wait_until "$1" screen_matches "${@:2}"; }
expect_row() { wait_until "$2" row_matches "$1" "${@:3}"; }

# Sends each key in turn, with a pause for the program to draw.
keys() {
    for key in "$@"; do
        tmx send-keys -t "$session" "$key"
        sleep 0.25
    done
}

# sample_home EDITOR TAGLINE UPDATE: download, reply and save areas in
# $home, a BRINDLEX.INI naming them (see tools/brindlex_ini.bash), and the
# sample packet, $packet, in the download area.
sample_home() {
    mkdir -p "$home/download" "$home/reply" "$home/save"
    brindlex_ini "$home" "$1" "$2" "$3" >"$home/BRINDLEX.INI" || fail "BRINDLEX.INI not written"
    "$build/mkpacket" --sample "$home/download" >/dev/null || fail "mkpacket --sample"
    packet="$home/download/BRINDLE.QWK"
    [ -f "$packet" ] || fail "no sample packet"
}

# write_run LINE...: $work/run, the pane's script: from $work, the given
# shell lines, then a pause so the last screen can still be read.
write_run() {
    {
        echo '#!/bin/sh'
        echo "cd \"$work\""
        printf '%s\n' "$@"
        echo 'sleep 60'
    } >"$work/run"
    chmod +x "$work/run"
}

# Lines for write_run after the program: how it ended and whether the
# terminal is back in its normal modes, as "icanon echo <- modes".
report_exit=(
    'echo "status=$?"'
    "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' '"
    'echo "<- modes"'
)

# Starts $work/run in session brx, 80 x 25, in a UTF-8 locale.
start_session() {
    tmx -f /dev/null new-session -d -s brx -x 80 -y 25 -e LC_ALL=C.UTF-8 -e TERM=xterm-256color "$work/run"
}

# The program on $home, up to its desktop.
start_brindlex() {
    write_run "BRINDLEX_HOME=\"$home\" \"$binary\""
    start_session
    wait_for "    Brindlex     "
}

# File -> Open, the sample packet, a key for the status window.
open_sample_packet() {
    keys M-f Enter
    wait_for "BRINDLE.QWK"
    keys Enter
    wait_for "This Packet contains"
    keys Space
    wait_gone "Status on Mail Packet"
}

# The work directory holds nothing but the program's mark: the last step
# of a close, after the reply packet and the update of the packet.
work_emptied() { [ -z "$(ls -A "$home/BRDXTEMP" 2>/dev/null | grep -vx '.BRINDLEX-WORK')" ]; }

# File -> Close, up to its end.
close_packet() {
    keys M-f Down Enter
    wait_until "the close did not empty the work directory" work_emptied
}

# File -> Close, then the reply packet it makes, BRINDLE.REP, unpacked
# with the real archiver into $work/unpacked.
close_and_unpack_reply() {
    close_packet
    [ -f "$home/reply/BRINDLE.REP" ] || fail "no reply packet"
    mkdir "$work/unpacked"
    unzip -qq -d "$work/unpacked" "$home/reply/BRINDLE.REP" || fail "unzip BRINDLE.REP"
}

# Esc asks, Enter ends the program.
quit_brindlex() {
    keys Escape
    wait_for "Press <ENTER> to Quit"
    keys Enter
}
