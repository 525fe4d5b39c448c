#!/usr/bin/env bash
# The window at 125, 150 and 200 per cent under Wine: for each DPI the prefix's
# LogPixels is set and the scale test runs once; 96 is set again at the end.
#   window-scales.sh <tallowmark_tests.exe>
# Runs inside the Wine prefix and display of its caller.
set -euo pipefail
tests=$1
wine=/usr/lib/wine/wine64
set_dpi() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
}
trap 'set_dpi 96' EXIT
for dpi in 120 144 192; do
    set_dpi "$dpi"
    TALLOWMARK_TEST_DPI=$dpi "$wine" "$tests" --gtest_filter='WindowScale.*' --gtest_brief=1
done
