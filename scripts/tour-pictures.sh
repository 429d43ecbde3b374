#!/usr/bin/env bash
# Makes the README's tour pictures anew from the shared deck, restart-plot file and strip
# file: the windows through the tour test (offscreen, each step's window grabbed), the plant
# through telk-cli from the restart-plot file, the chart and the example report through
# telk-cli from the strip run (201 records over 100 s). Needs a build (bash scripts/build.sh build) and ../shared.
#   bash scripts/tour-pictures.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shared=../shared
out=docs/tour
[ -f "$shared/rstplt/lm_pwr_rstplt.bin" ] && [ -f "$shared/stripf/lm_pwr_stripf.txt" ] || {
  echo "Нет общих файлов в $shared: картинки не сделаны" >&2
  exit 1
}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

TELK_TOUR_DIR="$PWD/$out" QT_QPA_PLATFORM=offscreen "$build/tests/tour_tests" >/dev/null

cli="$build/src/telk-cli"
deck="$shared/decks/lm_pwr_channel_input.i"
run="$shared/rstplt/lm_pwr_rstplt.bin"
"$cli" model --deck "$deck" --all --heat-structures -o "$work/plant.model"
"$cli" request --model "$work/plant.model" -o "$work/request.i"
"$cli" extract "$run" --request "$work/request.i" --start -1 --csv -o "$work/data.csv"
last=$(tail -n 1 "$work/data.csv" | cut -d, -f1)
"$cli" render --model "$work/plant.model" --data "$work/data.csv" --time "$last" --labels \
  --size 900x560 -o "$out/render.png"
strip="$shared/stripf/lm_pwr_stripf.txt"
"$cli" plot "$strip" --var httemp:555002501 --var httemp:555002510 --var tempf:555250000 \
  --units engineering --title "Температуры на середине высоты канала" --size 900x500 \
  -o "$out/plot.png"
melcor="$shared/melcor/sample.ptf"
if [ -f "$melcor" ]; then
  "$cli" plot "$melcor" --var CFVALU.201 --var FL-MFLOW.1.2 \
    --title "Расход через путь FL002 (MELCOR)" --size 900x500 -o "$out/melcor.png"
fi
"$cli" report docs/report/strip-report.txt --pages png -o "$work/report"
cp "$work/report/page-01.png" "$out/report-1.png"
cp "$work/report/page-02.png" "$out/report-2.png"
ls -1 "$out"
