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

# e2e_pause SECONDS: a pause that starts no process (the waits below look
# often): a read from a pipe that nobody writes.
exec {e2e_pause_fd}<> <(:)
e2e_pause() { read -r -t "$1" -u "$e2e_pause_fd" _ || true; }

# wait_until MESSAGE COMMAND...: waits up to ten seconds until the command
# succeeds, else fails with the message.
wait_until() {
    local message=$1 i
    shift
    for ((i = 0; i < 200; i++)); do
        "$@" && return 0
        e2e_pause 0.05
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

# The program's process: $program_pid when the run set it, else the first
# process under the pane's shell that runs $binary; false while none runs.
program_pid=""
program_find() {
    local queue=() pid exe children more=()
    [ -z "$program_pid" ] || [ ! -e "/proc/$program_pid" ] || return 0
    program_pid=""
    pid=$(tmx display -p -t "$session" '#{pane_pid}' 2>/dev/null) || return 1
    queue=("$pid")
    while [ ${#queue[@]} -gt 0 ]; do
        pid=${queue[0]}
        queue=("${queue[@]:1}")
        exe=$(readlink "/proc/$pid/exe" 2>/dev/null) || continue
        if [ "$exe" = "$binary" ]; then
            program_pid=$pid
            return 0
        fi
        for children in /proc/"$pid"/task/*/children; do
            read -r -a more 2>/dev/null <"$children" || true
            queue+=("${more[@]}")
        done
    done
    return 1
}

# $program_sleeps: the program's count of sleeps, which grows each time it
# wakes and waits again.
program_read_sleeps() {
    local key value
    program_sleeps=""
    while read -r key value; do
        if [ "$key" = "voluntary_ctxt_switches:" ]; then program_sleeps=$value; fi
    done 2>/dev/null <"/proc/$program_pid/status" || true  # gone: no count
}

# The system call a program waiting for a key sleeps in: poll on its three
# descriptors with no time limit (ppoll where poll is no call of its own).
case $(uname -m) in
    aarch64) program_key_wait="73 0x3 0x0" ;;
    *) program_key_wait="7 0x3 0xffffffff" ;;
esac

# $program_state after one look at the program: "gone"; "waiting" while it
# waits for a key and nothing else; "running" while an editor, archiver or
# shell of its own runs; "busy". Where its system call cannot be read,
# "asleep N" while it sleeps in poll, N its count of sleeps.
program_look() {
    local children call=() wchan=""
    program_state=gone
    [ -e "/proc/$program_pid" ] || return 0
    program_state=busy
    for children in /proc/"$program_pid"/task/*/children; do
        read -r children 2>/dev/null <"$children" || true
        [ -z "$children" ] || { program_state=running; return 0; }
    done
    if read -r -a call 2>/dev/null <"/proc/$program_pid/syscall"; then
        [ "${call[0]} ${call[2]:-} ${call[3]:-}" != "$program_key_wait" ] || program_state=waiting
        return 0
    fi
    read -r wchan 2>/dev/null <"/proc/$program_pid/wchan" || true
    case $wchan in
        *poll*) program_read_sleeps; program_state="asleep $program_sleeps" ;;
    esac
}

# program_idle [settle]: waits until the program waits for a key and the
# screen, in $shown_screen, holds what it drew (the same in two looks), or
# it has ended; false after twenty seconds. Without its system call, a
# sleep in poll not woken from for 50 ms (longer than a lone Esc is waited
# for) counts as waiting. With "settle", a program of its own that runs
# while the screen has not changed for a quarter of a second counts too:
# keys typed then are that one's.
program_idle() {
    local before="" same=0 drawn i
    shown_screen=""
    for ((i = 0; i < 800; i++)); do
        program_look
        if [ "$program_state" = gone ]; then
            shown_screen=$(screen)
            return 0
        fi
        if [ "$program_state" = busy ] || [[ $program_state == running && ${1:-} != settle ]]; then
            shown_screen=""
            same=0
        else
            drawn=$(screen)
            if [[ $drawn == "$shown_screen" && $program_state == "$before" ]]; then
                same=$((same + 1))
            else
                same=0
            fi
            shown_screen=$drawn
            case $program_state in
                waiting) ((same < 1)) || return 0 ;;
                running) ((same < 10)) || return 0 ;;
                *) ((same < 2)) || return 0 ;;
            esac
        fi
        before=$program_state
        e2e_pause 0.025
    done
    return 1
}

# Sends each key in turn and waits until the program has taken it and
# drawn what it shows after it (see program_idle settle). Where no
# program of $binary runs, the pause is a quarter of a second.
keys() {
    local key sleeps i
    for key in "$@"; do
        if ! program_find; then
            tmx send-keys -t "$session" "$key"
            e2e_pause 0.25
            continue
        fi
        program_read_sleeps
        sleeps=$program_sleeps
        tmx send-keys -t "$session" "$key"
        for ((i = 0; i < 100; i++)); do
            program_read_sleeps
            [ "$program_sleeps" = "$sleeps" ] || break
            program_look
            [ "$program_state" != running ] || break
            e2e_pause 0.02
        done
        program_idle settle || true  # a program still drawing: the next wait for text tells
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

# Mail -> the conference list, Enter on its first conference, until TEXT
# of its first message shows.
open_first_conference() {
    keys M-m Enter
    wait_for "Choose Conference"
    keys Enter
    wait_for "$1"
}

# The work directory holds nothing but the program's mark: the last step
# of a close, after the reply packet and the update of the packet.
work_emptied() { [ -z "$(ls -A "$home/BRDXTEMP" 2>/dev/null | grep -vx '.BRINDLEX-WORK')" ]; }

# File -> Close, up to its end.
close_packet() {
    keys M-f Down Enter
    wait_until "the close did not empty the work directory" work_emptied
}

# reply_and_close: F6 on the message shown, "Public Mail", back to the
# menu bar, File -> Close up to its end.
reply_and_close() {
    keys F6
    wait_for "Send message as.."
    keys Enter
    wait_for "Replied"
    keys Escape
    wait_for "Choose Conference"
    keys Escape
    wait_gone "Choose Conference"
    close_packet
}

# unpack_reply NAME DIR: the reply packet NAME.REP unpacked into DIR.
unpack_reply() {
    [ -f "$home/reply/$1.REP" ] || fail "no reply packet $1.REP"
    rm -rf "$2"
    mkdir -p "$2"
    unzip -qq -d "$2" "$home/reply/$1.REP" || fail "unzip $1.REP"
}

# File -> Close, then the reply packet it makes, BRINDLE.REP, unpacked
# with the real archiver into $work/unpacked.
close_and_unpack_reply() {
    close_packet
    unpack_reply BRINDLE "$work/unpacked"
}

# Esc asks, Enter ends the program.
quit_brindlex() {
    keys Escape
    wait_for "Press <ENTER> to Quit"
    keys Enter
}
