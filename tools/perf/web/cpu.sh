#!/bin/sh
# CPU of 30 s of kelvo play: native window under Xvfb against the page in
# headless Chromium, in one run (see cpu.py).
exec /usr/bin/python3 "$(dirname "$0")/cpu.py" "$@"
