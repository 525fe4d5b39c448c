#!/usr/bin/env bash
# Runs a test program under Wine. Where Wine did not start it at all (it
# printed no line of GoogleTest's and failed: seen once in CI after the same
# build had run for minutes), says what Wine said and starts it once more; a
# program that started and failed is never run again.
#   under-wine.sh <wine> <program> [args...]
set -uo pipefail
wine=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for attempt in 1 2; do
    "$wine" "$@" 2>&1 | tee "$output"
    status=${PIPESTATUS[0]}
    if [ "$status" = 0 ] || grep -q -e '^\[==========\]' -e '^Note: Google Test filter' "$output"; then
        exit "$status"
    fi
    echo "under-wine.sh: Wine did not start $1 (exit status $status, attempt $attempt); it said:" >&2
    sed 's/^/  /' "$output" >&2
done
exit "$status"
