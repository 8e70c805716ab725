#!/usr/bin/env bash
# Holds the stand-ins for macOS's tools to what they stand for: each command below
# is run with the PATH that path.sh lays out, and must exit with its status and,
# where given, print exactly its line. Off a Mac only: on a Mac the tools are real.
#   tests/macos-tools/check-stand-ins.sh WORK_DIR
set -euo pipefail
work=$1
if [ "$(uname)" = Darwin ]; then
  echo "not run: on a Mac the tools are macOS's own"
  exit 77
fi
# shellcheck source=tests/lib.sh
source "$(dirname "$0")/../lib.sh"
path=$(bash "$(dirname "$0")/path.sh" "$work/macos")
cd "$work"
printf 'one a\ntwo a\n' >two-lines
cases=0

#   status|command|what it prints (- for anything)|why   (no | inside a command)
# shellcheck disable=SC2016 # the commands run later, in their own shell
table='0|wc -l <two-lines|       2|a count right-aligned in eight columns
0|wc -l two-lines|       2 two-lines|and the name after it
1|[ "$(wc -l <two-lines)" = 2 ]|-|so a count compared as a string fails
0|[ "$(wc -l <two-lines)" -eq 2 ]|-|and compared as a number holds
1|cp two-lines f && sed -i "s/a/b/" f|-|GNU in-place form: the script is taken for the suffix
0|cp two-lines f && sed -i "s/a/b/" f; head -n 1 f|one a|and the file is left alone
0|rm -f f* && cp two-lines f && sed -i "" "s/a/b/" f && echo $(head -n 1 f) f*|one b f|macOS in-place form, no backup
0|cp two-lines f && sed -i.bak "s/a/b/" f && echo $(head -n 1 f) $(head -n 1 f.bak)|one b one a|the suffix attached, as both take it
1|sed -n "s/a\+/x/p" two-lines|-|\+ is a plain character in a basic expression
0|sed -E -n "1s/a+/x/p" two-lines|one x|and + works in an extended one
1|sed --quiet p two-lines|-|no long options
127|timeout 5 true|-|no timeout
127|nproc|-|no nproc
127|tac two-lines|-|no tac
127|sha256sum two-lines|-|no sha256sum, so shasum is what runs
2|grep -P "a$" two-lines|-|no Perl expressions
2|grep -oP "a" two-lines|-|nor in a cluster of options
0|grep -c -E "a$" two-lines|2|extended ones work
1|stat -c %s two-lines|-|GNU format option
1|date -d @0|-|no -d STRING
0|date -u -r 0 +%Y|1970|-r SECONDS formats that time
1|head -n -1 two-lines|-|no all-but-the-last count
0|head -n 1 two-lines|one a|a plain count
64|base64 -w 0 two-lines|-|no -w
1|find -name two-lines|-|a path must come first
1|find . -printf %f|-|no -printf
0|find . -name two-lines|./two-lines|the portable form'
# shellcheck disable=SC2016 # the commands run later, in their own shell
table+='
0|set -- $(tar --version) && echo "$1"|bsdtar|tar is bsdtar
0|set -- $(awk -version) && echo "$1 $2"|awk version|awk is the original awk (mawk and gawk name themselves)'

while IFS='|' read -r status command prints why; do
  cases=$((cases + 1))
  got=0
  out=$(PATH=$path /bin/bash -c "$command" 2>"$work/stderr") || got=$?
  [ "$got" = "$status" ] || { fail "$why ($command): status $got, not $status: $(cat "$work/stderr")"; continue; }
  [ "$prints" = - ] || [ "$out" = "$prints" ] ||
    fail "$why ($command): printed '$out', not '$prints'"
done <<<"$table"
finish "macOS stand-ins: $cases cases"
