#!/usr/bin/env bash
# Builds the fuzz targets (clang's libFuzzer with AddressSanitizer and UBSan) and runs each
# for the given number of seconds (default 30). Real files in ../shared seed the corpus, and
# fuzz/seeds/ keeps inputs that once found a fault.
#   bash scripts/fuzz.sh [SECONDS] [TARGET ...]
# Targets: plotfile stripfile xtv melcor spectra textfiles modelfile animation builders ensemble expression
# template (all when none is named).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then  # every fuzz/NAME_fuzz.cpp
  for source in fuzz/*_fuzz.cpp; do
    name=${source#fuzz/}
    targets+=("${name%_fuzz.cpp}")
  done
fi
# The targets come from a CMake build with TELK_FUZZ: the one named by TELK_FUZZ_BUILD, already
# built (the test command's sanitizer build), or build-fuzz, built here optimised.
build=${TELK_FUZZ_BUILD:-build-fuzz}
if [ -z "${TELK_FUZZ_BUILD:-}" ]; then
  CXX=clang++ TELK_TARGETS="${targets[*]/%/_fuzz}" bash scripts/build.sh "$build" \
    -DTELK_SANITIZE=ON -DTELK_FUZZ=ON -DTELK_BUILD_BENCH=OFF
fi
out=$build/fuzz

seeds_for() {
  case "$1" in
    plotfile) [ -d ../shared/rstplt ] && echo ../shared/rstplt ;;
    stripfile) [ -d ../shared/stripf ] && echo ../shared/stripf ;;
    xtv) echo fuzz/seeds/xtv; [ -d ../shared/xtv ] && echo ../shared/xtv ;;
    melcor) echo fuzz/seeds/melcor; [ -d ../shared/melcor ] && echo ../shared/melcor ;;
    spectra) echo fuzz/seeds/spectra; [ -d ../shared/spectra ] && echo ../shared/spectra ;;
    textfiles | builders) [ -d ../shared/decks ] && echo ../shared/decks ;;
    animation) echo fuzz/seeds/animation ;;
    ensemble) echo fuzz/seeds/ensemble ;;
    expression) echo fuzz/seeds/expression ;;
    template) echo fuzz/seeds/template ;;
    *) ;;
  esac
  return 0
}

# The targets run as many at a time as there are processors, each one's last lines shown in
# the targets' order; any that fails (a fault found) fails the script.
jobs=$(nproc)
run_each() {
  local running=0 target
  for target in "${targets[@]}"; do
    "$@" "$target" >"$out/$target.log" 2>&1 &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait || true
}
fuzz_target() {
  mkdir -p "$out/corpus-$1"
  # shellcheck disable=SC2046
  "$out/${1}_fuzz" "$out/corpus-$1" $(seeds_for "$1") -max_total_time="$seconds" \
    -timeout=10 -max_len=200000 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" &&
    touch "$out/$1.clean"
}
rm -f "$out"/*.clean
run_each fuzz_target
failed=0
for target in "${targets[@]}"; do
  echo "-- $target"
  tail -n 12 "$out/$target.log"
  [ -e "$out/$target.clean" ] || failed=1
done
exit "$failed"
