#!/bin/sh
# A stand-in engine for the engine-job tests, run as "stubengine.sh input log".
# VX_TEST_ENGINE chooses what it does: "log" (the default) writes the log and
# exits 0, "nolog" exits 0 without writing, "error" writes the log and exits
# 2, "stay" sleeps until it is killed, "checkpoint" writes the log, copies
# VX_TEST_CHECKPOINT to the file of the input's "%chk=" line and exits 0.
PATH=/usr/bin:/bin
case "${VX_TEST_ENGINE:-log}" in
log) echo "run of $1" > "$2"; exit 0 ;;
nolog) exit 0 ;;
error) echo "error in $1" > "$2"; exit 2 ;;
stay) sleep 60; exit 0 ;;
checkpoint)
  echo "run of $1" > "$2"
  chk=$(sed -n 's/^%[Cc][Hh][Kk]=//p' "$1" | head -n 1)
  cp "$VX_TEST_CHECKPOINT" "$chk"; exit 0 ;;
esac
