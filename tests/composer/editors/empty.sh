#!/bin/sh
# Saves the message with nothing in it but blank lines.
printf '\r\n  \r\n' > "$1"
