#!/usr/bin/env bash
# Every help key that the program asks for has a contents line in the help
# index, so a new window brings its page. The keys are the string literals in
# src/ that are "introduction", "builder" or start with "builder/", "dialogs/",
# "resultplots/" or "viewwindow/"; the switched-off second engine's windows
# have no page. First the check is tried on a small tree of its own, so that
# a check that can no longer fail is noticed.
# Usage: helpkeys_test.sh [source dir] [index file]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
src=${1:-$root/src}
index=${2:-$root/help/index.txt}

without_page='^(dialogs/orlexcalculationsetup|dialogs/orlexschemes|resultplots/orlexrxngridplot)$'

# Prints each key of the sources that the index lacks; fails when there is one.
missing_keys() {
  local sources=$1 file=$2 wanted known missing
  wanted=$(grep -rhoE --include='*.cpp' --include='*.h' \
             '"(introduction|builder|(builder|dialogs|resultplots|viewwindow)/[A-Za-z0-9_]+)"' "$sources" \
           | tr -d '"' | sort -u | grep -vE "$without_page")
  # Contents lines: an optional "*", the key, then "_;_".
  known=$(grep -v '^[[:space:]]*#' "$file" | grep '_;_' | sed -E 's/^[[:space:]]*\*?[[:space:]]*//; s/[[:space:]]*_;_.*$//' | sort -u)
  missing=$(comm -23 <(printf '%s\n' "$wanted") <(printf '%s\n' "$known"))
  [ -z "$missing" ] && return 0
  printf '%s\n' "$missing"
  return 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src"
cat > "$work/src/window.cpp" <<'CPP'
#include "dialogs/common/helpdialog.h"
void ShowIt() { Show("dialogs/newwindow"); Show("builder"); Show("dialogs/orlexschemes"); }
CPP
printf '#x _;_ commented\n*builder _;_ Builder _;_ builder.htm\n' > "$work/index.txt"
if [ "$(missing_keys "$work/src" "$work/index.txt")" != "dialogs/newwindow" ]; then
  echo "FAILED: the check does not name exactly the one key that lacks a page" >&2
  exit 1
fi
echo 'dialogs/newwindow _;_ > New Window _;_ dialogs/newwindow.htm' >> "$work/index.txt"
if ! missing_keys "$work/src" "$work/index.txt" > /dev/null; then
  echo "FAILED: the check refuses an index that has every key" >&2
  exit 1
fi

if ! out=$(missing_keys "$src" "$index"); then
  echo "FAILED: help keys without a contents line in $index:" >&2
  printf '  %s\n' $out >&2
  exit 1
fi
echo "every help key has its page"
