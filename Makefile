# Highway Throttle: one-command set-up, build, play and test.

BUILD_DIR    ?= build
SANITIZE_DIR ?= build-sanitize
TSAN_DIR     ?= build-tsan
FUZZ_DIR     ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 6
BUILD_TYPE   ?= RelWithDebInfo
JOBS         ?= $(shell nproc)
CMAKE_FLAGS  ?=

.PHONY: deps configure build play test test-sanitize test-tsan fuzz models clean

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# In a window when one opens; without a display, a three-minute headless ride on autopilot. The
# game talks to its own operations server on loopback, started for the run and stopped after it.
play: build
	@bash scripts/play.sh $(BUILD_DIR) --demo-without-window --report $(BUILD_DIR)/last-run.json

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

$(SANITIZE_DIR)/build.ninja: | deps
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHT_SANITIZE=ON $(CMAKE_FLAGS) >/dev/null

test-sanitize: deps $(SANITIZE_DIR)/build.ninja
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# The bikes' model files in assets/models/, made again from the Blender scripts in tools/models/.
# Needs Debian's blender; building and testing only read the committed files.
models:
	@blender --background --factory-startup --python tools/models/build_bikes.py -- assets
# The suite and a headless demo ride under ThreadSanitizer; tests/tsan.supp names the only code let
# off: libraries built without it that run threads of their own (the GL driver, the test web server).
$(TSAN_DIR)/build.ninja: | deps
	@cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHT_TSAN=ON $(CMAKE_FLAGS) >/dev/null

test-tsan: deps $(TSAN_DIR)/build.ninja
	@cmake --build $(TSAN_DIR) -j $(JOBS)
	@TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1" \
		ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS)
	@TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp halt_on_error=1" \
		bash scripts/play.sh $(TSAN_DIR) --demo-without-window --data-dir $(TSAN_DIR)/ride-data \
		--report $(TSAN_DIR)/ride-report.json

# Every libFuzzer target for FUZZ_SECONDS each, FUZZ_JOBS at a time; fails on any crash.
$(FUZZ_DIR)/build.ninja: | deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHT_FUZZ=ON \
		$(CMAKE_FLAGS) >/dev/null

fuzz: deps $(FUZZ_DIR)/build.ninja
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzzers
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/run-fuzzers.sh $(FUZZ_DIR)

clean:
	@rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR) $(FUZZ_DIR)
