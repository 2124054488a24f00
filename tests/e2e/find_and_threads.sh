#!/usr/bin/env bash
# Find and threads on the sample packet in a private tmux server: F2 in
# the conference list with a word of three messages in two conferences
# lists those three; Enter shows the first with the word picked out; F3
# goes to the second; F9 on it, an answer, lists its thread with the
# answered message above it.
#   bash find_and_threads.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin find-threads "$@"
sample_home "true" "Read offline with Brindlex" never
start_brindlex
open_sample_packet

keys M-m Enter
wait_for "Choose Conference"
keys F2
wait_for "Find :"
keys s a t u r d a y Enter
wait_for "3 found: saturday"
expect_screen "the first found" -E "General Chat +103  CAROL JONES +Weekend plans"
expect_screen "the second found" -E "General Chat +104  DAVE BROWN +Re: Weekend plans"
expect_screen "the third found" -E "For Sale +111  IRIS LANE +Re: Selling a 2400 bau"

keys Enter
wait_for "Anyone going to the hamfest on Saturday?"
expect_screen "the first found in the reader" "Message : 103"
# The word in the reverse colours of a highlight, the rest of its line not.
tmx capture-pane -e -p -t "$session" | grep -qE $'\e\\[[0-9;]*47[0-9;]*mSaturday' ||
    fail "Saturday is not picked out: $(tmx capture-pane -e -p -t "$session" | grep -a Saturday | cat -v)"

keys F3
wait_for "Message : 104"
expect_screen "the second found's text" -F "Count me in. What time do we leave?"

keys F9
wait_for "Thread: 2 messages"
thread=$(screen)
above=$(grep -n -E "103  CAROL JONES +Weekend plans" <<<"$thread" | cut -d: -f1)
below=$(grep -n -E "104    DAVE BROWN +Re: Weekend plans" <<<"$thread" | cut -d: -f1)
[ -n "$above" ] && [ -n "$below" ] && [ "$above" -lt "$below" ] ||
    fail "the answered message is not above its answer, indented: $thread"
keys Escape
wait_gone "Thread: 2 messages"

keys Escape
wait_for "3 found: saturday"
keys Escape
wait_for "Choose Conference"
keys Escape
wait_gone "Choose Conference"
quit_brindlex
echo "PASS find_and_threads"
