# shellcheck shell=bash
# Sourced by the checks written in shell: the one way they tell a failure and end.
failed=0

# Records a failure: the case, and how it went wrong. The check goes on.
fail() {
  echo "FAIL: $*"
  failed=$((failed + 1))
}

# Ends the check, saying SUMMARY and how many cases failed; fails where any did.
finish() {
  echo "$*: $failed failed"
  [ "$failed" = 0 ]
  exit
}

# Commits everything in the git checkout DIR, with MESSAGE.
commit() { git -C "$1" add -A && git -C "$1" -c user.name=check -c user.email=check@localhost commit -qm "$2"; }

# Makes DIR a git checkout of SOURCE's working tree, committed: its tracked files
# and those not ignored, as they are now, so that a change not yet committed is
# checked too.
copy_working_tree() {
  local source=$1 dir=$2 file
  mkdir -p "$dir"
  while IFS= read -r -d '' file; do
    [ -e "$source/$file" ] && printf '%s\0' "$file"
  done < <(git -C "$source" ls-files -z --cached --others --exclude-standard) |
    tar -C "$source" --null -T - -cf - | tar -C "$dir" -xf -
  git -C "$dir" -c init.defaultBranch=main init -q
  commit "$dir" "the tree under test"
}
