#!/usr/bin/env bash
# Fuzzes the save file reader with libFuzzer (clang from the Debian archive), under AddressSanitizer and
# UndefinedBehaviorSanitizer. The target also checks that every file it accepts writes back to the
# same values (tests/fuzz/SaveReaderFuzz.cpp).
#
#   scripts/fuzz.sh                 bounded run for ./test.sh: FUZZ_RUNS inputs (default 200000)
#                                   starting from the seed corpus in tests/fuzz/corpus/save
#   scripts/fuzz.sh --long [SECS]   a longer run (default 600 s) on all cores but one; the inputs it
#                                   finds are kept in build/fuzz/corpus and used by the next run
#
# A crash leaves its input in build/fuzz/ as crash-*; run the target on that file alone to see it again.
set -euo pipefail
cd "$(dirname "$0")/.."

out=build/fuzz
target=$out/save_reader_fuzz
sources=(tests/fuzz/SaveReaderFuzz.cpp game/shell/DataSerializer.cpp)
mkdir -p "$out/corpus"

cxx=${FUZZ_CXX:-clang++}
if ! command -v "$cxx" >/dev/null; then
    echo "fuzz: $cxx not found (scripts/install-deps.sh installs clang)" >&2
    exit 1
fi
# Rebuilt only when a source or a header it reads is newer than the target.
if [ ! -x "$target" ] || [ -n "$(find "${sources[@]}" game/shell/DataSerializer.h game/shell/Data.h \
    -newer "$target" 2>/dev/null)" ]; then
    "$cxx" -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
        -I. "${sources[@]}" -o "$target"
fi

cd "$out"
if [ "${1:-}" = "--long" ]; then
    seconds=${2:-600}
    jobs=$(($(nproc) > 1 ? $(nproc) - 1 : 1))
    exec ./save_reader_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len=4096 \
        corpus ../../tests/fuzz/corpus/save
fi

runs=${FUZZ_RUNS:-200000}
# A fresh folder for what this run finds: the seed corpus in the repository is only read.
rm -rf run-corpus && mkdir run-corpus
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! ./save_reader_fuzz -runs="$runs" -seed=1 -max_len=4096 -print_final_stats=1 \
    run-corpus ../../tests/fuzz/corpus/save >"$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz: the save reader FAILED; the input is in $out (crash-*)" >&2
    exit 1
fi
done_line=$(grep -E '^Done [0-9]+ runs' "$log" || true)
coverage=$(grep -oE 'cov: [0-9]+' "$log" | tail -1)
echo "fuzz: save reader: ${done_line:-no summary} (${coverage:-cov: ?}, corpus $(ls run-corpus | wc -l) inputs): no crash, every accepted file writes back the same"
