#!/usr/bin/env bash
# Starts the built TELK from build/ (or the build folder given in TELK_BUILD). Needs a
# display; without one (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM set) the program runs
# inside a virtual X server started by xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/${TELK_BUILD:-build}/src/telk"
if [ ! -x "$program" ]; then
  echo "Программа не собрана: нет $program (сначала bash scripts/build.sh)." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Нет дисплея: TELK запускается в виртуальном X-сервере (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
fi
exec "$program" "$@"
