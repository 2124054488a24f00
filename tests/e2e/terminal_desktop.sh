#!/usr/bin/env bash
# The real program in a private tmux server at 80 x 25: the desktop shows its
# shade characters in colour; a window made too small shows a notice and the
# desktop comes back when it is large again; Esc asks to confirm the exit and
# Enter ends the program; SIGTERM ends it with status 143. Either way the
# terminal is left as the shell had it.
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin terminal-desktop "$@"

# tmux sets the pane's TERM from this option, not from the environment.
conf="$work/tmux.conf"
printf 'set -g default-terminal xterm-256color\n' >"$conf"

flag() { tmx display -p -t "$session" "#{$1}"; }
shade_rows() { screen | grep -c '░░░░░░░░░░' || true; }
# A full-screen redraw can be seen half done: the whole desktop is waited for.
shade_fills() { [ "$(shade_rows)" -ge 20 ]; }
shade_gone() { [ "$(shade_rows)" = 0 ]; }

# Starts the program in a new session, in a UTF-8 locale unless another is
# given with the shade it then shows. The pane's shell notes the terminal
# modes before and after it, says how it ended and stays, so the terminal
# left behind can be looked at.
start() {
  session=$1
  local locale=${2:-C.UTF-8} shade=${3:-░░░░░░░░░░}
  local run="$work/$session"
  tmx -f "$conf" new-session -d -s "$session" -x 80 -y 25 \
    -e LC_ALL="$locale" -e BRINDLEX_HOME="$home" \
    "stty -g >'$run.before'; '$binary'; status=\$?; stty -g >'$run.after'; \
     echo \"ended with status \$status\"; exec sleep 600"
  wait_for "$shade"
}

expect_restored() {
  local run="$work/$session"
  wait_for "ended with status"
  expect_screen "the program did not end with status $1" "ended with status $1"
  cmp -s "$run.before" "$run.after" || fail "terminal modes not restored"
  [ "$(flag alternate_on)" = 0 ] || fail "still on the alternate screen"
  [ "$(flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
  [ "$(flag cursor_flag)" = 1 ] || fail "cursor left hidden"
  [ "$(flag wrap_flag)" = 1 ] || fail "line wrap left off"
}

start exit
wait_until "the shade does not fill the desktop" shade_fills
# Colours, as SGR sequences in the captured screen: the menu bar's differ
# from the shade's.
colours=$(tmx capture-pane -p -e -t "$session" | grep -oE $'\e\\[[0-9;]*m' | sort -u)
grep -qE '[[;](3[0-7]|9[0-7])[;m]' <<<"$colours" || fail "no foreground colours"
grep -qE '[[;](4[0-7]|10[0-7])[;m]' <<<"$colours" || fail "no background colours"
[ "$(grep -c . <<<"$colours")" -ge 2 ] || fail "the whole screen has one colour"
[ "$(flag alternate_on)" = 1 ] || fail "not on the alternate screen"
[ "$(flag mouse_sgr_flag)" = 1 ] || fail "SGR mouse reporting is off"

tmx resize-window -t "$session" -x 60 -y 20
wait_for "needs a window of 80 x 25"
wait_until "the desktop is still drawn in a small window" shade_gone
tmx resize-window -t "$session" -x 80 -y 25
wait_until "the desktop did not come back after the resize" shade_fills
screen | grep -q "needs a window" && fail "the notice stayed"

tmx send-keys -t "$session" Escape
wait_for "EXIT"
tmx send-keys -t "$session" Enter
expect_restored 0

# A locale that is not UTF-8 gets ASCII look-alikes: the shade as '#', the
# frame of an open menu as '+', '-' and '|', and no byte above 0x7E.
start ascii C "##########"
tmx send-keys -t "$session" F1
wait_for "+-------------------+"
wait_until "the menu frame has no look-alike sides" shows "| Keyboard"
screen | LC_ALL=C grep -q $'[^\t -~]' && fail "bytes beyond ASCII on a terminal that is not UTF-8"
tmx send-keys -t "$session" Escape
tmx send-keys -t "$session" Escape
wait_for "EXIT"
tmx send-keys -t "$session" Enter
expect_restored 0

start terminate
program=$(pgrep -P "$(flag pane_pid)")
kill -TERM "$program"
expect_restored 143
echo "PASS"
