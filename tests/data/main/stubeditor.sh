#!/bin/sh
# A stand-in editor or browser for the job tests: writes its working
# directory and arguments to the file named by VX_TEST_RECORD, stays for
# VX_TEST_STAY seconds when set, then adds "end".
PATH=/usr/bin:/bin
record=${VX_TEST_RECORD:-/dev/null}
{ pwd; for word in "$@"; do printf '<%s>\n' "$word"; done; } > "$record"
if [ -n "$VX_TEST_STAY" ]; then sleep "$VX_TEST_STAY"; fi
echo end >> "$record"
