# The two entry points: `make run` (the headless main job) and `make test` (every test).
JOBS ?= $(shell nproc)

.PHONY: run test deps build-release build-dev bench clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

run: build-release
	./build/release/src/app/capeline --help

test: build-dev
	ctest --preset dev -j $(JOBS)

bench: build-release
	./build/release/bench/capeline_bench

clean:
	rm -rf build
