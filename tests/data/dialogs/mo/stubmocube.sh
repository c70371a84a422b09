#!/bin/sh
# A stand-in cube utility for the orbital editor's tests: run as
# "stubmocube.sh memory kind input output points header", it appends
# "<kind> <points> <header>" to the file named by VX_TEST_RECORD and writes
# orbital.cube beside it to the output, listing the orbital that the kind
# "mo=N" asks for.
PATH=/usr/bin:/bin
here=$(dirname "$0")
printf '%s %s %s\n' "$2" "$5" "$6" >> "${VX_TEST_RECORD:-/dev/null}"
number=${2#mo=}
sed "8s/.*/    1 $number/" "$here/orbital.cube" > "$4"
