#!/usr/bin/env bash
# Runs tests of a ThreadSanitizer build (cmake -DUMX_SANITIZE_THREAD=ON) with
# the suppressions of this folder; any report fails the test. Extra
# arguments go to ctest, e.g.
#   tests/sanitizers/run-tsan.sh build-tsan -R KernelRunsTogether
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run-tsan.sh BUILD_DIR [ctest arguments]}
shift
# die_after_fork=0: the tests start the kernel programs (fork, then exec).
export TSAN_OPTIONS="suppressions=$here/tsan.supp:halt_on_error=1:exitcode=66:second_deadlock_stack=1:die_after_fork=0:history_size=7"
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec ctest --output-on-failure "$@"
