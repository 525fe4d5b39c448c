#!/usr/bin/env bash
# The package step reads every string Explorer shows back from the exe and
# stops when one is missing: the program passes, and a copy of it with any
# one of those names spoilt (its value then under another name) is refused,
# naming the string.
#   version-strings-test.sh <program.exe>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=$1
work=$(mktemp -d /tmp/tallowmark-version-strings.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0

"$root/scripts/windows/version-strings" "$program" >/dev/null

for name in FileDescription FileVersion ProductName ProductVersion LegalCopyright CompanyName OriginalFilename InternalName; do
    # The last letter of the name, in the resource's UTF-16, becomes a "Q".
    python3 - "$program" "$work/spoilt.exe" "$name" <<'PY'
import sys
source, target, name = sys.argv[1:]
data = open(source, "rb").read()
key = (name + "\0").encode("utf-16-le")
assert data.count(key) == 1, f"{name} is not in the resource once"
open(target, "wb").write(data.replace(key, (name[:-1] + "Q\0").encode("utf-16-le")))
PY
    if message=$("$root/scripts/windows/version-strings" "$work/spoilt.exe" 2>&1 >/dev/null); then
        echo "FAILED: without $name the program went through" >&2
        failures=$((failures + 1))
    elif [[ "$message" != *"no $name in the version resource" ]]; then
        echo "FAILED: without $name: $message" >&2
        failures=$((failures + 1))
    fi
done

[ "$failures" = 0 ] || exit 1
echo "passed"
