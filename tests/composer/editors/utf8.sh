#!/bin/sh
# Types accented letters, a frame and a pi in a UTF-8 terminal, and keeps a
# copy of what the editor was given (nothing for a new message).
[ -e "$1" ] && cp "$1" "$1.seen"
printf 'Caf\303\251 \342\225\224 \317\200\r\n' >> "$1"
