#!/usr/bin/env bash
# Builds the benchmark programs in release mode and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DBOWLINE_BENCH=ON >/dev/null
cmake --build build-bench -j "$(nproc)"
for b in build-bench/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    if [ "$(basename "$b")" = bench_render ]; then
        # It draws in a real window: a virtual X server with Mesa's software renderer.
        if command -v xvfb-run >/dev/null 2>&1; then
            LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$b" "$@"
        else
            echo "bench_render skipped: it needs xvfb-run (package xvfb)"
        fi
        continue
    fi
    "$b" "$@"
done
