#!/usr/bin/env bash
# Builds the Debian package from the build folder (default build/) and checks it: the two
# programs, the menu entry, the icon and the manual page are in it, the menu entry is
# valid, Depends names the Qt, expression, HDF5 and numpy runtime packages and nothing from the
# build, the Python module imports as the package installs it and xarray finds its engine.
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
  ./usr/share/man/man1/telk-cli.1.gz ./usr/lib/telk/libtelk-hdf5.so \
  ./usr/lib/python3/dist-packages/telk/__init__.py ./usr/lib/python3/dist-packages/telk/__init__.pyi; do
  grep -qx -- "$file" <<<"$contents" || fail "нет файла $file"
done
desktop-file-validate data/telk.desktop || fail "telk.desktop не проходит desktop-file-validate"
for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6svg6 libmuparser2v5; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends не называет $library: $depends"
done
if grep -qE -- '-dev\b|\bg\+\+|\bclang|\bcmake' <<<"$depends"; then
  fail "Depends называет пакет сборки: $depends"
fi
for library in python3-numpy libhdf5; do
  grep -q "\b$library" <<<"$depends" || fail "Depends не называет $library: $depends"
done
# The Python module as the package installs it: imported by Debian's python3.
grep -q '_telk\.cpython-.*\.so$' <<<"$contents" || fail "нет скомпилированной части модуля telk"
unpacked=$(mktemp -d)
trap 'rm -f "$log"; rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
PYTHONPATH="$unpacked/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
  'import telk; assert telk.open.__doc__ and telk.describe("p")[1] == "Pa"' ||
  fail "модуль telk из пакета не импортируется"
# xarray's engine: the backend and the metadata that registers it.
grep -q 'dist-packages/telk/xarray_backend\.py$' <<<"$contents" || fail "нет telk/xarray_backend.py"
grep -q 'dist-packages/telk-.*\.dist-info/entry_points\.txt$' <<<"$contents" ||
  fail "нет метаданных telk (entry_points.txt)"
if /usr/bin/python3 -c 'import xarray' 2>/dev/null; then
  PYTHONPATH="$unpacked/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
    'import xarray; assert "telk" in xarray.backends.list_engines()' ||
    fail "xarray не находит движок telk из пакета"
fi
echo "$deb: $(stat -c %s "$deb") байт"
echo "Depends: $depends"
echo "Recommends: $(dpkg-deb -f "$deb" Recommends)"
