# SPDX-License-Identifier: GPL-3.0-or-later
# Thin wrapper: deps, build, test, run, demo. CMake does the real work.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build test asan tsan fuzz soak run demo deb screenshots bench clean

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

# The Qt-free core under ThreadSanitizer, and the window's threads (live panel, transfer worker,
# the adapter follower, the port dialog's find, the batch station) through their Qt Test suites;
# the first report fails the run. Qt itself is not instrumented, so tests/tsan.supp names, entry by
# entry, what it cannot see.
TSAN_APP_TESTS = live_panel_test transfer_actions_test port_follower_test com_port_dialog_test \
                 station_dialog_test
tsan: deps
	cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKVX_TSAN=ON
	cmake --build build-tsan -j $(JOBS) --target model_tests files_tests link_tests sim_tests \
		panel_tests cli_tests fuzz_targets kvx3180-sim kvx3180-cli $(TSAN_APP_TESTS)
	cd build-tsan && export TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" && \
		ctest --output-on-failure -j $(JOBS) --timeout 300 -E '^app\.' && \
		ctest --output-on-failure --timeout 300 -R '^app\.($(subst $() ,|,$(TSAN_APP_TESTS)))$$'

# Each fuzz target for FUZZ_SECONDS under libFuzzer with ASan and UBSan (clang). New inputs go to
# build-fuzz/corpus; the seeds in tests/fuzz/corpus stay as committed.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = config_file program_settings transfer_jobs text_codecs page_pass unit_table
fuzz:
	@bash scripts/deps.sh --fuzz
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DKVX_GUI=OFF -DKVX_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS) --target fuzz_targets
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p build-fuzz/corpus/$$t && \
		echo "fuzz_$$t: $(FUZZ_SECONDS) s" && \
		build-fuzz/bin/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
			-artifact_prefix=build-fuzz/crash-$$t- build-fuzz/corpus/$$t tests/fuzz/corpus/$$t \
			2>build-fuzz/fuzz_$$t.log || { tail -40 build-fuzz/fuzz_$$t.log; exit 1; }; \
		grep -E '^stat::number_of_executed_units|^Done' build-fuzz/fuzz_$$t.log; \
	done

# The window-free stack against the simulator for SOAK_MINUTES; not part of CI.
SOAK_MINUTES ?= 10
soak: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target kvx3180-soak
	$(BUILD)/bin/kvx3180-soak $(SOAK_MINUTES)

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
	JOBS=$(JOBS) bash packaging/build-deb.sh build-deb

screenshots: build
	bash scripts/screenshots.sh $(BUILD)/bin

bench: build
	@for b in $(BUILD)/bin/bench-*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) build-asan build-tsan build-fuzz build-deb
