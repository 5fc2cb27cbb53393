# SPDX-License-Identifier: MIT
# Two entry points: `make play` builds and starts the game, `make test` builds and runs every test.
JOBS ?= $(shell nproc)

.PHONY: deps build test play bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

test: build
	ctest --preset default -j $(JOBS)

# The game in a window (./build/src/app/shengji --help for its options).
play: build
	./build/src/app/shengji

# Every benchmark program: the rules, the simulator, the expert seat, one engine frame, and the table's when
# it is built.
bench: build
	./build/bench/shengji-bench
	./build/bench/shengji-sim-bench
	./build/bench/expert-bench
	./build/tools/engine-demo/engine-bench
	[ ! -x ./build/bench/ui-bench ] || ./build/bench/ui-bench

clean:
	rm -rf build build-asan build-tsan build-nogui
