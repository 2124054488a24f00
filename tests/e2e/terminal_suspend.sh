#!/usr/bin/env bash
# Ctrl-Z started from a shell with job control: the program stops with the
# terminal put back as at exit, and fg brings back the same screen, with the
# program where it was. Tried in the reader and in an open menu.
#   bash terminal_suspend.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin terminal-suspend "$@"
sample_home "true" "Read offline with Brindlex" never

# The pane runs an interactive shell; the program is typed into it.
cat >"$work/run" <<EOF
#!/bin/sh
cd "$work"
PS1='shell\$ ' exec bash --norc --noprofile -i
EOF
chmod +x "$work/run"
start_session
wait_for 'shell$'

type_line() { tmx send-keys -t "$session" -l "$1"; tmx send-keys -t "$session" Enter; }
# The screen with its colours, as the terminal shows it.
full_screen() { tmx capture-pane -p -e -t "$session"; }
screen_is() { [ "$(full_screen)" = "$1" ]; }

# Alone on its line: a stopped job would let the rest of a list run on.
type_line "BRINDLEX_HOME='$home' '$binary' '$packet'"
wait_for "This Packet contains 12 messages."
keys Space
wait_gone "Status on Mail Packet"

# suspend_and_resume WHAT: Ctrl-Z, the shell with its terminal modes, fg,
# and the screen of before.
suspend_and_resume() {
    local before
    program_find && program_idle || fail "the program never waited for a key in $1"
    before=$(full_screen)
    # Not with keys, which would wait for the stopped program to draw.
    tmx send-keys -t "$session" C-z
    wait_for "Stopped"
    expect_screen "the shell's prompt after Ctrl-Z in $1" -x 'shell\$ *'
    type_line "stty -a | tr ' ;' '\\n\\n' | grep -x -e icanon -e echo | tr '\\n' ' '; echo '<- modes'"
    expect_screen "terminal modes not put back by Ctrl-Z in $1" -F "icanon echo <- modes"
    type_line "fg"
    wait_until "fg did not bring back the screen of $1" screen_is "$before"
}

# In the reader, on the first message; Esc then goes back to the list.
keys M-m Enter
wait_for "Choose Conference"
keys Enter
wait_for "Welcome, everyone, to the new message base."
suspend_and_resume "the reader"
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"

# In the File menu, then its Exit.
keys M-f
wait_for "Shell to Dos"
suspend_and_resume "the File menu"
keys Escape
wait_gone "Shell to Dos"
quit_brindlex
wait_gone "File   Mail   Configure"
type_line 'echo "status=$?"'
wait_for "status=0"
echo "PASS terminal_suspend"
