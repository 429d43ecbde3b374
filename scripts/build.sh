#!/usr/bin/env bash
# Configures and builds TELK into build/ (or the folder given as $1 with extra CMake options after it).
# TELK_TARGETS names the targets to build (all when unset): the start command builds only
# what starts.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$dir" --parallel "$(nproc)" ${TELK_TARGETS:+--target $TELK_TARGETS}
