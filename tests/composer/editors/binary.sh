#!/bin/sh
# Saves a program instead of text.
cat /bin/true > "$1"
