#!/usr/bin/env bash
# Installs what is needed, builds TELK and starts it (under xvfb-run when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# What starts: the window, telk-cli with the drawing and HDF5 modules it loads, the Python
# module; the tests and benchmarks are the test command's.
TELK_TARGETS="telk telk-cli telk-drawing telk-hdf5 telk_python" bash scripts/build.sh build
exec bash scripts/run-telk.sh
