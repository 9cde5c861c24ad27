#!/usr/bin/env bash
# Two release builds of one commit are byte-identical: configures a second
# build tree, builds its release target in another time zone, with another
# umask and at least 2 s (one DOS time step) later, and compares.
#   reproducible.sh CMAKE GENERATOR SOURCE_DIR BUILD_TYPE RELEASE_DIR WORK_DIR
set -uo pipefail
cmake=$1 generator=$2 source=$3 build_type=$4 first=$5 work=$6
for f in GLANCE.ZIP GLANCE.IMG; do
    [[ -f $first/$f ]] || { echo "FAIL: no $first/$f"; exit 1; }
done
made=$(stat -c %Y "$first/GLANCE.ZIP")
while (( $(date +%s) < made + 3 )); do sleep 0.5; done
rm -rf "$work"
(
    umask 077
    export TZ=Asia/Tokyo
    "$cmake" -S "$source" -B "$work" -G "$generator" -DCMAKE_BUILD_TYPE="$build_type" >"$work.log" 2>&1 &&
    "$cmake" --build "$work" --target release >>"$work.log" 2>&1
) || { echo "FAIL: the second build failed:"; tail -n 30 "$work.log"; exit 1; }
fail=0
for f in GLANCE.ZIP GLANCE.IMG; do
    if cmp "$first/$f" "$work/release/$f"; then
        echo "$f: identical ($(stat -c %s "$first/$f") bytes)"
    else
        echo "FAIL: $f differs between $first and $work/release"
        fail=1
    fi
done
[[ $fail == 0 ]] && rm -rf "$work" "$work.log"
exit $fail
