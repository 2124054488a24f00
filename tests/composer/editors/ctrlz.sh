#!/bin/sh
# Saves like a DOS editor: CR LF line ends and a Ctrl-Z at the end.
printf 'Typed in a DOS editor.\r\n\032' > "$1"
