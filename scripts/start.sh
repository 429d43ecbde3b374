#!/usr/bin/env bash
# Installs what is needed, builds TELK and starts it. Needs a display; without one
# (no DISPLAY set) the program is started inside a virtual X server by xvfb-run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Нет дисплея: TELK запускается в виртуальном X-сервере (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/src/app/telk
fi
exec build/src/app/telk
