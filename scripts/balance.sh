#!/usr/bin/env bash
# A balance run: builds the game, then the bot plays levels 1 to N from a fresh save, retrying
# a lost level up to three times, and writes one CSV row per attempt and a PNG chart of the win
# rate and duration per level, and prints a summary with the checks of the game's targets.
#   scripts/balance.sh [--levels N] [--skill novice|steady|expert] [--seed N] [--out DIR]
# Defaults: 30 levels, steady, seed 1, files in build/balance/ named after skill and seed.
# Other arguments go to the program (such as --attempts 2 or --save-dir DIR).
set -euo pipefail
cd "$(dirname "$0")/.."

levels=30
skill=steady
seed=1
out=build/balance
passed=()
while [ $# -gt 0 ]; do
    case "$1" in
        --levels | --skill | --seed | --out)
            if [ $# -lt 2 ]; then
                echo "balance.sh: $1 needs a value" >&2
                exit 2
            fi
            case "$1" in
                --levels) levels=$2 ;;
                --skill) skill=$2 ;;
                --seed) seed=$2 ;;
                --out) out=$2 ;;
            esac
            shift 2
            ;;
        *)
            passed+=("$1")
            shift
            ;;
    esac
done

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target bowline
mkdir -p "$out"
exec build/app/bowline --balance "$levels" --bot "$skill" --seed "$seed" \
    --csv "$out/$skill-seed$seed.csv" --chart "$out/$skill-seed$seed.png" ${passed[@]+"${passed[@]}"}
