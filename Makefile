BUILD ?= build
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test soak bench package fuzz fuzz-build release-builds clean

all: build

deps:
	@sh scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/tesselcraft

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE long

# The tests labelled long: the million-key soak.
soak: build
	cd $(BUILD) && ctest --output-on-failure -V -L long

# The fuzz targets need clang and its fuzzer runtime, in a build directory of their own.
fuzz-build:
	@sh scripts/install-deps clang libclang-rt-14-dev
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DTESSELCRAFT_FUZZ=ON \
		-DTESSELCRAFT_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target all fuzz_seeds

# Every fuzz target for FUZZ_SECONDS, all at once; fails on any crash.
fuzz: fuzz-build
	@sh fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# A Debian package of the editor, the replay tool and the converter, in $(BUILD)/.
package: build
	@cmake --build $(BUILD) --target package

# Release build of the benchmarks; prints the figures against their floors.
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSELCRAFT_BENCH=ON -DTESSELCRAFT_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	./build-bench/tesselcraft_bench --benchmark_min_time=0.5
	./build-bench/recovery_bench --benchmark_min_time=0.5

# Every target, tests and benchmarks included, built from scratch in Release with g++ and
# with clang, warnings as errors: what a packager or a newer compiler would build.
release-builds: deps
	@sh scripts/install-deps clang
	@for compiler in g++ clang++; do \
		rm -rf build-release-$$compiler && \
		cmake -S . -B build-release-$$compiler -DCMAKE_BUILD_TYPE=Release \
			-DCMAKE_CXX_COMPILER=$$compiler -DTESSELCRAFT_BENCH=ON -DTESSELCRAFT_WERROR=ON \
			$(CMAKE_FLAGS) >/dev/null && \
		cmake --build build-release-$$compiler -j $(JOBS) || exit 1; \
	done

# The editor as a web page, built with Emscripten in build-web/, the site to publish in
# build-web/site/; `make serve` shows it on http://127.0.0.1:8000/ for a look, with the
# headers a deployment should send.
.PHONY: web serve
web:
	@JOBS=$(JOBS) sh web/build.sh build-web

serve: web
	@python3 web/serve.py build-web/site --bind 127.0.0.1 --port 8000

clean:
	rm -rf $(BUILD)
