#!/usr/bin/env bash
# The real program, started as a user starts it, on a virtual display: the
# buttons are pressed with the mouse, and the database is read afterwards.
# TALLOWMARK_FBCLIENT and TALLOWMARK_ISQL name another engine's client library
# and isql (see scripts/firebird-trees).
set -euo pipefail
program=$1
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/tallowmark-blackbox.XXXXXX)
trap 'rm -rf "$work"' EXIT
folder=$work/program
"$root/scripts/demo-folder" "$folder" "$program"
export FIREBIRD_LOCK=$folder/lock

# Started from elsewhere: the program folder, not the current one, counts.
# When the buttons cannot be pressed, the program is ended, and the test fails
# with its exit code rather than at ctest's timeout.
cd "$work"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c \
    "\"$folder/Tallowmark26\" & pid=\$!; \"$root/scripts/press-buttons\" || kill \$pid; wait \$pid; echo \"exit code \$?\" >\"$work/exit\""

fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(cat "$work/exit")" = "exit code 0" ] || fail "the program ended with $(cat "$work/exit")"
[ -f "$folder/Reports/SQL/HSPFEE26.sql" ] || fail "no script copy"
[ ! -e "$folder/Tables/Tallowmark 2026 Errors.log" ] || fail "an error log was written"
counts=$("${TALLOWMARK_ISQL:-isql-fb}" -q -user SYSDBA "$folder/Database/Tarlow.fdb" <<'SQL' | tr -s ' \n' ' '
SET HEADING OFF;
SELECT COUNT(*) FROM ITEMS WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '2026-07-01';
SELECT COUNT(*) FROM TIERS WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '2026-07-01';
SELECT COUNT(*) FROM HSP_FEES WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '2026-07-01';
SELECT COUNT(*) FROM ITEMS WHERE IS_ACTIVE = 'T';
SELECT COUNT(*) FROM ITEMS;
SQL
)
[ "$counts" = " 49 4 5 49 52 " ] || fail "unexpected row counts: $counts"
