#!/usr/bin/env bash
# Installs everything TELK needs to build, test and run on Debian 12 (as root).
# Idempotent: when every package is already present it returns at once.
#   install-deps.sh [--tests]   --tests: also what only the tests use (a one-node Slurm, ffmpeg,
#                               pytest with pandas, h5py and matplotlib)
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-svg-dev qt6-translations-l10n libmuparser-dev
  libhdf5-dev libfftw3-dev pybind11-dev python3-dev python3-numpy
  fonts-dejavu-core xvfb xauth
  clang libclang-rt-14-dev clang-format lld
  dpkg-dev file desktop-file-utils
)
if [ "${1:-}" = --tests ]; then
  packages+=(slurm-wlm munge ffmpeg python3-pytest python3-pandas python3-h5py python3-matplotlib
    python3-venv python3-build python3-xarray)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Нужны права root для установки пакетов: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"
