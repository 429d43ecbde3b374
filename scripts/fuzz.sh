#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UBSan) and runs each
# for the given number of seconds (default 30). Real files in ../shared seed the corpus.
#   bash scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
out=build-fuzz
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -Isrc)
logic=(src/shell/*.cpp src/deck/*.cpp src/request/*.cpp src/plotfile/*.cpp)

for target in plotfile textfiles; do
  clang++ "${flags[@]}" "fuzz/${target}_fuzz.cpp" "${logic[@]}" -o "$out/${target}_fuzz"
done

seeds=()
[ -d ../shared/rstplt ] && seeds+=(../shared/rstplt)
mkdir -p "$out/corpus-plotfile" "$out/corpus-textfiles"
"$out/plotfile_fuzz" "$out/corpus-plotfile" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 -max_len=200000 \
  -rss_limit_mb=2048 -print_final_stats=1 2>&1 | tail -n 12
seeds=()
[ -d ../shared/decks ] && seeds+=(../shared/decks)
"$out/textfiles_fuzz" "$out/corpus-textfiles" "${seeds[@]}" -max_total_time="$seconds" -timeout=10 -max_len=200000 \
  -rss_limit_mb=2048 -print_final_stats=1 2>&1 | tail -n 12
