#!/usr/bin/env bash
# Runs the runtime self-test in DOSBox and checks every line it prints.
#   selftest.sh SELFTEST.EXE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/SELFTEST.EXE"
"$here/../../tools/dosbox-run" --headless --timeout 60 "$work" \
    "SELFTEST.EXE alpha beta > OUT.TXT" \
    "if errorlevel 7 echo EXIT7 >> OUT.TXT" > "$work/dosbox.log" 2>&1
status=$?
if [[ $status == 77 ]]; then echo "dosbox is not installed: skipped"; exit 77; fi
if [[ ! -f "$work/OUT.TXT" ]]; then
    echo "DOSBox wrote no output (exit status $status):"; cat "$work/dosbox.log"; exit 1
fi
tr -d '\r' < "$work/OUT.TXT" > "$work/out"
cat "$work/out"
# The test PC's run of the same program checks the same lines.
if ! diff -u "$here/../dos/selftest_expected.txt" "$work/out"; then echo "unexpected self-test output"; exit 1; fi
