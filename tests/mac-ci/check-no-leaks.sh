#!/usr/bin/env bash
# Runs tests/mac-ci/expect-no-leaks.sh, the Mac CI's leak step, against a stand-in leaks
# that exits with the statuses it is given in turn, and with macOS's tools: a leak
# fails at once, a failure of leaks itself is asked again up to five times in all,
# and only a clean examination passes.
#   tests/mac-ci/check-no-leaks.sh WORK_DIR
set -euo pipefail
work=$1 here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work/bin"
macos_path=$(bash "$here/../macos-tools/path.sh" "$work/macos")
# shellcheck source=tests/lib.sh
source "$here/../lib.sh"
cases=0
# Exits with the first status left in WORK/statuses, and records the call.
cat >"$work/bin/leaks" <<STUB
#!/bin/sh
read -r status <"$work/statuses"
sed -i '' 1d "$work/statuses"
echo called >>"$work/calls"
[ "\$status" = 0 ] && echo "Process 123: 0 leaks for 0 total leaked bytes."
[ "\$status" = 1 ] && echo "Process 123: 1 leak for 16 total leaked bytes."
[ "\$status" -gt 1 ] && echo "leaks: failed to examine process" >&2
exit "\$status"
STUB
# The pauses between tries, recorded and not waited for.
printf '#!/bin/sh\necho "$1" >>"%s/pauses"\n' "$work" >"$work/bin/sleep"
chmod 755 "$work/bin"/*

#   status|statuses of leaks, in turn|calls|what it says|why
while IFS='|' read -r status statuses calls says why; do
  cases=$((cases + 1))
  tr ',' '\n' <<<"$statuses" >"$work/statuses"
  rm -f "$work/calls" "$work/pauses"
  got=0
  PATH=$work/bin:$macos_path bash "$here/expect-no-leaks.sh" true >"$work/out" 2>&1 || got=$?
  made=$(wc -l <"$work/calls")
  [ "$got" = "$status" ] || fail "$why: status $got, not $status"
  [ "$made" -eq "$calls" ] || fail "$why: leaks ran $made times, not $calls"
  [ ! -f "$work/pauses" ] || [ "$(wc -l <"$work/pauses")" -eq $((calls - 1)) ] ||
    fail "$why: $(wc -l <"$work/pauses") pauses for $calls tries"
  grep -qF -- "$says" "$work/out" || fail "$why: no '$says' in: $(cat "$work/out")"
done <<'CASES'
0|0|1|leaks: no leaks, at try 1 of 5|a clean examination
1|1|1|leaks: found a leak, at try 1 of 5|a leak fails at once, never asked again
0|3,3,3,0|4|leaks: no leaks, at try 4 of 5|three failures of leaks, then a clean examination
1|3,3,3,3,3|5|leaks: no verdict, it failed all 5 times|failures of leaks alone: no verdict
1|2,1|2|leaks: found a leak, at try 2 of 5|a leak after a failure of leaks
CASES
finish "expect-no-leaks.sh: $cases cases"
