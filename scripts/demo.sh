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

# One reference task a kernel: the X-mode guide and the H-mode edge task.
status=0
mkdir -p "$out/home" && chmod 700 "$out/home"
run_task() {
    local program=$1 name=$2
    echo
    echo "== Computing $name.tpl unattended: $program $name.tpl /Arb /Time"
    (cd "$out/tasks" && QT_QPA_PLATFORM=offscreen HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
        XDG_RUNTIME_DIR="$out/home" "$here/$build/bin/$program" "$name.tpl" /Arb /Time) || status=$?
}
run_task umx_qzx "$task"
h_task=edges
if [ -x "$build/bin/umx_qzh" ]; then
    run_task umx_qzh "$h_task"
fi

echo
shopt -s nullglob
for s in "$out"/tasks/*.s; do
    echo "== S-matrix $s"
    "$build/bin/umx_smatrix_print" "$s" || true
done
# The signal viewer on the guide's port signals: it writes the graph
# document beside them (offscreen, closed after a few seconds).
signal="$out/tasks/$task.t"
if [ -x "$build/bin/umxsig" ] && [ -f "$signal" ]; then
    echo
    echo "== umxsig $task.t (offscreen): the graph document it writes"
    (cd "$out/tasks" && QT_QPA_PLATFORM=offscreen HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
        XDG_RUNTIME_DIR="$out/home" timeout 5 "$here/$build/bin/umxsig" "$task.t") >/dev/null 2>&1 || true
    [ -f "$out/tasks/$task.tos" ] && head -n 3 "$out/tasks/$task.tos"
fi
# The field viewer on a short run of the guide that writes its field frame
# and topology (offscreen, closed after a few seconds): the file it showed
# heads its recent list.
if [ -x "$build/bin/umxflux" ]; then
    field=wg_field
    sed -e 's/^ TIME   0\.; 115\.0;/ TIME   0.; 2.0;/' -e "s/^ FILE $task;/ FILE $field;/" -e '/^ SMATRIX /d' \
        -e 's/^#END_OUTPUT/ FIELDS;\r\n#END_OUTPUT/' "$out/tasks/$task.tpl" >"$out/tasks/$field.tpl"
    run_task umx_qzx "$field"
    if [ -f "$out/tasks/$field.ex" ]; then
        echo
        echo "== umxflux $field.ex (offscreen): the file it shows"
        (cd "$out/tasks" && QT_QPA_PLATFORM=offscreen HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
            XDG_RUNTIME_DIR="$out/home" timeout 5 "$here/$build/bin/umxflux" "$field.ex") >/dev/null 2>&1 || true
        grep -a "^RecentFiles" "$out/home/.config/UMX Suite/UmxFlux.conf" || true
    fi
fi
# The pattern viewer on a one-emitter file: it writes the pattern document
# beside it and, while the document is open, the pattern table it draws
# (offscreen). Ended as a user quitting it would be (SIGTERM), it takes its
# working files away with the document.
if [ -x "$build/bin/umx_pat" ]; then
    echo
    echo "== umx_pat dn_1000MHz.DAT (offscreen): the pattern document and the figures of its pattern"
    printf 'Frequence = 1 Ghz;\r\nN = 1;\r\n1.\r\n1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree; FiMin = -180 degree; FiMax = 180 degree; 1.\r\n' \
        > "$out/tasks/dn_1000MHz.DAT"
    (cd "$out/tasks" && QT_QPA_PLATFORM=offscreen HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
        XDG_RUNTIME_DIR="$out/home" exec "$here/$build/bin/umx_pat" dn_1000MHz.DAT) >/dev/null 2>&1 &
    viewer=$!
    table="$out/tasks/dn_1000MHz.DAT~~tempDia1"
    for _ in $(seq 1 50); do
        [ -f "$out/tasks/dn_1000MHz.dop" ] && [ -f "$table" ] && [ "$(wc -l <"$table")" -ge 9 ] && break
        sleep 0.2
    done
    [ -f "$out/tasks/dn_1000MHz.dop" ] && tail -n 1 "$out/tasks/dn_1000MHz.dop"
    [ -f "$table" ] && sed -n '6,9p' "$table"
    # A second signal ends it at once, should the first not close it.
    kill -TERM "$viewer" 2>/dev/null || true
    for _ in $(seq 1 50); do
        kill -0 "$viewer" 2>/dev/null || break
        sleep 0.1
    done
    kill -TERM "$viewer" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
fi
# The S-matrix viewer on the guide's S-matrix: it writes its graph document
# beside it (offscreen, closed after a few seconds).
matrices=("$out"/tasks/*.s)
matrix="${matrices[0]:-}"
if [ -x "$build/bin/umxsmat" ] && [ -n "$matrix" ]; then
    name=$(basename "$matrix" .s)
    echo
    echo "== umxsmat $name.s (offscreen): the graph document it writes"
    (cd "$out/tasks" && QT_QPA_PLATFORM=offscreen HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" \
        XDG_RUNTIME_DIR="$out/home" timeout 5 "$here/$build/bin/umxsmat" "$name.s") >/dev/null 2>&1 || true
    [ -f "$out/tasks/$name.soc" ] && tail -n 1 "$out/tasks/$name.soc"
fi
# The designer on the guide's task, on a private Xvfb: the windows it puts
# up name what it did (the report of the task it read comes up before its
# main window is shown).
if [ -x "$build/bin/umxdraft" ] && command -v Xvfb >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1; then
    echo
    echo "== UmxDraft $task.tpl (-> $(readlink "$build/bin/UmxDraft"), on Xvfb): the windows it shows"
    (cd "$out/tasks" && HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" XDG_RUNTIME_DIR="$out/home" \
        UMXDRAFT="$here/$build/bin/UmxDraft" TASK="$task.tpl" \
        sh "$here/tests/support/run_under_xvfb.sh" sh -c '
            "$UMXDRAFT" "$TASK" >/dev/null 2>&1 &
            designer=$!
            for _ in $(seq 1 100); do
                windows=$(xwininfo -root -tree | grep -o "\"[^\"]*\": (\"[^)]*)  *[0-9]*x[0-9]*" || true)
                [ -n "$windows" ] && printf "%s\n" "$windows" | grep -qv "^\"UMX Draft\"" && break
                sleep 0.2
            done
            printf "%s\n" "$windows"
            kill "$designer"') 2>/dev/null || true
fi
echo
echo "Results of $task and $h_task (port signals .t, S-matrix .s, timing reports): $out/tasks"
exit "$status"
