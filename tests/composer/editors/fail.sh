#!/bin/sh
# Quits with an error, as vi's :cq does to abandon an edit.
printf 'Half a thought\r\n' >> "$1"
exit 1
