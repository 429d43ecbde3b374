#!/usr/bin/env bash
# Installs what is needed, builds TELK and runs every test: once in an optimised
# build, once more under AddressSanitizer and UndefinedBehaviorSanitizer. The sanitizer build
# is clang's, which also builds the fuzz targets from the same objects.
# Window tests run on Qt's offscreen platform, so no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --tests

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
start=$(date +%s)
# Each step named with the seconds gone since the start, to see where the time goes.
step() { echo "== $1 (at $(($(date +%s) - start)) s)"; }

step "formatting (clang-format)"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

step "build (RelWithDebInfo)"
bash scripts/build.sh build
step "the program starts as scripts/start.sh starts it"
bash scripts/launch-check.sh 5
step "tests"
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 300

step "the Debian package"
bash scripts/package.sh build

step "build (AddressSanitizer + UndefinedBehaviorSanitizer, and the fuzz targets)"
CXX=clang++ bash scripts/build.sh build-asan -DTELK_SANITIZE=ON -DTELK_FUZZ=ON \
  -DTELK_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

step "fuzzing (briefly; run scripts/fuzz.sh with more seconds by hand)"
TELK_FUZZ_BUILD=build-asan bash scripts/fuzz.sh 10

step "tests under sanitizers"
ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 600
step "all passed"
