BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# Each target installs the package sets it needs (scripts/install-deps says which are
# which) before it configures; the targets run one after another, each build parallel
# inside, and make names no folder it enters.
.NOTPARALLEL:
MAKEFLAGS += --no-print-directory
INSTALL_DEPS = sh scripts/install-deps
CONFIGURE = sh scripts/configure

.PHONY: all build run test soak bench bench-web bench-window package fuzz fuzz-build release-builds web serve clean
.PHONY: deps-run deps-test deps-package deps-bench deps-fuzz deps-release deps-web

all: build

deps-run:
	@$(INSTALL_DEPS) run
deps-test:
	@$(INSTALL_DEPS) run test
deps-package:
	@$(INSTALL_DEPS) run package
deps-bench:
	@$(INSTALL_DEPS) run bench
deps-fuzz:
	@$(INSTALL_DEPS) run fuzz
deps-release:
	@$(INSTALL_DEPS) run test clang
deps-web:
	@$(INSTALL_DEPS) web

build: deps-run
	@$(CONFIGURE) $(BUILD) $(CMAKE_FLAGS)
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tesselcraft

test: deps-test build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE long

# The tests labelled long: the million-key soak.
soak: deps-test build
	@cd $(BUILD) && ctest --output-on-failure -V -L long

# The fuzz targets need clang and its fuzzer runtime, in a build directory of their own.
fuzz-build: deps-fuzz
	@$(CONFIGURE) $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DTESSELCRAFT_FUZZ=ON \
		-DTESSELCRAFT_TESTS=OFF $(CMAKE_FLAGS)
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target all fuzz_seeds

# Every fuzz target for FUZZ_SECONDS, all at once; fails on any crash.
fuzz: fuzz-build
	@sh fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A Debian package of the editor, the replay tool and the converter, in $(BUILD)/.
package: deps-package build
	@cmake --build $(BUILD) --target package

# Release build of the benchmarks; prints the figures against their floors.
bench: deps-bench
	@$(CONFIGURE) build-bench -DCMAKE_BUILD_TYPE=Release -DTESSELCRAFT_BENCH=ON \
		-DTESSELCRAFT_TESTS=OFF
	@cmake --build build-bench -j $(JOBS)
	./build-bench/tesselcraft_bench --benchmark_min_time=0.5
	./build-bench/recovery_bench --benchmark_min_time=0.5
	./build-bench/sheet_bench --benchmark_min_time=0.5
	./build-bench/cycle_gif_bench --benchmark_min_time=0.5

# The page's store with many files, timed in headless Chromium: saves with 1,000 files
# stored, and 150 and 500 files brought in at once (bench/web_store_bench.py).
bench-web: web
	@$(INSTALL_DEPS) chromium
	python3 bench/web_store_bench.py --source . --site build-web/site

# The window's processor use at rest under Xvfb, with no range and with colours cycling
# at 1 to 50 steps a second (bench/window_rest_bench.py).
bench-window: deps-test build
	python3 bench/window_rest_bench.py --editor $(BUILD)/tesselcraft

# Every target, tests and benchmarks included, built from scratch in Release with g++ and
# with clang, warnings as errors: what a packager or a newer compiler would build.
release-builds: deps-release
	@for compiler in g++ clang++; do \
		rm -rf build-release-$$compiler && \
		$(CONFIGURE) build-release-$$compiler -DCMAKE_BUILD_TYPE=Release \
			-DCMAKE_CXX_COMPILER=$$compiler -DTESSELCRAFT_BENCH=ON -DTESSELCRAFT_WERROR=ON \
			$(CMAKE_FLAGS) && \
		cmake --build build-release-$$compiler -j $(JOBS) || exit 1; \
	done

# The editor as a web page, built with Emscripten in build-web/, the site to publish in
# build-web/site/; `make serve` shows it on http://127.0.0.1:8000/ for a look, with the
# headers a deployment should send.
web: deps-web
	@JOBS=$(JOBS) sh web/build.sh build-web

serve: web
	@python3 web/serve.py build-web/site --bind 127.0.0.1 --port 8000

clean:
	rm -rf $(BUILD)
