#!/usr/bin/env bash
# The real program in a private tmux server at 80 x 25: the desktop shows its
# shade characters in colour, Esc asks to confirm the exit, Enter ends the
# program, and the terminal is left as the shell had it.
set -euo pipefail

binary=$1
server="brx-term-desktop-$$"
home=$(mktemp -d)
scratch=$(mktemp -d)
conf="$scratch/tmux.conf"
cleanup() {
  tmux -L "$server" kill-server 2>/dev/null || true
  rm -rf "$home" "$scratch"
}
trap cleanup EXIT

# tmux sets the pane's TERM from this option, not from the environment.
printf 'set -g default-terminal xterm-256color\n' >"$conf"

pane() { tmux -L "$server" "$@"; }
screen() { pane capture-pane -p; }
fail() {
  echo "FAIL: $1" >&2
  screen >&2 || true
  exit 1
}
# Waits up to five seconds for a text on the screen.
wait_for() {
  for _ in $(seq 50); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "\"$1\" never appeared"
}

# The pane's shell notes the terminal modes before and after the program,
# says how it ended and stays, so the terminal left behind can be looked at.
pane -f "$conf" new-session -d -x 80 -y 25 \
  -e LC_ALL=C.UTF-8 -e BRINDLEX_HOME="$home" \
  "stty -g >'$scratch/before'; '$binary'; status=\$?; stty -g >'$scratch/after'; \
   echo \"ended with status \$status\"; exec sleep 600"

wait_for "░░░░░░░░░░"
[ "$(screen | grep -c '░░░░░░░░░░')" -ge 20 ] || fail "the shade does not fill the desktop"
# Colours, as SGR sequences in the captured screen: the menu bar's differ
# from the shade's.
colours=$(pane capture-pane -p -e | grep -oE $'\e\\[[0-9;]*m' | sort -u)
grep -qE '[[;](3[0-7]|9[0-7])[;m]' <<<"$colours" || fail "no foreground colours"
grep -qE '[[;](4[0-7]|10[0-7])[;m]' <<<"$colours" || fail "no background colours"
[ "$(grep -c . <<<"$colours")" -ge 2 ] || fail "the whole screen has one colour"
[ "$(pane display -p '#{alternate_on}')" = 1 ] || fail "not on the alternate screen"
[ "$(pane display -p '#{mouse_sgr_flag}')" = 1 ] || fail "SGR mouse reporting is off"

pane send-keys Escape
wait_for "EXIT"
pane send-keys Enter

wait_for "ended with status"
screen | grep -q "ended with status 0" || fail "the program did not end with status 0"
cmp -s "$scratch/before" "$scratch/after" || fail "terminal modes not restored"
[ "$(pane display -p '#{alternate_on}')" = 0 ] || fail "still on the alternate screen"
[ "$(pane display -p '#{mouse_any_flag}')" = 0 ] || fail "mouse reporting left on"
[ "$(pane display -p '#{cursor_flag}')" = 1 ] || fail "cursor left hidden"
[ "$(pane display -p '#{wrap_flag}')" = 1 ] || fail "line wrap left off"
echo "PASS"
