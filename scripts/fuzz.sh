#!/usr/bin/env bash
# Fuzzes the readers of outside files with libFuzzer (clang from the Debian archive), under
# AddressSanitizer and UndefinedBehaviorSanitizer:
#   save       the save file reader (tests/fuzz/SaveReaderFuzz.cpp): no crash, printable messages, and
#              every file it accepts writes back to the same values
#   recording  the --replay reader (tests/fuzz/RecordingReaderFuzz.cpp): no crash, one-line messages
#              naming the file, and every recording it accepts writes back to the same recording
#   course     the course file reader (tests/fuzz/CourseReaderFuzz.cpp), seeded with the twelve courses:
#              no crash or escaping exception, printable one-line messages naming the file, and every
#              course it accepts within its limits and the rules of a course
#
#   scripts/fuzz.sh                  bounded run for ./test.sh: FUZZ_RUNS inputs per target (default
#                                    200000) from the seed corpus in tests/fuzz/corpus/TARGET
#   scripts/fuzz.sh --long [SECS]    a longer run of each target (default 600 s) on all cores but one;
#                                    what it finds is kept in build/fuzz/corpus-TARGET for the next run
#
# A failure leaves its input in build/fuzz/ (crash-*, oom-*, timeout-*); run the target on that file
# alone to see it again: build/fuzz/save_fuzz build/fuzz/crash-...
set -euo pipefail
self=$(readlink -f "$0")
cd "$(dirname "$0")/.."

out=build/fuzz
mkdir -p "$out"
cxx=${FUZZ_CXX:-clang++}
if ! command -v "$cxx" >/dev/null; then
    echo "fuzz: $cxx not found (scripts/install-deps.sh installs clang)" >&2
    exit 1
fi

flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.)

# stale OBJECT: true when OBJECT is missing or anything its compiler-written dependency list names (the
# source and every header it reached) is newer or gone; the list is written beside it by -MMD.
stale() {
    local object=$1 deps=${1%.o}.d
    [ -f "$object" ] && [ -f "$deps" ] || return 0
    local file
    for file in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$deps"); do
        [ -e "$file" ] && [ ! "$file" -nt "$object" ] || return 0
    done
    [ "$self" -nt "$object" ] # new flags or sources in this script
}

# build NAME SOURCES...: each source compiled again when it or a header it includes changed, then linked
# when an object is newer than the target.
build() {
    local name=$1
    shift
    local target=$out/${name}_fuzz objects=() relink=no
    mkdir -p "$out/obj-$name"
    for s in "$@"; do
        local object=$out/obj-$name/$(basename "${s%.cpp}").o
        objects+=("$object")
        if stale "$object"; then
            "$cxx" "${flags[@]}" -MMD -MF "${object%.o}.d" -c "$s" -o "$object"
            relink=yes
        fi
    done
    if [ "$relink" = yes ] || [ ! -x "$target" ]; then
        "$cxx" "${flags[@]}" "${objects[@]}" -o "$target"
    fi
}
build save tests/fuzz/SaveReaderFuzz.cpp game/shell/DataSerializer.cpp
build recording tests/fuzz/RecordingReaderFuzz.cpp app/InputRecord.cpp engine/core/Input.cpp
build course tests/fuzz/CourseReaderFuzz.cpp game/content/CourseFile.cpp

# Inputs up to 4 KiB; the course files run to 3 KiB, so their fuzzing reaches twice that.
max_len() {
    [ "$1" = course ] && echo 8192 || echo 4096
}

cd "$out"
if [ "${1:-}" = "--long" ]; then
    seconds=${2:-600}
    jobs=$(($(nproc) > 1 ? $(nproc) - 1 : 1))
    for name in save recording course; do
        mkdir -p "corpus-$name"
        "./${name}_fuzz" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -max_len="$(max_len "$name")" \
            "corpus-$name" "../../tests/fuzz/corpus/$name"
    done
    exit 0
fi

runs=${FUZZ_RUNS:-200000}
for name in save recording course; do
    # A fresh folder for what this run finds: the seed corpus in the repository is only read.
    rm -rf "run-$name" && mkdir "run-$name"
    log="run-$name.log"
    if ! "./${name}_fuzz" -runs="$runs" -seed=1 -max_len="$(max_len "$name")" -print_final_stats=1 \
        "run-$name" "../../tests/fuzz/corpus/$name" >"$log" 2>&1; then
        tail -40 "$log" >&2
        echo "fuzz: the $name reader FAILED; the input is in $out (crash-*, oom-*, timeout-*)" >&2
        exit 1
    fi
    done_line=$(grep -E '^Done [0-9]+ runs' "$log" || true)
    coverage=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 || true)
    echo "fuzz: $name reader: ${done_line:-no summary} (${coverage:-cov: ?}, $(ls "run-$name" | wc -l) new inputs): no failure"
done
