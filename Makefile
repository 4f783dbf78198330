# Thin wrapper: deps, build, test, run, demo. CMake does the real work.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build test asan run demo screenshots bench clean

all: build

deps:
	@bash scripts/deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# The Qt-free core again under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKVX_GUI=OFF -DKVX_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS) --timeout 300

run: build
	@if [ -x $(BUILD)/bin/kvx3180-programmer ]; then $(BUILD)/bin/kvx3180-programmer; \
	else echo "kvx3180-programmer: not built yet"; fi

demo: build
	@if [ -x scripts/demo.sh ]; then bash scripts/demo.sh $(BUILD)/bin; \
	else echo "demo: not built yet"; fi

screenshots: build
	bash scripts/screenshots.sh $(BUILD)/bin

bench: build
	@for b in $(BUILD)/bin/bench-*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) build-asan
