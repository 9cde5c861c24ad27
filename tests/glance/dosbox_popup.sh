#!/usr/bin/env bash
# GLANCE in DOSBox on a virtual X display: resident at the prompt, Alt-V
# opens the picker over the prompt with the drive's files, Esc gives the
# prompt back. Judged from screenshots of DOSBox's window.
#   dosbox_popup.sh GLANCE.EXE ARTEFACT_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
artefacts=$2
source "$here/../../tools/dosbox-window.sh"
dosbox_window_require dosbox Xvfb xdotool import convert
mkdir -p "$artefacts"

mkdir "$work/drive"
cp "$exe" "$work/drive/GLANCE.EXE"
printf 'x' > "$work/drive/BETA.TXT"
printf 'x' > "$work/drive/ALPHA.PCX"
files=3   # with GLANCE.EXE

dosbox_window_open "$work/drive" "GLANCE"
shot() { import -window "$window" "$artefacts/$1.png"; }
# Waits (up to about 15 s, for slow machines) until two shots in a row agree.
settle() {
    shot "$1"
    for _ in $(seq 30); do
        sleep 0.5
        cp "$artefacts/$1.png" "$work/previous.png"
        shot "$1"
        local d=$(compare -metric AE "$work/previous.png" "$artefacts/$1.png" null: 2>&1)
        [[ ${d%% *} -le 64 ]] && return 0
    done
    return 0
}
# Counts the pixels of one colour (r,g,b) in a shot.
count_colour() {
    convert "$artefacts/$1.png" -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format '%[fx:round(mean*w*h)]' info:
}
# The colour of the text cell (row, column), both from 1, sampled inside it.
cell_colour() {
    local x=$(( ($3 - 1) * 8 + 1 )) y=$(( ($2 - 1) * 16 + 1 ))
    convert "$artefacts/$1.png" -format "%[pixel:p{$x,$y}]" info:
}

settle prompt   # the autoexec lines and GLANCE have run
cyan="0,170,170"
[[ $(count_colour prompt "$cyan") == 0 ]] || fail "cyan before the hot key"

xdotool key --delay 40 --window "$window" alt+v
for _ in $(seq 20); do
    sleep 0.5
    shot picker
    [[ $(count_colour picker "$cyan") -gt 1000 ]] && break
done
settle picker
[[ $(count_colour picker "$cyan") -gt 1000 ]] || fail "no picker frame after Alt-V (see picker.png)"
# The frame runs from row 2 to row files + 3; the list fills rows 3 to files + 2.
for row in $(seq 3 $((files + 2))); do
    colour=$(cell_colour picker "$row" 63)
    [[ $colour == "srgb(170,170,170)" || $colour == "srgb(0,0,170)" ]] \
        || fail "row $row of the list is $colour, not a list line (see picker.png)"
done
[[ $(cell_colour picker $((files + 3)) 63) == "srgb(0,170,170)" ]] || fail "frame bottom not at row $((files + 3))"
[[ $(cell_colour picker $((files + 4)) 63) == "srgb(0,0,0)" ]] || fail "something below the frame"

xdotool key --delay 40 --window "$window" Escape
for _ in $(seq 20); do
    sleep 0.5
    shot restored
    [[ $(count_colour restored "$cyan") == 0 ]] && break
done
settle restored
[[ $(count_colour restored "$cyan") == 0 ]] || fail "the picker is still on the screen after Esc (see restored.png)"
# Cell for cell the same prompt; only the blinking cursor may differ.
differing=$(compare -metric AE "$artefacts/prompt.png" "$artefacts/restored.png" null: 2>&1)
[[ ${differing%% *} -le 64 ]] || fail "the screen after Esc differs from the prompt in $differing pixels"
echo "picker shown and screen restored; shots in $artefacts"
