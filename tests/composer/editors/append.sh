#!/bin/sh
# Adds one line to the message, as a user typing an answer would, and saves.
printf 'Written by the test editor.\r\n' >> "$1"
