# Sourced by the tests that watch DOSBox's window on a virtual X display.
#   dosbox_window_require TOOL...    exits 77 (skipped) naming any missing
#   dosbox_window_open [OPTION...] DRIVE COMMAND...
#                                    starts Xvfb and DOSBox (tools/dosbox-run
#                                    with these arguments, from $work, where
#                                    DOSBox writes its captures) and sets
#                                    $window, focused
# It makes $work (removed at exit, with Xvfb and DOSBox stopped) and fail
# ("FAIL${fail_context}: ..."; exits 1).
dosbox_window_tools=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

dosbox_window_require() {
    local missing=() tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    if [[ ${#missing[@]} -gt 0 ]]; then
        echo "skipped: not installed: ${missing[*]} (./test installs them)"
        exit 77
    fi
}

work=$(mktemp -d)
xvfb_pid=
dosbox_pid=
window=
dosbox_window_cleanup() {
    [[ -n $dosbox_pid ]] && kill "$dosbox_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap dosbox_window_cleanup EXIT
fail() { echo "FAIL${fail_context:-}: $*"; exit 1; }

dosbox_window_open() {
    # -noreset: back-to-back DOSBox runs otherwise fail to open the display.
    exec 3> "$work/displayfd"
    Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 > "$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local _
    for _ in $(seq 50); do [[ -s $work/displayfd ]] && break; sleep 0.1; done
    [[ -s $work/displayfd ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/displayfd")"

    (cd "$work" && exec "$dosbox_window_tools/dosbox-run" "$@") > "$work/dosbox.log" 2>&1 &
    dosbox_pid=$!
    for _ in $(seq 100); do
        window=$(xdotool search --class dosbox 2>/dev/null | head -n1)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "no DOSBox window: $(cat "$work/dosbox.log")"
    xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
