#!/usr/bin/env bash
# Runs LEAFLET.EXE in DOSBox and checks that it starts and ends cleanly.
# No keys can be typed into a headless DOSBox, but the reader takes its
# keys from DOS standard input: a file redirected there pages down twice,
# opens and closes the help screen, and ends with Esc.
#   dosbox_leaflet.sh LEAFLET.EXE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/LEAFLET.EXE"
# PgDn, PgDn, F1, a key to close the help, PgUp, Esc; and for the help
# page, Down then a key without a command, which ends it.
printf '\0Q\0Q\0;x\0I\033' > "$work/KEYS.TXT"
printf '\0Px' > "$work/HELPKEYS.TXT"
"$here/../../tools/dosbox-run" --headless --timeout 60 "$work" \
    "echo STARTED > OUT.TXT" \
    "LEAFLET.EXE < KEYS.TXT" \
    "if errorlevel 1 echo FAILED >> OUT.TXT" \
    "echo ENDED >> OUT.TXT" \
    "LEAFLET.EXE &H800 < HELPKEYS.TXT" \
    "if errorlevel 1 echo FAILED >> OUT.TXT" \
    "echo HELP PAGE ENDED >> OUT.TXT" > "$work/dosbox.log" 2>&1
status=$?
if [[ $status == 77 ]]; then echo "dosbox is not installed: skipped"; exit 77; fi
if [[ ! -f "$work/OUT.TXT" ]]; then
    echo "DOSBox wrote no output (exit status $status):"; cat "$work/dosbox.log"; exit 1
fi
out=$(tr -d '\r' < "$work/OUT.TXT")
echo "$out"
if [[ "$out" != $'STARTED\nENDED\nHELP PAGE ENDED' ]]; then
    echo "LEAFLET did not end cleanly (exit status $status):"; cat "$work/dosbox.log"; exit 1
fi
