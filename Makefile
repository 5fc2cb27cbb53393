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

# Until the table lands, `make play` opens the engine demo window.
play: build
	@if [ -x ./build/src/app/shengji ]; then ./build/src/app/shengji; \
	else echo "The table is not built yet; showing the engine demo (Escape quits)."; \
	./build/tools/engine-demo/engine-demo; fi

bench: build
	./build/bench/shengji-bench
	./build/tools/engine-demo/engine-bench

clean:
	rm -rf build build-asan build-tsan
