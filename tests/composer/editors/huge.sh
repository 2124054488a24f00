#!/bin/sh
# Saves a text far larger than any message.
head -c 5000000 /dev/zero | tr '\000' 'a' > "$1"
