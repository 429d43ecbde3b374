#!/usr/bin/env bash
# Builds the Debian package from the build folder (default build/) and checks it: the two
# programs, the menu entry, the icon and the manual page are in it, the menu entry is
# valid, and Depends names the Qt and expression runtime libraries and nothing from the build.
#   bash scripts/package.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
(cd "$build" && cpack -G DEB) >"$log" 2>&1 || {
  cat "$log" >&2
  exit 1
}
deb=$(ls -t "$build"/telk_*.deb | head -n 1)
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
depends=$(dpkg-deb -f "$deb" Depends)
fail() {
  echo "Пакет $deb: $*" >&2
  exit 1
}
for file in ./usr/bin/telk ./usr/bin/telk-cli ./usr/lib/telk/libtelk-drawing.so \
  ./usr/share/applications/telk.desktop \
  ./usr/share/icons/hicolor/48x48/apps/telk.png ./usr/share/icons/hicolor/256x256/apps/telk.png \
  ./usr/share/man/man1/telk-cli.1.gz; do
  grep -qx -- "$file" <<<"$contents" || fail "нет файла $file"
done
desktop-file-validate data/telk.desktop || fail "telk.desktop не проходит desktop-file-validate"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6svg6 libmuparser2v5; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends не называет $library: $depends"
done
if grep -qE -- '-dev\b|\bg\+\+|\bclang|\bcmake' <<<"$depends"; then
  fail "Depends называет пакет сборки: $depends"
fi
echo "$deb: $(stat -c %s "$deb") байт"
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
