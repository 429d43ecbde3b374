#!/usr/bin/env bash
# Starts the built program the way scripts/start.sh does, in an empty folder of its own,
# lets it run for a few seconds, checks that it is still running, then ends it.
#   bash scripts/launch-check.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=${1:-5}
folder=$(mktemp -d)
log="$folder/telk.log"
trap 'rm -rf "$folder"' EXIT
# The start command's own path: no platform chosen, so xvfb-run provides the display.
(cd "$folder" && exec env -u QT_QPA_PLATFORM setsid bash "$root/scripts/run-telk.sh" >"$log" 2>&1) &
pid=$!
sleep "$seconds"
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid" && status=0 || status=$?
  echo "TELK ended by itself within $seconds s (exit $status):" >&2
  cat "$log" >&2
  exit 1
fi
kill -- -"$pid" 2>/dev/null || kill "$pid"
wait "$pid" 2>/dev/null || true
echo "TELK started and kept running for $seconds s."
