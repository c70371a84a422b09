#!/bin/sh
# A stand-in child for the tests of the process runner and the jobs: the
# first word says what it does.
mode=$1
shift
case $mode in
  crlf) printf 'a\r\nb'; exit 3 ;;
  nul) printf 'x\000y\r\nz' ;;
  utf8) printf 'caf\303'; sleep 1; printf '\251\n' ;;
  both) echo out; echo err >&2 ;;
  args) for word in "$@"; do printf '<%s>\n' "$word"; done ;;
  count-input) wc -c | tr -d ' ' ;;
  ignore-input) exit 0 ;;
  nice) nice ;;
  pwd) pwd ;;
  signal) kill -TERM $$ ;;
  chatter) while :; do echo tick; sleep 0.05; done ;;
  sleep) sleep 300 ;;
  write-late)
    # More than a pipe holds, so that the output must be read away.
    while [ ! -e "$1" ]; do sleep 0.05; done
    i=0; while [ $i -lt 20000 ]; do echo late-line; i=$((i+1)); done
    echo written > "$2"; sleep 300 ;;
  pipe-head) while :; do echo x; done | head -n 1 ;;
  sleep-with-child) sleep 300 & echo $! > "$1"; wait ;;
  *) echo "unknown mode $mode" >&2; exit 2 ;;
esac
