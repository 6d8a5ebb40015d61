#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, the same suite is built and run
# under AddressSanitizer and UndefinedBehaviorSanitizer in a separate build folder; with
# --clang, it is built with clang instead of GCC (in build-clang, or build-clang-sanitize).
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
clang=false
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=ON ;;
        --clang) clang=true ;;
        *) echo "test.sh: unknown option '$arg' (known: --sanitize, --clang)" >&2; exit 2 ;;
    esac
done
dir=build
if $clang; then
    dir=build-clang
    export CC=clang CXX=clang++
fi
[ "$sanitize" = ON ] && dir="$dir-sanitize"

scripts/setup.sh
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOWLINE_SANITIZE="$sanitize" \
    -DBOWLINE_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
