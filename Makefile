# make play: install what is missing, build, start the game.
# make test: install what is missing, build, run every test through CTest.
# make serve: build, then run the accounts and cloud-save server on 127.0.0.1:47110 and its
# room service on UDP 47111.
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra CMake settings, e.g. CMAKE_FLAGS=-DGRAVELON_WERROR=ON (CI does).
CMAKE_FLAGS ?=
# clang++: g++ 12 miscompiles the destruction of some coroutine temporaries, which the
# game's timed sequences rely on (see the engine's sequence tests).
export CC := clang
export CXX := clang++

.PHONY: deps build play test bench serve clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/gravelon

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Extra gravelond flags, e.g. SERVE_FLAGS="--config gravelond.toml" (docs/hosting.md).
SERVE_FLAGS ?=
serve: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target gravelond
	$(BUILD)/gravelond $(SERVE_FLAGS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) build-asan build-fuzz
