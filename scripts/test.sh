#!/usr/bin/env bash
# Sets up, builds and runs every test. With --sanitize, the same suite is built and run
# under AddressSanitizer and UndefinedBehaviorSanitizer in a separate build folder.
set -euo pipefail
cd "$(dirname "$0")/.."

sanitize=OFF
dir=build
for arg in "$@"; do
    case "$arg" in
        --sanitize) sanitize=ON; dir=build-sanitize ;;
        *) echo "test.sh: unknown option '$arg' (known: --sanitize)" >&2; exit 2 ;;
    esac
done

scripts/setup.sh
jobs=$(nproc)
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBOWLINE_SANITIZE="$sanitize" \
    -DBOWLINE_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300
