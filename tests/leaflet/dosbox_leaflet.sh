#!/usr/bin/env bash
# Runs LEAFLET.EXE in DOSBox. First on a virtual X display, judged from
# shots of DOSBox's window read cell by cell (dosbox_screen.py): page 1,
# PgDn to page 2, the help screen, back to page 2, and the prompt after Esc.
# Then headless with keys from DOS standard input (which the reader reads):
# it ends cleanly, with return code 0, also as a help page.
#   dosbox_leaflet.sh LEAFLET.EXE ARTEFACT_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
artefacts=${2:-$(mktemp -d)}
source "$here/../../tools/dosbox-window.sh"
dosbox_window_require dosbox Xvfb xdotool import convert identify python3
mkdir -p "$artefacts"

mkdir "$work/drive"
cp "$exe" "$work/drive/LEAFLET.EXE"

dosbox_window_open "$work/drive" "LEAFLET"
shot() { import -window "$window" "$artefacts/$1.png"; }
# Shoots until the screen reads as expected (up to about 15 s, for slow machines).
expect() {
    local name=$1; shift
    for _ in $(seq 30); do
        shot "$name"
        python3 "$here/dosbox_screen.py" "$artefacts/$name.png" "$exe" "$@" > "$work/check.txt" && return 0
        sleep 0.5
    done
    cat "$work/check.txt"
    fail "the $name screen is not right (see $artefacts/$name.png)"
}
key() { xdotool key --delay 40 --window "$window" "$1"; }

expect page1 page 1
key Next
expect page2 page 2
key F1
expect help help
key Return
expect back page 2
key Escape
expect prompt prompt
kill "$dosbox_pid" 2>/dev/null
wait "$dosbox_pid" 2>/dev/null
dosbox_pid=

# PgDn, PgDn, F1, a key to close the help, PgUp, Esc; and for the help
# page, Down then a key without a command, which ends it.
printf '\0Q\0Q\0;x\0I\033' > "$work/drive/KEYS.TXT"
printf '\0Px' > "$work/drive/HELPKEYS.TXT"
"$here/../../tools/dosbox-run" --headless --timeout 60 "$work/drive" \
    "echo STARTED > OUT.TXT" \
    "LEAFLET.EXE < KEYS.TXT" \
    "if errorlevel 1 echo FAILED >> OUT.TXT" \
    "echo ENDED >> OUT.TXT" \
    "LEAFLET.EXE &H800 < HELPKEYS.TXT" \
    "if errorlevel 1 echo FAILED >> OUT.TXT" \
    "echo HELP PAGE ENDED >> OUT.TXT" > "$work/dosbox.log" 2>&1
status=$?
[[ -f "$work/drive/OUT.TXT" ]] || fail "DOSBox wrote no output (exit status $status): $(cat "$work/dosbox.log")"
out=$(tr -d '\r' < "$work/drive/OUT.TXT")
[[ "$out" == $'STARTED\nENDED\nHELP PAGE ENDED' ]] || fail "LEAFLET did not end cleanly: $out"
echo "pages, help and prompt read from the screen; ended cleanly; shots in $artefacts"
