#!/usr/bin/env bash
# Runs the runtime self-test in the test PC and in DOSBox and checks every
# line it prints against the expected lines (the last one, EXIT7, is the return code).
#   selftest.sh SELFTEST.EXE [TESTPC_RUNNER]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
expected="$here/../dos/selftest_expected.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/SELFTEST.EXE"
failed=0

if [[ $# -ge 2 ]]; then
    # The test PC: stdout is captured by its DOS; the return code comes back as the runner's.
    (cd "$work" && "$2" --stdout SELFTEST.EXE alpha beta > testpc.screen 2> testpc.log)
    status=$?
    sed -n '/^--- stdout ---$/,$p' "$work/testpc.screen" | tail -n +2 | tr -d '\r' > "$work/testpc.out"
    [[ $status == 7 ]] && echo "EXIT7" >> "$work/testpc.out"
    echo "test PC:"; cat "$work/testpc.out"
    if ! diff -u "$expected" "$work/testpc.out"; then
        echo "unexpected self-test output in the test PC:"; cat "$work/testpc.log"; failed=1
    fi
fi

"$here/../../tools/dosbox-run" --headless --timeout 60 "$work" \
    "SELFTEST.EXE alpha beta > OUT.TXT" \
    "if errorlevel 7 echo EXIT7 >> OUT.TXT" > "$work/dosbox.log" 2>&1
status=$?
if [[ $status == 77 ]]; then
    echo "dosbox is not installed: DOSBox part skipped"
    [[ $# -ge 2 ]] && exit $failed
    exit 77
fi
if [[ ! -f "$work/OUT.TXT" ]]; then
    echo "DOSBox wrote no output (exit status $status):"; cat "$work/dosbox.log"; exit 1
fi
tr -d '\r' < "$work/OUT.TXT" > "$work/out"
echo "DOSBox:"; cat "$work/out"
if ! diff -u "$expected" "$work/out"; then echo "unexpected self-test output in DOSBox"; exit 1; fi
exit $failed
