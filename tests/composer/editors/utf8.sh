#!/bin/sh
# Types accented letters and a frame in a UTF-8 terminal, and keeps a copy
# of what the editor was given.
cp "$1" "$1.seen"
printf 'Caf\303\251 \342\225\224\r\n' >> "$1"
