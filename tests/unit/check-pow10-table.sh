#!/usr/bin/env bash
# Requires src/report/pow10_table.inc to be exactly what tools/gen_pow10_table.py
# makes, so that the table the formatter reads is the one its generator proves.
#   tests/unit/check-pow10-table.sh SOURCE_DIR
set -euo pipefail
src=$1
made=$(mktemp)
trap 'rm -f "$made"' EXIT
python3 "$src/tools/gen_pow10_table.py" >"$made"
if ! cmp -s "$made" "$src/src/report/pow10_table.inc"; then
  echo "src/report/pow10_table.inc is not what tools/gen_pow10_table.py makes:"
  diff "$src/src/report/pow10_table.inc" "$made" | head -n 10
  exit 1
fi
echo "pow10_table.inc: $(grep -c '{' "$made") rows, as the generator makes them"
