#!/usr/bin/env bash
# The font check fails on a character the cut font lacks and names it with where it is used,
# in a data file and in a source's string literal, but not in a comment.
#   tests/web/font-cut-test.sh FONT   (a font cut by web/font_cut.py)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
font="$1"
probe="$(mktemp -d)"
trap 'rm -rf "$probe"' EXIT
failed=0
expect() { # what, then a command that must hold
    local what="$1"; shift
    if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failed=1; fi
}

mkdir -p "$probe/assets" "$probe/ui"
printf '{"levels": [{"title": "Forest"}]}\n' >"$probe/assets/levels.json"
printf 'const char* a = "Level \\u25B6"; // \xe4\xb8\xad in a comment\n' >"$probe/ui/Label.cpp"
expect "characters the cut font has pass the check" \
    /usr/bin/python3 "$root/web/font_cut.py" check "$probe" "$font"

printf '{"levels": [{"title": "Caf\\u00e9"}]}\n' >"$probe/assets/levels.json"
printf '/* \xe4\xb8\xad */ const char* a = "Star \\u2605";\nconst char* b = R"(\xe2\x98\x83)";\n' >"$probe/ui/Label.cpp"
if /usr/bin/python3 "$root/web/font_cut.py" check "$probe" "$font" 2>"$probe/errors"; then status=0; else status=$?; fi
expect "a missing character fails the check" test "$status" -eq 1
expect "one in a data file is named with its file" grep -q "'é' (U+00E9), used in assets/levels.json" "$probe/errors"
expect "one in a string is named with its line" grep -q "(U+2605), used in ui/Label.cpp:1" "$probe/errors"
expect "one in a raw string is named with its line" grep -q "(U+2603), used in ui/Label.cpp:2" "$probe/errors"
expect "a comment's characters are not asked for" bash -c "! grep -q U+4E2D '$probe/errors'"
[ "$failed" -eq 0 ] || { cat "$probe/errors"; exit 1; }
