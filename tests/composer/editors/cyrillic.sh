#!/bin/sh
# Types Cyrillic, an accented letter, a dash and curly quotes in a UTF-8
# terminal, and keeps a copy of what the editor was given.
[ -e "$1" ] && cp "$1" "$1.seen"
printf '\320\237\321\200\320\270\320\262\320\265\321\202, caf\303\251 \342\200\224 \342\200\234ok\342\200\235\r\n' >> "$1"
