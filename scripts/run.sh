#!/usr/bin/env bash
# Builds the plug-ins and the stand-in simulator (not the tests), then runs
# zarsim on them.
# Extra arguments go to zarsim (default: list).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default --target product
if (($#)); then
  build/default/bin/zarsim "$@"
else
  build/default/bin/zarsim list
fi
