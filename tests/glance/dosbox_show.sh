#!/usr/bin/env bash
# GLANCE shows pictures in DOSBox on a virtual X display: resident at the
# prompt, the hot key, the picture picked in the list and Enter; DOSBox's own
# capture (Ctrl-F5) of the shown picture is compared with the picture as its
# encoder's own decoder reads it (NAME.PPM beside NAME.PCX, else netpbm's
# pcxtoppm), and after a key the prompt must be back as it was.
#   dosbox_show.sh MACHINE GLANCE.EXE ARTEFACT_DIR PICTURE:HOW...
# HOW as compare_capture.py takes it: exact (a DAC mode), rgb565 (a DAC
# mode that DOSBox captures in 16-bit colour), ega64 (the EGA's
# 64 colours), renamed (CGA, Hercules: the display's own colours, one for
# each of the file's).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
machine=$1
exe=$2
artefacts=$3
shift 3
source "$here/../../tools/dosbox-window.sh"
dosbox_window_require dosbox Xvfb xdotool import convert compare pcxtoppm python3
fail_context=" ($machine)"
mkdir -p "$artefacts"

mkdir "$work/drive"
cp "$exe" "$work/drive/GLANCE.EXE"
pictures=()
hows=()
for arg in "$@"; do
    IFS=: read -r picture how <<< "$arg"
    [[ -f $picture ]] || fail "no picture $picture"
    n=$(( ${#pictures[@]} + 1 ))
    cp "$picture" "$work/drive/P$n.PCX"
    pictures+=("$picture")
    hows+=("$how")
done

# DOSBox writes its captures to capture/ below $work, where it starts.
dosbox_window_open --machine "$machine" "$work/drive" "GLANCE"

# Pictures of the window, only to tell when the screen has changed and settled.
shot() { import -window "$window" "$work/$1.png"; }
differing() { local d=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1); echo "${d%% *}"; }
settle() {
    shot "$1"
    for _ in $(seq 30); do
        sleep 0.5
        cp "$work/$1.png" "$work/previous.png"
        shot "$1"
        [[ $(differing previous "$1") -le 64 ]] && return 0
    done
}
# Waits until the window differs from shot $2 (up to 10 s), then settles.
changed_from() {
    for _ in $(seq 20); do
        sleep 0.5
        shot "$1"
        [[ $(differing "$2" "$1") -gt 64 ]] && break
    done
    settle "$1"
    [[ $(differing "$2" "$1") -gt 64 ]]
}
key() { xdotool key --delay 60 --window "$window" "$@"; }

settle prompt
captured=0
for i in "${!pictures[@]}"; do
    n=$((i + 1))
    name=$(basename "${pictures[$i]}" .PCX)
    key alt+v
    changed_from picker prompt || fail "no picker after the hot key"
    for _ in $(seq "$n"); do key Down; done   # GLANCE.EXE comes first
    key Return
    changed_from shown picker || fail "$name: the screen did not change after Enter"
    key ctrl+F5
    capture=
    for _ in $(seq 20); do
        sleep 0.25
        capture=$(ls "$work"/capture/*.png 2>/dev/null | sed -n "$((captured + 1))p")
        [[ -n $capture ]] && break
    done
    # Written whole once its size holds still.
    while [[ -n $capture && $(stat -c %s "$capture") != "$(sleep 0.25; stat -c %s "$capture")" ]]; do :; done
    [[ -n $capture ]] || fail "$name: DOSBox wrote no capture"
    captured=$((captured + 1))
    cp "$capture" "$artefacts/$machine-$name.png"

    # The encoder's own decode beside the picture, else netpbm's.
    if [[ -f ${pictures[$i]%.PCX}.PPM ]]; then
        cp "${pictures[$i]%.PCX}.PPM" "$work/reference.ppm"
    else
        pcxtoppm "${pictures[$i]}" > "$work/reference.ppm" 2>/dev/null || fail "$name: pcxtoppm cannot read it"
    fi
    convert "$capture" -depth 8 "ppm:$work/capture.ppm"
    bad=$(python3 "$here/compare_capture.py" "$work/reference.ppm" "$work/capture.ppm" "${hows[$i]}")
    [[ $bad == 0 ]] || fail "$name: $bad pixels differ from the reference (see $artefacts/$machine-$name.png)"

    key space
    for _ in $(seq 20); do
        sleep 0.5
        shot restored
        [[ $(differing prompt restored) -le 64 ]] && break
    done
    [[ $(differing prompt restored) -le 64 ]] \
        || { cp "$work/restored.png" "$artefacts/$machine-$name-after.png"; fail "$name: the prompt is not back after a key"; }
    echo "$machine: $name shown as the reference shows it; the prompt came back"
done
