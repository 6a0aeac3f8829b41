#!/usr/bin/env bash
# Builds and runs every test, in the plain build and under AddressSanitizer
# and UndefinedBehaviorSanitizer. Name presets to run only those.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
presets=("$@")
((${#presets[@]})) || presets=(default asan)
for preset in "${presets[@]}"; do
  echo "=== $preset ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
