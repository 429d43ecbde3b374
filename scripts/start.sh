#!/usr/bin/env bash
# Installs what is needed, builds TELK and starts it (under xvfb-run when there is no display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
exec bash scripts/run-telk.sh
