BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench package clean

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
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A Debian package of the editor, the replay tool and the converter, in $(BUILD)/.
package: build
	@cmake --build $(BUILD) --target package

# Release build of the benchmarks; prints the figures against their floors.
bench: deps
	@cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DTESSELCRAFT_BENCH=ON -DTESSELCRAFT_TESTS=OFF >/dev/null
	@cmake --build build-bench -j $(JOBS)
	./build-bench/tesselcraft_bench --benchmark_min_time=0.2

clean:
	rm -rf $(BUILD)
