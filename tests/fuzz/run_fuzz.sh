#!/usr/bin/env bash
# Builds the imaging kit's fuzzer with clang and libFuzzer in a build
# directory of its own, makes a corpus of the seed folders' PCX files (each
# with the option bytes for the rules' own type and two work areas) and
# fuzzes. Exits 77 (skipped) without clang or libFuzzer.
#   run_fuzz.sh SOURCE_DIR BUILD_DIR WORK_DIR SEED_DIR... -- LIBFUZZER_OPTIONS...
# WORK_DIR gets corpus/ (kept between runs) and crashes/; a crash input is
# printed in hexadecimal, ready for tests/fuzz/regressions/NAME.hex.
set -euo pipefail
source_dir=$1 build_dir=$2 work_dir=$3
shift 3
seeds=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do seeds+=("$1"); shift; done
[ $# -gt 0 ] && shift

cxx=$(command -v clang++-14 || command -v clang++ || true)
cc=$(command -v clang-14 || command -v clang || true)
if [ -z "$cxx" ] || [ -z "$cc" ]; then
    echo "run_fuzz: no clang (./test installs clang-14 and libfuzzer-14-dev)"
    exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' > "$probe/p.cpp"
if ! "$cxx" -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2> "$probe/err"; then
    echo "run_fuzz: clang cannot link a libFuzzer target:"; cat "$probe/err"
    exit 77
fi

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    CC=$cc CXX=$cxx cmake -S "$source_dir" -B "$build_dir" -G Ninja -DGLANCE_FUZZ=ON \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build_dir.configure.log" 2>&1 ||
        { cat "$build_dir.configure.log"; exit 1; }
fi
cmake --build "$build_dir" --target kit_fuzzer

mkdir -p "$work_dir/corpus" "$work_dir/crashes"
for folder in "${seeds[@]}"; do
    for file in "$folder"/*.PCX "$folder"/*.pcx; do
        [ -f "$file" ] || continue
        name=$(basename "$file")
        # 16h: the type the rules choose; work area 16,000 (00h) and 2,048 (01h).
        for options in '\x16\x00' '\x16\x01'; do
            target="$work_dir/corpus/seed-$(printf '%s' "$options" | tr -d '\\x')-$name"
            [ -f "$target" ] || { printf "$options"; cat "$file"; } > "$target"
        done
    done
done

fuzzer="$build_dir/tests/fuzz/kit_fuzzer"
status=0
(cd "$work_dir/crashes" && "$fuzzer" -artifact_prefix="$work_dir/crashes/" "$@" "$work_dir/corpus") || status=$?
for crash in "$work_dir"/crashes/crash-* "$work_dir"/crashes/timeout-* "$work_dir"/crashes/oom-*; do
    [ -f "$crash" ] || continue
    echo "run_fuzz: $(basename "$crash"), as a regression case:"
    od -An -v -tx1 "$crash" | tr -s ' \n' ' ' | fold -w 96
    echo
done
exit $status
