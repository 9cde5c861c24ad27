#!/usr/bin/env bash
# GLANCE's start-up on real DOS (DOSBox, headless): with standard output
# redirected only the two empty lines reach the file; a second start with
# the same hot key (and a longer command line) is refused with return code
# 1; another hot key installs a second copy.
#   dosbox_install.sh GLANCE.EXE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$1" "$work/GLANCE.EXE"
"$here/../../tools/dosbox-run" --headless --timeout 60 "$work" \
    "GLANCE > FIRST.TXT" \
    "if errorlevel 1 echo REFUSED >> FIRST.TXT" \
    "GLANCE /x and a longer tail > SAME.TXT" \
    "if errorlevel 1 echo REFUSED >> SAME.TXT" \
    "GLANCE 1 > OTHER.TXT" \
    "if errorlevel 1 echo REFUSED >> OTHER.TXT" > "$work/dosbox.log" 2>&1
status=$?
if [[ $status == 77 ]]; then echo "dosbox is not installed: skipped"; exit 77; fi
for f in FIRST SAME OTHER; do
    [[ -f $work/$f.TXT ]] || { echo "FAIL: no $f.TXT (DOSBox exit $status)"; cat "$work/dosbox.log"; exit 1; }
done
fail=0
[[ $(od -An -c "$work/FIRST.TXT" | tr -d ' \n') == '\r\n\r\n' ]] \
    || { echo "FAIL: FIRST.TXT holds more than two empty lines:"; cat -A "$work/FIRST.TXT"; fail=1; }
grep -q "already resident" "$work/SAME.TXT" && grep -q REFUSED "$work/SAME.TXT" \
    || { echo "FAIL: the second start was not refused:"; cat -A "$work/SAME.TXT"; fail=1; }
grep -q REFUSED "$work/OTHER.TXT" && { echo "FAIL: another hot key was refused:"; cat -A "$work/OTHER.TXT"; fail=1; }
[[ $fail == 0 ]] && echo "redirected start, refusal and second copy as expected"
exit $fail
