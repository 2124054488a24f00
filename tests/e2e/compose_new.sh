#!/usr/bin/env bash
# A new message on the sample packet in a private tmux server: Mail ->
# Send Message, the conference, the "Send Message" dialog with a recipient
# typed in lower case, a test editor script typing UTF-8 (accents, a frame
# and a pi) into the file it creates, "Private Mail", then File -> Close.
# The reply packet must unpack (with the real archiver) to a reply file
# holding that message in code page 437, the pi spelt out.
#   bash compose_new.sh <brindlex binary> <build dir>
set -euo pipefail
source "$(dirname "$0")/lib/e2e.bash"
e2e_begin compose-new "$@"
editor=$(realpath "$(dirname "$0")/../composer/editors/utf8.sh")
sample_home "sh $editor" "Answered offline" at-close
start_brindlex

open_sample_packet

# Mail -> Send Message; the second conference.
keys M-m Down Down Enter
wait_for "Choose Conference"
keys Down Enter
wait_for "Send Message"
expect_screen "the conference in the dialog" -F "Conference :  General Chat"
expect_screen "the user in the dialog" -F "From :  JOHN DOE"
keys "bob smith"
wait_for "BOB SMITH"
keys Enter "Swap meet" Enter
wait_for "Send message as.."
keys Down Enter
wait_gone "Send message as.."
expect_row 1 "back at the menu bar" "File   Mail   Configure"

close_and_unpack_reply
python3 - "$work/unpacked/BRINDLE.MSG" <<'PY' || fail "the message in BRINDLE.MSG"
import sys
data = open(sys.argv[1], 'rb').read()
assert data[:128] == b"BRINDLE".ljust(128), "the bbsId block"
header = data[128:256]
assert header[0:1] == b"*", header[0:1]
assert header[1:8] == b"1      ", header[1:8]
assert header[21:46] == b"BOB SMITH".ljust(25), header[21:46]
assert header[71:96] == b"Swap meet".ljust(25), header[71:96]
assert header[108:116] == b" " * 8, header[108:116]
assert header[123:125] == b"\x01\x00", header[123:125]
text = data[256:].rstrip(b" ")
assert text == b"Caf\x82 \xc9 pi\xe3\xe3 * Brindlex #1.6 * Answered offline\xe3", text
PY

quit_brindlex
echo "PASS compose_new"
