# Sourced first by each step of the Mac CI job: the step's output goes to the run's
# record as well as to its log, and need stops a step whose input is missing.
#   source tests/mac-ci/mac-step.sh ID
# The record is RUNNER_TEMP/record, which tests/mac-ci/mac-record.sh summarises.
# shellcheck shell=bash
record=${RUNNER_TEMP:?}/record
mkdir -p "$record"
exec > >(tee -a "$record/$1.log") 2>&1
# The step's end, for the record: its exit status, or the signal that stopped it.
# NOTE: on its timeout or a cancel the runner signals the shell only, whose trap
# waits for the command at hand; a step killed first leaves no file, which the
# record reads as stopped.
step_exit=$record/$1.exit
trap 'echo "$?" >"$step_exit"' EXIT
trap 'echo SIGINT >"$step_exit"; trap - EXIT; exit 130' INT
trap 'echo SIGTERM >"$step_exit"; trap - EXIT; exit 143' TERM

# Fails the step at once, saying what is missing and why, unless PATH exists.
#   need PATH WHY
need() {
  [ -e "$1" ] && return 0
  echo "missing: $1 ($2)"
  exit 1
}

# Fails the step at once unless the README's run command built the tool.
need_built_tool() {
  need build/release/notchprobe "the README's run command built no tool"
}
