# The quick start: `make run` and `make test`. Everything is built by CMake in $(BUILD).
# `make sanitize` and `make fuzz` are the CI's further stages, each in a build of its own;
# `make bench` measures, in a build of its own too.
BUILD ?= build
SAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
PKG_BUILD ?= build-deb
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
ARGS ?=
# WERROR=ON makes every compiler warning an error in the builds this configures (CI).
WERROR ?=
WFLAG = $(if $(WERROR),-DRATAPPROX_WERROR=$(WERROR))
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZERS = fuzz_run fuzz_valio fuzz_notation fuzz_approx fuzz_batch fuzz_options fuzz_json fuzz_exact
# Without GoogleTest the program and the library are still built, run and installed
# (make, make run, make install): the tests are left out of the build, and make test
# puts them back in, where CMake then says what is missing.
TESTING ?= $(if $(wildcard /usr/include/gtest/gtest.h /usr/local/include/gtest/gtest.h),ON,OFF)

# A sanitizer report ends the process with SIGABRT, so no report can pass for a test's
# own exit status (hostile.sh expects 1 and 2, ASan's default exit code is 1).
# SAN_LEAKS=0 turns LeakSanitizer off where ptrace is not allowed (see .ci/run).
SAN_LEAKS ?= 1
SAN_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=$(SAN_LEAKS) \
          UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1

.PHONY: all run test sanitize fuzz bench install package web clean

all: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/CMakeCache.txt:
	bash .ci/deps build
	cmake -S . -B $(BUILD) -DBUILD_TESTING=$(TESTING) $(WFLAG)

run: all
	./$(BUILD)/ratapprox $(ARGS)

test:
	bash .ci/deps test
	$(MAKE) $(BUILD)/CMakeCache.txt
	grep -q '^BUILD_TESTING:BOOL=ON' $(BUILD)/CMakeCache.txt || \
	  cmake -S . -B $(BUILD) -DBUILD_TESTING=ON
	$(if $(WFLAG),cmake -S . -B $(BUILD) $(WFLAG) >/dev/null)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

# Every test once more against a build with AddressSanitizer and UndefinedBehaviorSanitizer;
# a hung test fails after 300 s instead of CTest's 1500. Then the library's calls from
# several threads at once (tests/threads_test) under ThreadSanitizer, in a build of its
# own since TSan cannot share a process with ASan; any report fails it (exit code 66).
sanitize:
	cmake -S . -B $(SAN_BUILD) -DRATAPPROX_SANITIZE=ON $(WFLAG)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	$(SAN_ENV) ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS) --timeout 300
	cmake -S . -B $(TSAN_BUILD) -DRATAPPROX_TSAN=ON $(WFLAG)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target threads_test
	TSAN_OPTIONS=halt_on_error=1 $(TSAN_BUILD)/tests/threads_test

# The libFuzzer targets, FUZZ_SECONDS seconds each (0: replay the corpus only).
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DRATAPPROX_FUZZ=ON -DBUILD_TESTING=OFF $(WFLAG)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZERS)
	LEAKS=$(SAN_LEAKS) fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZERS)

# Google Benchmark of the steps in process, the render sweep over two million values
# (a difference from printf fails the target), then the program built by `make` as
# whole processes against C floors compiled on the spot: start-up and batch, last.
# BENCH_ARGS go to Google Benchmark (e.g. --benchmark_filter=vpr); by default each step is
# timed three times and the median shown, as the machine is shared.
BENCH_ARGS ?= --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
SWEEP_VALUES ?= 1000000
START_PAIRS ?= 2000
BATCH_PAIRS ?= 7
# The long table's number, 100,000 digits (a table of 2.4 GB); 0 leaves the table out.
TABLE_DIGITS ?= 100000
bench: all
	bash .ci/deps bench
	cmake -S bench -B $(BENCH_BUILD) $(WFLAG)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target valio_bench render_sweep wholerun libcalls
	$(BENCH_BUILD)/valio_bench $(BENCH_ARGS)
	$(BENCH_BUILD)/render_sweep $(SWEEP_VALUES)
	$(BENCH_BUILD)/wholerun $(abspath $(BUILD))/ratapprox $(abspath bench) $(abspath $(BENCH_BUILD)) \
	  $(CC) $(START_PAIRS) $(BATCH_PAIRS) $(TABLE_DIGITS)

install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package (build-deb/ratapprox_VERSION_ARCH.deb), from a release build of its
# own for the prefix /usr, without the tests.
package:
	cmake -S . -B $(PKG_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUILD_TESTING=OFF $(WFLAG)
	cmake --build $(PKG_BUILD) -j $(JOBS)
	cd $(PKG_BUILD) && cpack -G DEB

# The page build-web/index.html and its module, by Debian's emscripten against GMP and MPFR
# built from Debian's sources (kept in build-web/deps, built once; see web/build.sh).
# make test runs the browser test on it (web/browser_test.py) where Chromium is there.
web:
	JOBS=$(JOBS) bash web/build.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PKG_BUILD)
