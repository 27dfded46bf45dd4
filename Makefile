BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test soak fuzz fuzz-build clean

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

clean:
	rm -rf $(BUILD)
