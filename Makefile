# The two entry points: `make demo` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo

.PHONY: all deps configure build test demo bench sanitize tsan memcheck clean

all: build

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --parallel $(JOBS) --output-on-failure

# The programs the demo runs, and nothing else: no test program.
DEMO_TARGETS = umxgen umx_qzx umx_qzh umx_smatrix_print umxsig umxflux umx_pat umxsmat umxdraft

demo: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target $(DEMO_TARGETS)
	@scripts/demo.sh $(BUILD_DIR)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, in a build
# folder of its own; leaks that only third-party libraries make are listed in
# tests/sanitizers/lsan.supp.
SANITIZE_DIR ?= build-sanitize
sanitize: deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUMX_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_DIR) --parallel $(JOBS)
	@tests/sanitizers/run-tests.sh $(SANITIZE_DIR) --parallel $(JOBS)

# The kernel window under ThreadSanitizer, in a build folder of its own, in
# both kernels: two runs at once, every way to close it and stop its runs
# (the read of a task beside the window among them, the window manager's
# close on a private Xvfb), the stop in each kind of long set-up, and the
# hand-over of work to the window's thread. Races
# met only inside the system's Qt are listed, by the Qt function that meets
# them, in tests/sanitizers/tsan.supp, which also says what goes unchecked
# where Qt names none; the run prints every report and how many reports
# each entry matched. TSAN_TEST_JOBS tests at a time (each runs several
# threads of its own).
TSAN_DIR ?= build-tsan
TSAN_TESTS ?= KernelRunsTogether|KernelCloseWays|KernelReadsBeside|KernelWindowSetUpStops|HandOver|_wm_close$$
TSAN_TEST_JOBS ?= 2
tsan: deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DUMX_SANITIZE_THREAD=ON >/dev/null
	@cmake --build $(TSAN_DIR) --parallel $(JOBS) --target test_kernel_app test_kernel_window_h test_compat umx_qzx umx_qzx_run umx_qzh umx_qzh_run
	@tests/sanitizers/run-tsan.sh $(TSAN_DIR) --parallel $(TSAN_TEST_JOBS) -R '$(TSAN_TESTS)'

# The designer's window test programs and the walks through the document
# windows of the kernels and graph viewers under valgrind's memcheck, which
# sees inside the system's Qt where the sanitizers cannot; any invalid read
# or write fails, and so does a deliberate read of freed data that the
# suppressions hide. MEMCHECK_PROGRAMS takes other test programs (name[:filter]).
MEMCHECK_PROGRAMS ?= test_designer_ui test_designer_app test_import3d_gui test_samples_gui test_signals_ui \
	test_compat_widgets:MdiFrameWindow.* test_umxsig:SignalWalk.* test_smatview:SMatrixWalk.* \
	test_patview:PatternWalk.* test_kernel_app:KernelWalk.* test_kernel_window_h:KernelWalk.* \
	test_kernel_app:KernelRunWalk.* test_kernel_window_h:KernelRunWalk.* \
	test_kernel_app:KernelCloseWays.EveryWay* test_kernel_window_h:KernelCloseWays.EveryWay*
# Test programs whose memory definitely lost fails the run as well.
MEMCHECK_LEAKS ?= test_kernel_app test_kernel_window_h
memcheck: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target memcheck_freed_hash_read $(foreach p,$(MEMCHECK_PROGRAMS),$(firstword $(subst :, ,$(p))))
	@MEMCHECK_LEAKS="$(MEMCHECK_LEAKS)" tests/memcheck/run-memcheck.sh $(BUILD_DIR) $(JOBS) $(MEMCHECK_PROGRAMS)

# Kernel speed against the machine's memory bandwidth, graph reading and
# drawing speed, the designer canvas's per-move work on a large project,
# the signal preview's sampling, transform and paint, the pattern of a large
# emitter array, S-parameter reading speed, the field viewer's file reading
# and its frames on a large grid, and loading and welding a large 3-D model
# and one section pass through it (not part of the tests).
bench: configure
	@cmake --build $(BUILD_DIR) --parallel $(JOBS) --target umx_bench_kernel_x umx_bench_kernel_h umx_bench_graphoutput umx_bench_designer umx_bench_signals umx_bench_patview umx_bench_smatview umx_bench_fluxdata umx_bench_fluxrender umx_bench_fluxapp umx_bench_import3d umx_bench_import3d_section umx_bench_import3d_dialog
	@$(BUILD_DIR)/bin/umx_bench_kernel_x
	@echo
	@$(BUILD_DIR)/bin/umx_bench_kernel_h
	@echo
	@$(BUILD_DIR)/bin/umx_bench_graphoutput
	@echo
	@$(BUILD_DIR)/bin/umx_bench_designer
	@echo
	@$(BUILD_DIR)/bin/umx_bench_signals
	@echo
	@$(BUILD_DIR)/bin/umx_bench_patview
	@echo
	@$(BUILD_DIR)/bin/umx_bench_smatview
	@echo
	@$(BUILD_DIR)/bin/umx_bench_fluxdata
	@echo
	@$(BUILD_DIR)/bin/umx_bench_fluxrender
	@echo
	@$(BUILD_DIR)/bin/umx_bench_fluxapp
	@echo
	@$(BUILD_DIR)/bin/umx_bench_import3d
	@echo
	@$(BUILD_DIR)/bin/umx_bench_import3d_section
	@echo
	@$(BUILD_DIR)/bin/umx_bench_import3d_dialog

clean:
	rm -rf $(BUILD_DIR)
