#!/usr/bin/env bash
# The picture tool: a picture asked for by name is saved as a PNG, and so is nothing else; a name
# it does not know is refused before anything is drawn.
set -euo pipefail
tool=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$tool" "$out" settings-waiting-light setup-done-dark >"$out/printed"
[[ $(ls "$out"/*.png | xargs -n1 basename | tr '\n' ' ') == "settings-waiting-light.png setup-done-dark.png " ]] ||
    { echo "saved: $(ls "$out")" >&2; exit 1; }
[[ $(head -c 8 "$out/setup-done-dark.png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]]
grep -qx "$out/settings-waiting-light.png" "$out/printed"

if "$tool" "$out" settings nonsense 2>"$out/err"; then
    echo "an unknown name was accepted" >&2; exit 1
fi
grep -q 'no picture or set called "nonsense"' "$out/err"
[[ $(ls "$out"/*.png | wc -l) -eq 2 ]]
# The sets a person names cover every picture the tool draws.
[[ $("$tool" --list menu session settings setup | wc -l) -eq $("$tool" --list | wc -l) ]]
echo "screenshots tool: ok"
