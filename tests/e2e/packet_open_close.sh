#!/usr/bin/env bash
# Opening and closing the sample packet in a private tmux server: File ->
# Open lists it, Enter opens it and the status window shows its counts; the
# welcome screen and the status item work while it is open; a reply left in
# the work directory goes into the reply packet at File -> Close, which
# empties the work directory.
#   bash packet_open_close.sh <brindlex binary> <build dir>
set -euo pipefail
binary=$(realpath "$1")
build=$(realpath "${2:-$(dirname "$binary")}")
socket="brx-packet-open-close-$$"
work=$(mktemp -d /tmp/brx-e2e-packet.XXXXXX)
home="$work/home"
mkdir -p "$home/download" "$home/reply" "$home/save"

cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

screen() { tmux -L "$socket" capture-pane -p -t brx; }

fail() {
    echo "FAIL: $*" >&2
    echo "--- screen ---" >&2
    screen >&2 || true
    exit 1
}

wait_for() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    fail "never saw: $1"
}

wait_gone() {
    for _ in $(seq 1 100); do
        screen | grep -qF -- "$1" || return 0
        sleep 0.1
    done
    fail "still see: $1"
}

keys() {
    for key in "$@"; do
        tmux -L "$socket" send-keys -t brx "$key"
        sleep 0.25
    done
}

# One 80-byte record of BRINDLEX.INI.
record() {
    printf '%s' "$1"
    head -c $((80 - ${#1})) /dev/zero
}

{
    record "1.6"
    record "$home/download/"
    record "$home/reply/"
    record "$home/save/"
    record "$home/"
    record "BRDXTEMP"
    record "QWK"
    record "true"
    record ""
    record ""
    record "Read offline with Brindlex"
    # zip, Initials quotes, colour, no formatting, 68, 58, update Never,
    # auto update count 0, your conferences; then 7 zero bytes
    printf '\001\000\001\000\104\072\000\000\000'
    head -c 7 /dev/zero
} >"$home/BRINDLEX.INI"

"$build/mkpacket" --sample "$home/download" >/dev/null || fail "mkpacket --sample"
[ -f "$home/download/BRINDLE.QWK" ] || fail "no sample packet"

cat >"$work/run" <<RUN
#!/bin/sh
cd "$work"
BRINDLEX_HOME="$home" "$binary"
sleep 60
RUN
chmod +x "$work/run"

tmux -L "$socket" -f /dev/null new-session -d -s brx -x 80 -y 25 -e LC_ALL=C.UTF-8 -e TERM=xterm-256color "$work/run"
wait_for "    Brindlex     "

# Qwk Packet Status with no packet open.
keys M-f Down Down Down Down Down Enter
wait_for "No Mail Packet Has Been Opened"
keys Space
wait_gone "No Mail Packet Has Been Opened"

# File -> Open: the pick list names the sample packet; Enter opens it.
keys M-f Enter
wait_for "QWK Files"
wait_for "BRINDLE.QWK"
keys Enter
wait_for "This Packet contains 12 messages."
screen | grep -qF "BBS Name : The Brindle Board" || fail "board name in the status"
screen | grep -qF "You have access to 4 conferences." || fail "conference count in the status"
screen | grep -qF "You Have 2 Personal Messages." || fail "personal count in the status"
screen | grep -qF "Date : 01-31-1995   13:45:10" || fail "packet date and time in the status"
keys Space
wait_gone "Status on Mail Packet"
[ -f "$home/BRDXTEMP/CONTROL.DAT" ] || fail "CONTROL.DAT unpacked into the work directory"

# The welcome screen, drawn by the program's own viewer.
keys M-f Down Down Enter
wait_for "Welcome to The Brindle Board!"
keys Space
wait_gone "Welcome to The Brindle Board!"

# The status item again, now with the packet's facts.
keys M-f Down Down Down Down Down Enter
wait_for "This Packet contains 12 messages."
keys Space
wait_gone "Status on Mail Packet"

# A reply as the composer leaves it, then File -> Close.
printf '%-128s' "BRINDLE" >"$home/BRDXTEMP/BRINDLE.MSG"
keys M-f Down Enter
for _ in $(seq 1 100); do
    [ -z "$(ls -A "$home/BRDXTEMP" 2>/dev/null)" ] && break
    sleep 0.1
done
[ -z "$(ls -A "$home/BRDXTEMP")" ] || fail "work directory not emptied: $(ls "$home/BRDXTEMP")"
[ -f "$home/reply/BRINDLE.REP" ] || fail "no reply packet"
unzip -Z1 "$home/reply/BRINDLE.REP" | grep -qx "BRINDLE.MSG" || fail "reply packet without BRINDLE.MSG"
screen | head -1 | grep -q "File   Mail   Configure" || fail "back at the menu bar"

# Closed: the status item says so again.
keys M-f Down Down Down Down Down Enter
wait_for "No Mail Packet Has Been Opened"
keys Space

keys Escape
wait_for "Press <ENTER> to Quit"
keys Enter
echo "PASS packet_open_close"
