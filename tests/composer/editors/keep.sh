#!/bin/sh
# Leaves the message exactly as it was opened.
exit 0
