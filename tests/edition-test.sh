#!/usr/bin/env bash
# An edition whose definition or rows do not fit stops the build, naming the
# file and the line: each case spoils one line of the made-up edition.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/tallowmark-edition.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

# spoil <file> <line> <sed expression> <what the message must say>
spoil() {
    local file=$1 line=$2 expression=$3 says=$4 edition=$work/edition message
    rm -rf "$edition"
    cp -r "$root/tests/made-up-edition" "$edition"
    sed -i "${line}${expression}" "$edition/$file"
    if message=$(python3 "$root/cmake/edition.py" "$edition" "$work/out" 2>&1); then
        echo "FAILED: $file:$line spoilt by '$expression' went through" >&2
        failures=$((failures + 1))
    elif [[ "$message" != "$edition/$file:$line: "*"$says"* ]]; then
        echo "FAILED: $file:$line spoilt by '$expression' said: $message" >&2
        failures=$((failures + 1))
    fi
}

# The made-up edition itself fits.
python3 "$root/cmake/edition.py" "$root/tests/made-up-edition" "$work/out"

spoil ITEMS.rows 4 "s/, 'F'\$//" "19 values where ITEMS has 20 columns"
spoil ITEMS.rows 6 "s/, 50.1, 0, 0,/, 50.125, 0, 0,/" "ITEM_AMOUNT 50.125 has 3 decimals; it takes at most 2"
spoil ITEMS.rows 8 "s/0.21078/0.210781/" "TAX_RATE 0.210781 has 6 decimals; it takes at most 5"
spoil ITEMS.rows 5 "s/Manufacturer''s/Manufacturer's/" "double an apostrophe inside a text ('')"
spoil ITEMS.rows 7 "s/^'600'/'555'/" "the code '555' is on line 6 already"
spoil ITEMS.rows 7 "s/, 'T'\$/, 'Y'/" "TEST_ITEM must be 'T' or 'F', not 'Y'"
spoil ITEMS.rows 4 "s/, Null,/, ,/" "TAX_RATE must be a decimal number"
spoil TIERS.rows 2 "s/, TIER_TAX//" "the first line names the columns: TIER, DESCRIPTION, TIER_AMOUNT, TIER_TAX"
spoil TIERS.rows 3 "s/'C1'/'Category 1 of them all'/" "TIER must be 1 to 15 printable ASCII characters"
spoil HSP_FEES.rows 3 "s/'BTE Dispensing Fee'/'BTE Dispensing Fee/" "a quoted text is not closed"
spoil edition.txt 5 "s/2031-07-01/2030-07-01/" "the schedule date is not in the year 2031"
spoil edition.txt 5 "s/2031-07-01/2031-02-30/" "2031-02-30 is not a day of the calendar"
spoil edition.txt 9 "s/HSPFEE31.sql/SQL\\\\HSPFEE31.sql/" "\"script copy\" must be a file name without a folder"
spoil edition.txt 11 "s/= Quenby/= \"Quenby\"/" "\"company\" must be a text without quotes or backslashes"
spoil edition.txt 14 "s/tests;/tests *\\/ DROP TABLE ITEMS; \\/*/" "\"*/\" would end the script's comment early"
spoil edition.txt 15 "s/^note/notes/" "expected one of"
spoil edition.txt 7 "s/Tallowmark31/TallowmarkOfTheYear31/" "\"program\" must be at most 17 characters"

[ "$failures" = 0 ] || exit 1
echo "passed"
