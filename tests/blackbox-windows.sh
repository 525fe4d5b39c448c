#!/usr/bin/env bash
# The real Windows program under Wine, started as a practice starts it, in a
# program folder whose path holds non-ASCII letters, driven with the keyboard:
#   blackbox-windows.sh <wine loader> <download zip> <exe in the zip> <bridge folder> <window-style.exe> <edition.env>
# The loader, the bridge and window-style.exe are of the program's bitness.
# The program folder holds what a practice's does: only the exe of ours.
# LOCAL mode on the embedded engine installs the whole schedule; with the test
# server (TALLOWMARK_TEST_SERVER) a typed password and a failing statement end
# in the log and the warning. Runs inside the Wine prefix and display of its caller.
set -euo pipefail
wine=$1
download=$2
program=$3
bridge=$4
window_style=$5
. "$6"
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/tallowmark-blackbox-windows.XXXXXX)
# A program left running on a failure would hold ctest's output open until
# the timeout: end every process of the prefix (this test has it to itself).
cleanup() {
    [ -z "${running:-}" ] || "$(dirname "$wine")/wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export WINEDLLPATH=$bridge/dlls
fail() { echo "FAILED: $*" >&2; exit 1; }
winpath() { echo "Z:${1//\//\\}"; }

# Tarlow's program folder with its settings, and the one exe copied in from the download.
layout() {
    local folder=$1 server=$2 database=$3
    mkdir -p "$folder/Reports/SQL" "$folder/Tables"
    unzip -q -j "$download" "$program" -d "$folder"
    printf '[Connection]\r\nServerName=%s\r\nDatabase=%s\r\n' "$server" "$(winpath "$database")" >"$folder/Firebird.ini"
}

# Starts the program from another folder, waits for its window and focuses it.
start() {
    running=1
    (cd "$work" && "$wine" "$(winpath "$1/$EDITION_program.exe")"; echo "exit code $?" >"$work/exit") &
    wid=$("$root/scripts/find-window" "^$EDITION_windowTitle\$" 120) || fail "the window did not show"
    sleep 1
    timeout 30 xdotool windowfocus --sync "$wid" || fail "the window did not take the focus"
}

keys() { xdotool key --delay 100 "$@"; sleep 0.5; }

ended() {
    for _ in $(seq 1 100); do
        [ -f "$work/exit" ] && break
        sleep 0.2
    done
    [ "$(cat "$work/exit" 2>/dev/null)" = "exit code 0" ] || fail "the program did not end with exit code 0: $(cat "$work/exit" 2>/dev/null)"
    rm -f "$work/exit"
    running=
}

# Presses "Finish" until the program has ended: presses made while the
# install held the window were dropped.
finish() {
    for _ in $(seq 1 60); do
        [ -f "$work/exit" ] && break
        timeout 5 xdotool windowfocus --sync "$wid" 2>/dev/null || true
        keys space
        sleep 1
    done
    ended
}

active_rows() {
    isql-fb -q -user SYSDBA ${2:+-password "$2"} "$1" <<SQL | tr -s ' \n' ' '
SET HEADING OFF;
SELECT COUNT(*) FROM ITEMS WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '$EDITION_scheduleDate';
SELECT COUNT(*) FROM TIERS WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '$EDITION_scheduleDate';
SELECT COUNT(*) FROM HSP_FEES WHERE IS_ACTIVE = 'T' AND SCHEDULE_DATE = '$EDITION_scheduleDate';
SQL
}

# LOCAL mode: the embedded engine beside the program, no password asked.
local_folder="$work/Praxis Zoë/Tarlow"
layout "$local_folder" LOCAL "$work/Tarlow.fdb"
cp "$bridge/fbembed.dll" "$local_folder/"
"$root/scripts/practice/create-database" "$work/Tarlow.fdb"
start "$local_folder"
style=$("$wine" "$window_style" "$EDITION_windowTitle" | tr -d '\r')
(( style & 0x80 )) || fail "no tool-window caption (extended style $style)"
(( style & 0x40000 )) || fail "no taskbar button of its own (extended style $style)"
cmp -s "$local_folder/Reports/SQL/$EDITION_scriptCopy" "$root/tests/golden/$EDITION_scriptCopy" ||
    fail "the script copy in the program folder is not the golden one"
keys Tab space
finish
all_rows=" $EDITION_rows_ITEMS $EDITION_rows_TIERS $EDITION_rows_HSP_FEES "
[ "$(active_rows "$work/Tarlow.fdb")" = "$all_rows" ] || fail "LOCAL: unexpected rows: $(active_rows "$work/Tarlow.fdb")"
[ ! -e "$local_folder/Tables/$EDITION_errorLog" ] || fail "LOCAL: an error log was written"

# A server, the password typed, and one table the schedule does not fit.
if [ -n "${TALLOWMARK_TEST_SERVER:-}" ]; then
    server_folder="$work/Praxis Zoë/Server"
    layout "$server_folder" "$TALLOWMARK_TEST_SERVER" "$work/Server.fdb"
    cp "$bridge/fbclient.dll" "$server_folder/" # where the program finds the practice's client by name
    attach="$TALLOWMARK_TEST_SERVER:$work/Server.fdb"
    "$root/scripts/practice/create-database" "$attach" "$TALLOWMARK_TEST_PASSWORD"
    echo "ALTER TABLE TIERS DROP TIER_TAX; COMMIT;" | isql-fb -q -b -user SYSDBA -password "$TALLOWMARK_TEST_PASSWORD" "$attach"
    start "$server_folder"
    xdotool type --delay 50 "$TALLOWMARK_TEST_PASSWORD"
    keys Tab space
    box=$("$root/scripts/find-window" '^Warning$' 120) || fail "no warning box"
    timeout 30 xdotool windowfocus --sync "$box" || fail "the warning box did not take the focus"
    keys Return
    finish
    # Not installed, so nothing of the schedule is there.
    [ "$(active_rows "$attach" "$TALLOWMARK_TEST_PASSWORD")" = " 0 0 0 " ] || fail "server: unexpected rows"
    log="$server_folder/Tables/$EDITION_errorLog"
    [ -f "$log" ] || fail "server: no error log"
    [ "$(grep -c '^-\{100\}' "$log")" = "$EDITION_rows_TIERS" ] || fail "server: the log does not hold every failed TIERS insert"
fi
echo "passed"
