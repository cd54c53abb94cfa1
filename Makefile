# The entry points: `make run` (the headless main job), `make test` (every test),
# `make play` (the game in a desktop window) and `make install` / `make uninstall`.
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: run test play install uninstall deps build-release build-dev bench format clean

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

build-dev: deps
	@cmake --preset dev >/dev/null
	@cmake --build --preset dev -j $(JOBS)

run: build-release
	./build/release/src/app/capeline race --fresh

# Needs a display: say so before building anything when there is none.
play:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "make play: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it on a desktop," \
	       "or look at a screenshot: xvfb-run -a ./build/release/src/app/capeline play --screenshot shot.png" >&2; \
	  exit 1; \
	fi
	@$(MAKE) --no-print-directory build-release
	./build/release/src/app/capeline play

# The release binary, its content, the menu entry and the icons under PREFIX (DESTDIR honoured);
# build/release/install_manifest.txt lists what was put there, for `make uninstall`.
install: build-release
	cmake --install build/release --prefix "$(PREFIX)"

uninstall:
	@bash scripts/uninstall.sh build/release/install_manifest.txt

test: build-dev
	ctest --preset dev -j $(JOBS)

bench: build-release
	./build/release/bench/capeline_bench

# Formats the C++ lines changed since BASE (default: what is not committed yet) by .clang-format.
BASE ?= HEAD
format:
	@bash scripts/format.sh $(BASE)

clean:
	rm -rf build
