#!/bin/sh
# Leaves a new message without saving: no file remains.
rm -f "$1"
