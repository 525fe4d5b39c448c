#!/usr/bin/env bash
# The 64-bit program's window under Wine as docs/ shows it: in a program folder
# in server mode (so the password box and its label show), at 100 and 150 per
# cent (96 and 144 DPI), each taken with ImageMagick's import; and the box a
# click with no password opens, at both.
#   window-pictures.sh take  <program.exe> <docs folder>   writes the pictures there
#   window-pictures.sh check <program.exe> <docs folder>   fails where one differs
# A letter Wine's fonts lose, or a part of one cut, changes the picture. Runs
# inside the Wine prefix and display of its caller, with $WINE (64-bit Wine
# unless it names the 32-bit one, to take the 32-bit program's pictures by
# hand); 96 DPI is set again at the end.
set -euo pipefail
mode=$1
program=$2
docs=$3
here=$(cd "$(dirname "$0")" && pwd)
wine=${WINE:-/usr/lib/wine/wine64}
. "$(dirname "$program")/generated/edition.env"
work=$(mktemp -d /tmp/tallowmark-pictures.XXXXXX)
running=
cleanup() {
    [ -z "$running" ] || kill "$running" 2>/dev/null || true
    desktop LogPixels REG_DWORD 96
    rm -rf "$work"
}
trap cleanup EXIT
desktop() {
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1
}
folder=$work/Tarlow
mkdir -p "$folder/Reports/SQL" "$folder/Tables"
cp "$program" "$folder/"
printf '[Connection]\r\nServerName=localhost\r\nDatabase=C:\\Tarlow\\Tarlow.fdb\r\n' >"$folder/Firebird.ini"

# take <dpi> <picture> <picture to match, or -> <box picture>: with a picture
# to match, takes it again for a second and a half until it matches, as the
# caret in the password box blinks (the pictures show it in either state); the
# last one stays. Then the box.
take() {
    desktop LogPixels REG_DWORD "$1"
    (cd "$folder" && exec "$wine" "$(basename "$program")") &
    running=$!
    local wid tries=1
    wid=$("$here/../scripts/find-window" "^$EDITION_windowTitle\$" 60)
    sleep 2 # drawn whole
    [ "$3" = - ] || tries=7
    while import -window "$wid" "$2" && ((--tries > 0)) && ! compare -metric AE "$3" "$2" null: >/dev/null 2>&1; do
        sleep 0.25
    done
    # The button, from the password box, with no password: the error box.
    xdotool windowfocus --sync "$wid" key Tab space
    local box
    box=$("$here/../scripts/find-window" "^Tallowmark\$" 30)
    sleep 1 # drawn whole
    import -window "$box" "$4"
    kill "$running"
    wait "$running" 2>/dev/null || true
    running=
}

status=0
for scale in "96 main-window-windows.png password-box-windows.png" "144 main-window-windows-150.png password-box-windows-150.png"; do
    read -r dpi name box <<<"$scale"
    if [ "$mode" = take ]; then
        take "$dpi" "$docs/$name" - "$docs/$box"
        echo "wrote $docs/$name and $docs/$box"
        continue
    fi
    take "$dpi" "$work/$name" "$docs/$name" "$work/$box"
    for picture in "$name" "$box"; do
        differing=$(compare -metric AE "$docs/$picture" "$work/$picture" null: 2>&1) || true
        if [ "$differing" != 0 ]; then
            kept=${TMPDIR:-/tmp}/tallowmark-$picture
            cp "$work/$picture" "$kept"
            echo "window-pictures: at $dpi DPI docs/$picture differs in $differing pixels (taken: $kept)" >&2
            status=1
        fi
    done
done
exit "$status"
