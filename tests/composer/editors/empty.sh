#!/bin/sh
# Saves the message with nothing in it.
: > "$1"
