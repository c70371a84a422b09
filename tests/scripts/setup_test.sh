#!/usr/bin/env bash
# scripts/setup on a machine where packages are missing: as root it runs the
# package manager directly, otherwise through sudo, and without either it stops
# with one message that lists the packages. The machine is faked by stubs on
# a PATH of their own.
set -uo pipefail
setup=$(cd "$(dirname "$0")/../.." && pwd)/scripts/setup
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# A fresh stub directory; with_sudo adds a sudo that runs its command.
make_stubs() {
  local dir=$work/$1 with_sudo=$2
  mkdir -p "$dir"
  for tool in grep sed cat env tee; do
    ln -s "$(command -v "$tool")" "$dir/$tool"
  done
  printf '#!%s\necho "$FAKE_UID"\n' "$BASH" >"$dir/id"
  # Every package is installed but the two named in FAKE_MISSING.
  printf '#!%s\nfor p in $FAKE_MISSING; do [ "$p" = "${!#}" ] && exit 1; done\necho "install ok installed"\n' \
    "$BASH" >"$dir/dpkg-query"
  printf '#!%s\necho "de_DE.utf8"\n' "$BASH" >"$dir/locale"
  printf '#!%s\necho "apt-get ${SUDO_RAN:+(sudo) }$*" >>"$LOG"\n' "$BASH" >"$dir/apt-get"
  if [ "$with_sudo" = yes ]; then
    printf '#!%s\nSUDO_RAN=1 "$@"\n' "$BASH" >"$dir/sudo"
  fi
  chmod +x "$dir"/*
  echo "$dir"
}

run_setup() { # uid, stub dir
  LOG=$work/log FAKE_UID=$1 FAKE_MISSING="xvfb libgtest-dev" PATH=$2 "$BASH" "$setup" >"$work/out" 2>"$work/err"
}

# Not root and no sudo: one message with the packages, nothing run.
rm -f "$work/log"
run_setup 1000 "$(make_stubs plain no)"
status=$?
[ "$status" -eq 1 ] || fail "without root or sudo: exit status $status, expected 1"
grep -q "xvfb libgtest-dev" "$work/err" || fail "without root or sudo: the packages are not listed: $(cat "$work/err")"
[ "$(grep -c . "$work/err")" -le 2 ] || fail "without root or sudo: more than one message: $(cat "$work/err")"
[ ! -e "$work/log" ] || fail "without root or sudo: the package manager ran"

# Not root, with sudo: through sudo.
rm -f "$work/log"
run_setup 1000 "$(make_stubs withsudo yes)" || fail "with sudo: exit status $?"
grep -q "^apt-get (sudo) install .*xvfb libgtest-dev" "$work/log" 2>/dev/null || fail "with sudo: no install through sudo"

# Root: directly, even where sudo exists.
rm -f "$work/log"
run_setup 0 "$(make_stubs root yes)" || fail "as root: exit status $?"
grep -q "^apt-get install .*xvfb libgtest-dev" "$work/log" 2>/dev/null || fail "as root: no direct install"
! grep -q "(sudo)" "$work/log" 2>/dev/null || fail "as root: sudo was used"

[ "$failures" -eq 0 ] && echo "setup: all cases passed"
exit "$failures"
