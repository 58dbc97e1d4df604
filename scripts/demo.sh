#!/usr/bin/env bash
# The suite's main job as far as it exists: write the reference tasks, then
# compute one of them unattended with the X-mode kernel.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
out="$here/$build/demo"

if [ ! -x "$build/bin/umxgen" ]; then
    echo "UMX Suite demo: the reference-task generator is not built; run 'make build' first." >&2
    exit 1
fi

echo "== Writing the reference tasks into $out/tasks"
"$build/bin/umxgen" "$out/tasks"

if [ ! -x "$build/bin/umx_qzx" ]; then
    echo
    echo "The kernels (umx_qzx, umx_qzh) are not built yet, so no task is computed."
    echo "Reference tasks: $out/tasks"
    exit 0
fi
