#!/usr/bin/env bash
# The suite's main job as far as it exists: reference tasks, then one unattended kernel run.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"

if [ ! -x "$build/bin/umxgen" ] || [ ! -x "$build/bin/umx_qzx" ]; then
    echo "UMX Suite demo: the reference-task generator and the kernels are not built yet."
    echo "Built so far (libraries and tests) lies in $build/; run 'make test' to check it."
    exit 0
fi
