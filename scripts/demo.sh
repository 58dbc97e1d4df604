#!/usr/bin/env bash
# The suite's main job: write the reference tasks, then compute one of them
# unattended with the X-mode kernel and show its S-matrix.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
out="$here/$build/demo"
task=wg_p1

if [ ! -x "$build/bin/umxgen" ]; then
    echo "UMX Suite demo: the reference-task generator is not built; run 'make build' first." >&2
    exit 1
fi

echo "== Writing the reference tasks into $out/tasks"
rm -rf "$out"
"$build/bin/umxgen" "$out/tasks"

if [ ! -x "$build/bin/umx_qzx" ]; then
    echo
    echo "The kernel umx_qzx is not built yet, so no task is computed."
    echo "Reference tasks: $out/tasks"
    exit 0
fi

echo
echo "== Computing $task.tpl unattended: umx_qzx $task.tpl /Arb /Time"
status=0
mkdir -p "$out/home" && chmod 700 "$out/home"
(cd "$out/tasks" && QT_QPA_PLATFORM=offscreen HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_RUNTIME_DIR="$out/home" \
    "$here/$build/bin/umx_qzx" "$task.tpl" /Arb /Time) || status=$?

echo
shopt -s nullglob
for s in "$out"/tasks/*.s; do
    echo "== S-matrix $s"
    "$build/bin/umx_smatrix_print" "$s" || true
done
echo
echo "Results of $task (port signals .t, S-matrix .s, timing report): $out/tasks"
exit "$status"
