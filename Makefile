# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper: deps, build, test, run, demo. CMake does the real work.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build test asan run demo deb screenshots bench clean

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

# Only the two programs the demo runs, not the tests.
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target kvx3180-programmer kvx3180-sim
	@if [ -x scripts/demo.sh ]; then bash scripts/demo.sh $(BUILD)/bin; \
	else echo "demo: not built yet"; fi

# kvx3180-programmer_VERSION_ARCH.deb in this folder, built without the tests in build-deb.
deb:
	bash packaging/build-deb.sh build-deb

screenshots: build
	bash scripts/screenshots.sh $(BUILD)/bin

bench: build
	@for b in $(BUILD)/bin/bench-*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) build-asan build-deb
