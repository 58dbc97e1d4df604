#!/usr/bin/env bash
# Runs the tests of a sanitizer build (cmake -DUMX_SANITIZE=ON) with the
# options and suppressions of this folder. Extra arguments go to ctest, e.g.
#   tests/sanitizers/run-tests.sh build-sanitize -j8 -R Designer
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run-tests.sh BUILD_DIR [ctest arguments]}
shift
# use_sigaltstack=0: the OpenCL runtime's worker threads leave the
# sanitizer unable to unmap its signal stack when they end.
asan="detect_leaks=1:detect_stack_use_after_return=0:use_sigaltstack=0"
# Mesa unloads its software GL driver when a window closes; what the driver
# still held then looks lost. Loaded from the start, it stays to the end.
driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
if [ -f "$driver" ]; then
    export LD_PRELOAD="$driver${LD_PRELOAD:+ $LD_PRELOAD}"
    asan="$asan:verify_asan_link_order=0"
fi
export ASAN_OPTIONS="$asan"
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$here/ubsan.supp"
export QT_QPA_PLATFORM=offscreen
cd "$build"
exec ctest --output-on-failure "$@"
