#!/usr/bin/env bash
# Checks the Homebrew formula script: what it writes is valid Ruby, and a value that
# would break out of a Ruby string is refused with nothing written.
#   tests/check-formula.sh FORMULA_SH OUT_DIR
set -euo pipefail
script=$1 out=$2
mkdir -p "$out"
sum=$(printf '0%.0s' {1..64})
bash "$script" https://example.org/notchprobe-1.0.0.tar.gz "$sum" https://example.org/notchprobe \
  >"$out/notchprobe.rb"
ruby -c "$out/notchprobe.rb"
grep -q '^class Notchprobe < Formula$' "$out/notchprobe.rb"
for bad in 'https://example.org/a"b.tar.gz' 'https://example.org/#{system("id")}.tar.gz' \
           'http://example.org/notchprobe-1.0.0.tar.gz' 'https://example.org/a b.tar.gz'; do
  if bash "$script" "$bad" "$sum" https://example.org >"$out/refused.rb" 2>/dev/null ||
     [ -s "$out/refused.rb" ]; then
    echo "formula.sh took the URL $bad" >&2
    exit 1
  fi
done
if bash "$script" https://example.org/n.tar.gz "${sum}0" https://example.org >/dev/null 2>&1; then
  echo "formula.sh took a checksum of 65 digits" >&2
  exit 1
fi
echo "formula is valid Ruby; unsafe values refused"
