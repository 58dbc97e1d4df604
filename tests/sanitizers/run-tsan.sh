#!/usr/bin/env bash
# Runs tests of a ThreadSanitizer build (cmake -DUMX_SANITIZE_THREAD=ON) with
# the suppressions of this folder; any report fails the test. Extra
# arguments go to ctest, e.g.
#   tests/sanitizers/run-tsan.sh build-tsan -R KernelRunsTogether
# Every process the tests start, the kernel programs among them, writes its
# reports and the suppressions it used into one folder; at the end the run
# prints every report and how many reports each suppression matched, so a
# suppression that hides more than it should is seen at once.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run-tsan.sh BUILD_DIR [ctest arguments]}
shift
logs=$(mktemp -d "${TMPDIR:-/tmp}/umx-tsan.XXXXXX")
# die_after_fork=0: the tests start the kernel programs (fork, then exec).
export TSAN_OPTIONS="suppressions=$here/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:die_after_fork=0:history_size=7:print_suppressions=1:log_path=$logs/tsan"
export QT_QPA_PLATFORM=offscreen
# glib's slice allocator, under Qt's event dispatcher of every thread, hands
# blocks from one thread's cache to another's under glib's own lock, which
# the checker cannot see, in functions glib does not export; with this it
# takes each block from malloc, which the checker follows.
export G_SLICE=always-malloc
status=0
(cd "$build" && ctest --output-on-failure "$@") || status=$?

shopt -s nullglob
files=("$logs"/tsan.*)
reports=0
for file in "${files[@]}"; do
    if grep -q '^WARNING: ThreadSanitizer' "$file"; then
        reports=$((reports + $(grep -c '^WARNING: ThreadSanitizer' "$file")))
        echo "---- $file"
        cat "$file"
    fi
done
echo "ThreadSanitizer: $reports report(s) in ${#files[@]} log(s) of $logs"
echo "Suppressions matched over the run (reports, suppression):"
# Each process ends with "ThreadSanitizer: Matched N suppressions (pid=P):"
# and one line "count type:pattern" per suppression it used; the checker
# applies a called_from_lib entry before any report forms, and counts none.
awk 'FNR == NR { if (NF && $1 !~ /^#/) listed[$1] = 1; next }
     /^ThreadSanitizer: Matched/ { inside = 1; next }
     inside && NF == 2 && $1 ~ /^[0-9]+$/ { count[$2] += $1; next }
     { inside = 0 }
     END {
         for (s in listed)
             if (s ~ /^called_from_lib:/) printf "%8s  %s (not counted)\n", "-", s
             else printf "%8d  %s\n", count[s], s
     }' "$here/tsan.supp" "${files[@]}" /dev/null
if [ "$reports" -eq 0 ] && [ "$status" -eq 0 ]; then
    rm -rf "$logs"
fi
[ "$reports" -eq 0 ] || status=1
exit "$status"
