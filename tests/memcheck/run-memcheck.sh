#!/usr/bin/env bash
# Runs GUI test programs under valgrind's memcheck. The sanitizers see only
# our own code; memcheck also sees inside the system's Qt, where a widget or
# layout misused by us reads or writes out of bounds. Any invalid read or
# write, use of freed memory, bad free or decision on an undefined value
# fails the run, and so does a failing test. A small program that reads
# freed string data through QHash must be reported with the same
# suppressions, or an entry hides faults of ours.
#   run-memcheck.sh BUILD_DIR JOBS program[:gtest-filter] ...
# Each program is split into shards (gtest sharding) run side by side; the
# logs go to BUILD_DIR/memcheck, one set per program and filter, so that a
# program named twice with two filters keeps both runs' logs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: run-memcheck.sh BUILD_DIR JOBS program[:filter] ...}" && pwd)
jobs=${2:?usage: run-memcheck.sh BUILD_DIR JOBS program[:filter] ...}
shift 2
[ $# -gt 0 ] || { echo "run-memcheck.sh: no program named" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is not installed (make deps)" >&2; exit 2; }

# As from a bare CI shell: nothing of a desktop session reaches the tests.
for name in $(grep -E '^[A-Z_]+$' "$here/../support/desktop-variables.txt"); do
    unset "$name"
done

logs="$build/memcheck"
rm -rf "$logs"
mkdir -p "$logs"

# Shards per program: enough to keep every job busy, few enough that the
# start of each valgrind run (a few seconds for a Qt program) stays small.
shards=$((jobs * 2))
list="$logs/runs"
: >"$list"
spec_number=0
for spec in "$@"; do
    program=${spec%%:*}
    filter='*'
    [ "$program" != "$spec" ] && filter=${spec#*:}
    [ -x "$build/tests/$program" ] || { echo "no test program $build/tests/$program" >&2; exit 2; }
    spec_number=$((spec_number + 1))
    for ((i = 0; i < shards; ++i)); do
        printf '%s %s %d %d %d\n' "$program" "$filter" "$i" "$shards" "$spec_number" >>"$list"
    done
done

# Programs whose memory definitely lost fails the run too (MEMCHECK_LEAKS,
# names separated by blanks).
leaks=" ${MEMCHECK_LEAKS:-} "

run_shard() {
    local program=$1 filter=$2 index=$3 total=$4 spec=$5
    local log="$logs/$program.$spec.$index"
    local leak=--leak-check=no
    case "$leaks" in
    *" $program "*) leak="--leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite" ;;
    esac
    # QT_ENABLE_REGEXP_JIT=0: code that the regular expressions compile at
    # run time has no symbols and only draws false reports. --fair-sched:
    # valgrind runs one thread at a time, and without a fair turn a thread
    # that sleeps between looks (a read waiting for the preprocessor, a
    # stop request) may wait for minutes behind the long fills of others.
    (cd "$build/tests" &&
        GTEST_TOTAL_SHARDS=$total GTEST_SHARD_INDEX=$index QT_QPA_PLATFORM=offscreen QT_ENABLE_REGEXP_JIT=0 \
        valgrind --tool=memcheck --fair-sched=try --error-exitcode=99 $leak --track-origins=no \
            --num-callers=40 --suppressions="$here/third-party.supp" \
            --log-file="$log.valgrind" \
            "./$program" --gtest_filter="$filter" >"$log.out" 2>&1)
    echo $? >"$log.rc"
}
export -f run_shard
export build logs here leaks

check="$build/tests/memcheck_freed_hash_read"
[ -x "$check" ] || { echo "no check program $check" >&2; exit 2; }

started=$(date +%s)
echo "memcheck: $(wc -l <"$list") runs of $* on $jobs jobs; logs in $logs"
valgrind --tool=memcheck --fair-sched=try --error-exitcode=99 --suppressions="$here/third-party.supp" \
    --log-file="$logs/freed-hash-read.log" "$check" >/dev/null 2>&1
xargs -P "$jobs" -L 1 bash -c 'run_shard "$@"' _ <"$list"

failed=0
tests=0
for rc in "$logs"/*.rc; do
    base=${rc%.rc}
    code=$(cat "$rc")
    errors=$(sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' "$base.valgrind" | tail -n1)
    ran=$(sed -n 's/.*\[==========\] \([0-9]*\) tests\? from.*ran.*/\1/p' "$base.out" | tail -n1)
    tests=$((tests + ${ran:-0}))
    if [ "$code" != 0 ] || [ "${errors:-1}" != 0 ]; then
        failed=$((failed + 1))
        echo "FAILED: $(basename "$base") exit $code, ${errors:-?} memcheck errors"
        grep -E '^==[0-9]+== (Invalid|Use of|Conditional|Syscall|Mismatched|Source and|Argument)' "$base.valgrind" |
            sort | uniq -c | sed 's/^/    /'
        grep -E '^\[  FAILED  \]' "$base.out" | sed 's/^/    /'
    fi
done
checkReads=$(grep -cE '^==[0-9]+== Invalid read' "$logs/freed-hash-read.log")
if grep -q "free'd" "$logs/freed-hash-read.log" && [ "$checkReads" -gt 0 ]; then
    echo "memcheck: the freed-data check is reported ($checkReads invalid reads of freed string data through QHash)"
else
    failed=$((failed + 1))
    echo "FAILED: the freed-data check is not reported: a suppression hides reads of freed data" \
         "(see $logs/freed-hash-read.log)"
fi
invalid=$(cat "$logs"/*.valgrind | grep -cE '^==[0-9]+== Invalid (read|write)')
echo "memcheck: $tests tests in $(ls "$logs"/*.rc | wc -l) runs, $invalid invalid reads or writes," \
     "$failed failed runs, $(( $(date +%s) - started )) s"
[ "$failed" = 0 ]
