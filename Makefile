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

.PHONY: all run test sanitize fuzz bench install package cross-test web clean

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

# The Debian packages ratapprox, libratapprox1 and libratapprox-dev (debian/) in
# build-deb/, for this machine or, with ARCH=arm64 or armhf, cross-built for that; the
# packager is MAINTAINER="Name <address>", by default DEBEMAIL's or git's user
# (debian/packages.sh).
package:
	bash .ci/deps package $(ARCH)
	bash debian/packages.sh $(PKG_BUILD) "$(ARCH)" $(JOBS)

# Cross-built for ARCH (arm64 or armhf) with Debian's cross compiler against that
# architecture's GMP, MPFR, MPFI and GoogleTest (cmake/toolchain-ARCH.cmake), installed
# beside the host's where missing, and tested under qemu-user: the unit tests, the e2e
# transcripts and the reference checks. Left out are the tests of the emulator rather
# than the architecture: hostile's memory limits and the library's run out of memory
# (qemu cannot start under them, nor a death test re-run its own foreign binary), an
# interrupt's last line (qemu adds its own), a stop and continue at the prompt (which
# qemu delivered too late once under load), and the installs, which run what they install.
ARCH ?=
CROSS_BUILD ?= build-$(ARCH)
CROSS_SKIP = ^(hostile|install|consumer|pty\.interrupted|pty\.suspended|library\.memoryrunsout)$$
cross-test:
	@[ -n "$(ARCH)" ] || { echo "make cross-test ARCH=arm64 (or ARCH=armhf)"; exit 2; }
	bash .ci/deps cross $(ARCH)
	cmake -S . -B $(CROSS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-$(ARCH).cmake \
	  -DBUILD_TESTING=ON $(WFLAG)
	cmake --build $(CROSS_BUILD) -j $(JOBS)
	ctest --test-dir $(CROSS_BUILD) --output-on-failure -j $(JOBS) --timeout 600 -E '$(CROSS_SKIP)'

# The page build-web/index.html and its module, by Debian's emscripten against GMP and MPFR
# built from Debian's sources (kept in build-web/deps, built once; see web/build.sh).
# make test runs the browser test on it (web/browser_test.py) where Chromium is there.
web:
	JOBS=$(JOBS) bash web/build.sh

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD) $(PKG_BUILD)
	rm -rf build-arm64 build-armhf build-portable build-clang
