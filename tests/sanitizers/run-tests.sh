#!/usr/bin/env bash
# Runs the tests of a sanitizer build (cmake -DUMX_SANITIZE=ON) with the
# options and suppressions of this folder. Extra arguments go to ctest, e.g.
#   tests/sanitizers/run-tests.sh build-sanitize -j8 -R Designer
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run-tests.sh BUILD_DIR [ctest arguments]}
shift
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp"
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec ctest --output-on-failure "$@"
