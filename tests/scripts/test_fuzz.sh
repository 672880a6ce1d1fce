#!/usr/bin/env bash
# Fuzzes the map reader, the save reader, the key/value line parser and the reader of the
# standard notation: builds each libFuzzer target with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer from the maps sources (which need no SDL), runs it for a bounded
# time from the seed corpus and fails on any crash.
# Arguments: the build directory and the source directory. FUZZ_SECONDS sets the time per
# target (default 30), FUZZ_CXX the compiler (default clang++-14).
set -euo pipefail
build="$(cd "$1" && pwd)"
src="$(cd "$2" && pwd)"
seconds="${FUZZ_SECONDS:-30}"
cxx="${FUZZ_CXX:-clang++-14}"
out="$build/fuzz"
mkdir -p "$out"

common=(-std=c++20 -g -O1 -fno-omit-frame-pointer -Wall -Wextra -Werror -I "$src")
sanitizers=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)

# The game code is instrumented for coverage; only the targets get libFuzzer's main.
objects=()
# The maps sources translate their messages through the language module (no SDL either).
for source in "$src"/maps/*.cpp "$src/app/language.cpp" "$src/ui/plural.cpp"; do
    object="$out/$(basename "$source" .cpp).o"
    "$cxx" "${common[@]}" "${sanitizers[@]}" -fsanitize=fuzzer-no-link -c "$source" -o "$object"
    objects+=("$object")
done

status=0
for target in map_reader save_reader key_value classic_reader; do
    binary="$out/fuzz_$target"
    "$cxx" "${common[@]}" "${sanitizers[@]}" -fsanitize=fuzzer \
        "$src/tests/fuzz/fuzz_$target.cpp" "${objects[@]}" -o "$binary"
    # New inputs go to a corpus in the build directory; the seeds in the sources stay as they are.
    corpus="$out/corpus_$target"
    mkdir -p "$corpus"
    log="$out/fuzz_$target.log"
    if ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$binary" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$out/crash_${target}_" "$corpus" "$src/tests/fuzz/corpus/$target" \
        >"$log" 2>&1; then
        runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
        echo "fuzz_$target: ${runs:-?} executions in ${seconds} s, no crash"
    else
        echo "fuzz_$target: FAILED (log: $log)"
        tail -n 60 "$log"
        status=1
    fi
done
exit "$status"
