#!/usr/bin/env bash
# The real program, started as a user starts it, on a virtual display: the
# buttons are pressed with the mouse, and the database is read afterwards:
#   blackbox-test.sh <build folder>
# TALLOWMARK_FBCLIENT and TALLOWMARK_ISQL name another engine's client library
# and isql (see scripts/firebird-trees).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$1/generated/edition.env"
program=$1/$EDITION_program
work=$(mktemp -d /tmp/tallowmark-blackbox.XXXXXX)
trap 'rm -rf "$work"' EXIT
folder=$work/program
"$root/scripts/demo-folder" "$folder" "$program"
export FIREBIRD_LOCK=$folder/lock

# Started from elsewhere: the program folder, not the current one, counts.
# When the buttons cannot be pressed, the program is ended, and the test fails
# with its exit code rather than at ctest's timeout.
# A virtual display the program cannot reach (seen once, with tests running
# beside; the display server's own log is printed then) is the test
# equipment's failure, not the program's: the run is made once more.
cd "$work"
for try in 1 2; do
    xvfb-run -a -e "$work/xvfb.log" -s "-screen 0 1024x768x24" bash -c \
        "\"$folder/$EDITION_program\" 2>\"$work/program.err\" & pid=\$!; \"$root/scripts/press-buttons\" \"$EDITION_windowTitle\" || kill \$pid; wait \$pid; echo \"exit code \$?\" >\"$work/exit\""
    cat "$work/program.err" >&2
    [ "$try" = 1 ] && grep -q "could not connect to display" "$work/program.err" || break
    cat "$work/xvfb.log" >&2
    echo "blackbox-test: the virtual display could not be reached; once more" >&2
done

fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(cat "$work/exit")" = "exit code 0" ] || fail "the program ended with $(cat "$work/exit")"
cmp -s "$folder/Reports/SQL/$EDITION_scriptCopy" "$root/tests/golden/$EDITION_scriptCopy" ||
    fail "the script copy is not the golden one"
[ ! -e "$folder/Tables/$EDITION_errorLog" ] || fail "an error log was written"
counts=$("${TALLOWMARK_ISQL:-isql-fb}" -q -user SYSDBA "$folder/Database/Tarlow.fdb" <<SQL | tr -s ' \n' ' '
SET HEADING OFF;
SELECT COUNT(*) FROM ITEMS WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '$EDITION_scheduleDate';
SELECT COUNT(*) FROM TIERS WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '$EDITION_scheduleDate';
SELECT COUNT(*) FROM HSP_FEES WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '$EDITION_scheduleDate';
SELECT COUNT(*) FROM ITEMS WHERE IS_ACTIVE = 'T';
SELECT COUNT(*) FROM ITEMS;
SQL
)
# Last year's three ITEMS rows stay, inactive.
expected=" $EDITION_rows_ITEMS $EDITION_rows_TIERS $EDITION_rows_HSP_FEES $EDITION_rows_ITEMS $((EDITION_rows_ITEMS + 3)) "
[ "$counts" = "$expected" ] || fail "row counts $counts, not $expected"
