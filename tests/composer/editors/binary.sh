#!/bin/sh
# Saves bytes no text editor would write: CP437 graphics, an escape
# sequence, a NUL and more after it.
printf '\200\201\033[2J\377\000after the NUL\r\n' > "$1"
