#!/usr/bin/env bash
# Runs the adapter probe in DOSBox as one machine type and checks that the
# code it found follows the detection rules from the raw BIOS answers, and
# that it is the code that machine type must give.
#   adapter_probe.sh ADPROBE.EXE MACHINE EXPECTED_CODE
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
probe=$1 machine=$2 expected=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$probe" "$work/ADPROBE.EXE"
"$here/../../../tools/dosbox-run" --machine "$machine" --headless --timeout 60 "$work" \
    "ADPROBE.EXE > OUT.TXT" > "$work/dosbox.log" 2>&1
status=$?
if [[ $status == 77 ]]; then echo "dosbox is not installed: skipped"; exit 77; fi
if [[ ! -f "$work/OUT.TXT" ]]; then
    echo "DOSBox wrote no output (exit status $status):"; cat "$work/dosbox.log"; exit 1
fi
line=$(tr -d '\r' < "$work/OUT.TXT")
echo "$machine: $line"
declare -A got
for word in $line; do got[${word%%=*}]=${word#*=}; done
for key in code segment port crtc moves vga_al vga_bl ega_bl ega_bh ega_cl; do
    [[ -n ${got[$key]:-} ]] || { echo "probe output lacks $key"; exit 1; }
done

# The rules, in their probe order, from the raw answers.
mono=0; [[ $(( 16#${got[crtc]} & 0xFF )) == $(( 0xB4 )) ]] && mono=1
al=$(( 16#${got[vga_al]} )) bl=$(( 16#${got[vga_bl]} ))
ebl=$(( 16#${got[ega_bl]} )) ebh=$(( 16#${got[ega_bh]} )) ecl=$(( 16#${got[ega_cl]} ))
rule=0
if (( mono && got[moves] )); then rule=2; fi
if (( rule == 0 && al == 0x1A )); then
    if (( bl == 7 )); then rule=$(( mono ? 6 : 11 )); fi
    if (( bl == 8 )); then rule=$(( mono ? 6 : 7 )); fi
fi
if (( rule == 0 && ebl != 0x10 )); then
    if (( (ecl & 6) != 6 )); then rule=$(( ebh == 0 ? 5 : 4 ));
    elif (( ebh == 0 )); then rule=10; fi
fi
if (( rule == 0 && mono )); then rule=1; fi
if (( rule == 0 )); then
    if (( al == 0 )); then rule=3; elif (( bl == 0x0B )); then rule=8; else rule=9; fi
fi
segment=B800; (( mono )) && segment=B000
port=0; (( rule == 3 )) && port=3DA

fail=0
check() { if [[ $2 != "$3" ]]; then echo "$1: probe found $2, expected $3"; fail=1; fi; }
check "code by the rules" "${got[code]}" "$rule"
check "code of $machine" "${got[code]}" "$expected"
check "video segment" "${got[segment]}" "$segment"
check "retrace port" "${got[port]}" "$port"
exit $fail
