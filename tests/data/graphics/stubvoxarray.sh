#!/bin/sh
# A stand-in cube utility in points mode for the mapping tests. Called as
# "stubvoxarray.sh MEMORY KIND INFILE OUTFILE NPTS HEADER" with the points on
# its standard input, one "x y z" line each up to an empty line. Writes the
# kind to the file named by VX_TEST_RECORD (when set) and answers each point
# with "x y z value", value = x + 2y + 3z; with VX_TEST_DROP_LAST set the last
# answer line is left out.
PATH=/usr/bin:/bin
LC_ALL=C
export LC_ALL
if [ -n "$VX_TEST_RECORD" ]; then printf '%s\n' "$2" > "$VX_TEST_RECORD"; fi
awk 'NF == 0 { exit } { printf "%s %s %s %.6f\n", $1, $2, $3, $1 + 2 * $2 + 3 * $3 }' |
  if [ -n "$VX_TEST_DROP_LAST" ]; then sed '$d'; else cat; fi > "$4"
exit 0
