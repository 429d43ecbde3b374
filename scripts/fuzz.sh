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
[ ${#targets[@]} -gt 0 ] || targets=(plotfile stripfile xtv melcor spectra textfiles modelfile animation builders ensemble expression template)
out=build-fuzz
mkdir -p "$out/obj"
sanitize=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
flags=(-std=c++20 -O1 -g "${sanitize[@]}" -Isrc)

# The logic library once, instrumented for the fuzzer; each target links it.
logic=(src/shell/*.cpp src/deck/*.cpp src/request/*.cpp src/reading/*.cpp src/plotfile/*.cpp
  src/stripfile/*.cpp src/xtv/*.cpp src/melcor/*.cpp src/spectra/*.cpp src/textdata/*.cpp src/results/*.cpp src/schematic/*.cpp
  src/animation/*.cpp src/document/*.cpp src/table/*.cpp src/preview/*.cpp src/merit/*.cpp
  src/profile/*.cpp src/ensemble/*.cpp src/units/*.cpp src/derived/*.cpp src/report/*.cpp
  src/accuracy/*.cpp)
export FUZZ_OUT="$out" FUZZ_FLAGS="${flags[*]} -fsanitize=fuzzer-no-link"
printf '%s\n' "${logic[@]}" | xargs -P "$(nproc)" -I{} sh -c \
  'o="$FUZZ_OUT/obj/$(echo "$1" | tr / _).o"; clang++ $FUZZ_FLAGS -c "$1" -o "$o"' \
  _ {}
objects=("$out"/obj/*.o)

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

# The targets built and then run as many at a time as there are processors, each one's last
# lines shown in the targets' order; the first that fails (a fault found) fails the script.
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
build_target() {
  clang++ "${flags[@]}" -fsanitize=fuzzer "fuzz/${1}_fuzz.cpp" "${objects[@]}" \
    -lmuparser -lfftw3 -o "$out/${1}_fuzz" && touch "$out/$1.built"
}
fuzz_target() {
  mkdir -p "$out/corpus-$1"
  # shellcheck disable=SC2046
  "$out/${1}_fuzz" "$out/corpus-$1" $(seeds_for "$1") -max_total_time="$seconds" \
    -timeout=10 -max_len=200000 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" &&
    touch "$out/$1.clean"
}
rm -f "$out"/*.built "$out"/*.clean
run_each build_target
failed=0
for target in "${targets[@]}"; do
  if [ ! -e "$out/$target.built" ]; then
    cat "$out/$target.log"
    echo "-- $target: не собрана" >&2
    exit 1
  fi
done
run_each fuzz_target
for target in "${targets[@]}"; do
  echo "-- $target"
  tail -n 12 "$out/$target.log"
  [ -e "$out/$target.clean" ] || failed=1
done
exit "$failed"
