#!/bin/sh
# A stand-in cube utility for the cube-job tests. Writes its directory, its
# arguments as "<argument>" lines and "memdef=<DUVAR_MEMDEF or unset>" to the
# file named by VX_TEST_RECORD (one file per run: the record name with the
# argument "kind" appended when VX_TEST_PER_KIND is set), its standard input
# to that name plus ".in". Kind "fail" (second argument) exits 1; kind "bad"
# writes a file that is no cube; else VX_TEST_CUBE, when set, is copied to
# VX_TEST_OUT or to the fourth argument.
PATH=/usr/bin:/bin
record=${VX_TEST_RECORD:-/dev/null}
if [ -n "$VX_TEST_PER_KIND" ]; then record="$record.$2"; fi
{ pwd; for word in "$@"; do printf '<%s>\n' "$word"; done; printf 'memdef=%s\n' "${DUVAR_MEMDEF-unset}"; } > "$record"
cat > "$record.in"
out=${VX_TEST_OUT:-$4}
case "$2" in
fail) exit 1 ;;
bad) echo "not a cube" > "$out" ;;
*) if [ -n "$VX_TEST_CUBE" ]; then cp "$VX_TEST_CUBE" "$out"; fi ;;
esac
exit 0
