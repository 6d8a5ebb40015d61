#!/usr/bin/env bash
# Builds the fuzz programs (fuzz/, with clang, libFuzzer and the sanitizers) in build-fuzz and
# runs each for as long as asked, on a corpus that starts from the game's own data files and a
# few saves and grows in build-fuzz/corpus. Whatever makes a program fail is kept in
# build-fuzz/crashes; the script then ends with 1.
#   scripts/fuzz.sh [--seconds N] [NAME...]     NAME: levels, pools, ..., save (default: all)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
names=()
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds)
            [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] && [ "$2" -gt 0 ] ||
                { echo "fuzz.sh: --seconds needs a whole number above 0" >&2; exit 2; }
            seconds=$2; shift 2 ;;
        -*) echo "fuzz.sh: unknown option '$1' (known: --seconds N)" >&2; exit 2 ;;
        *) names+=("$1"); shift ;;
    esac
done

loaders=(asset_manager color_palette currencies enemies game_settings level_manager levels pools
         skills sounds upgrades)
[ ${#names[@]} -eq 0 ] && names=("${loaders[@]}" save)
for name in "${names[@]}"; do
    [ "$name" = save ] || [ -f "assets/$name.json" ] ||
        { echo "fuzz.sh: no fuzz program '$name' (known: ${loaders[*]} save)" >&2; exit 2; }
done

scripts/setup.sh
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBOWLINE_FUZZ=ON -DBOWLINE_TESTS=OFF -DBOWLINE_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target bowline_fuzzers

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$dir/crashes"
failed=()
for name in "${names[@]}"; do
    corpus="$dir/corpus/$name"
    mkdir -p "$corpus"
    if [ "$name" = save ]; then
        "$dir/fuzz/fuzz_save_seeds" "$corpus"
    else
        cp "assets/$name.json" "$corpus/seed.json"
    fi
    echo "fuzz.sh: $name for ${seconds}s"
    if ! "$dir/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$dir/crashes/$name-" "$corpus" \
        >"$dir/fuzz_$name.log" 2>&1; then
        tail -n 40 "$dir/fuzz_$name.log" >&2
        failed+=("$name")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: failures in ${failed[*]}; the inputs are in $dir/crashes" >&2
    exit 1
fi
echo "fuzz.sh: no failures"
