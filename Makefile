# make run          installs what is missing, builds and starts the game
# make test         installs what is missing, builds with sanitizers and runs every test
# make bench        builds optimised and runs the benchmarks
# make package      builds the Debian package build/package/ironpolis_<version>_<arch>.deb and lints it
# make fuzz         builds the fuzz targets with clang and runs each for FUZZ_SECONDS
# make screenshots  makes every picture of the README again, in docs/screenshots/
# make fresh-check  (root) sets the game up on a new minimal Debian 12 as a new user would
# make web          builds the game for the browser into build/web/ (the libraries it links are
#                   built once from Debian's sources by scripts/web-deps, into a cache outside the clone)
# make web-run      serves the browser build on 127.0.0.1 (HOST=ADDR: HTTPS on that address, for a phone)
JOBS ?= $(shell nproc)
RUN_DIR := build/release
TEST_DIR := build/test
PACKAGE_DIR := build/package
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
WEB_DIR := build/web
WEB_BUILD_DIR := build/wasm
PORT ?= 8080

# Every build folder is configured the same fast way: Ninja and ccache (scripts/install-deps adds
# both). A build folder keeps the generator it was first configured with, so -G is given only to
# a new one; `make clean` starts them all anew.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))
launcher = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
configure = cmake -S $(1) -B $(2) $(call generator,$(2)) $(launcher)
RELEASE := -DCMAKE_BUILD_TYPE=Release -DIRONPOLIS_TESTS=OFF

.PHONY: run test bench package fuzz screenshots fresh-check web web-run deps clean

# deps installs what the build and the tests need; deps-<group> that and a group of its own.
deps:
	@scripts/install-deps base
deps-%:
	@scripts/install-deps base $*

# Builds everything `cmake --install` installs (the icons, the feed server) along with the game.
run: deps
	$(call configure,.,$(RUN_DIR)) $(RELEASE) -DIRONPOLIS_BENCH=OFF
	cmake --build $(RUN_DIR) -j$(JOBS)
	$(RUN_DIR)/ironpolis

# The browser build's tests drive headless chromium (the web group) on the page `make web` builds.
test: web
	$(call configure,.,$(TEST_DIR)) -DCMAKE_BUILD_TYPE=Debug -DIRONPOLIS_SANITIZE=ON
	cmake --build $(TEST_DIR) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(TEST_DIR) --output-on-failure -j$(JOBS)

bench: deps
	$(call configure,.,$(RUN_DIR)) $(RELEASE) -DIRONPOLIS_BENCH=ON
	cmake --build $(RUN_DIR) -j$(JOBS) --target ironpolis_bench
	$(RUN_DIR)/bench/ironpolis_bench

package: deps-package
	$(call configure,.,$(PACKAGE_DIR)) $(RELEASE) -DIRONPOLIS_BENCH=OFF -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PACKAGE_DIR) -j$(JOBS)
	cd $(PACKAGE_DIR) && cpack
	lintian --fail-on error,warning $(PACKAGE_DIR)/ironpolis_*.deb

# The pictures come from the same build as `make run`; `make test` checks the committed ones.
screenshots: deps
	$(call configure,.,$(RUN_DIR)) $(RELEASE) -DIRONPOLIS_BENCH=OFF
	cmake --build $(RUN_DIR) -j$(JOBS)
	scripts/screenshots $(RUN_DIR)

# Slow and needs root, so not part of `make test`; run it after changing how the game is set up.
fresh-check: deps-fresh-check
	scripts/fresh-check

fuzz: deps
	$(call configure,fuzz,$(FUZZ_DIR)) -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

# emcc links only with Debian's acorn on node's module path. The page's icons are drawn by the
# game's own icon tool, built natively.
web: deps-web
	deps=$$(WEB_DEPS_JOBS=$(JOBS) scripts/web-deps) && \
	  NODE_PATH=/usr/share/nodejs emcmake $(call configure,.,$(WEB_BUILD_DIR)) -DCMAKE_BUILD_TYPE=Release \
	    -DIRONPOLIS_TESTS=OFF -DIRONPOLIS_BENCH=OFF -DIRONPOLIS_WEB_DEPS=$$deps -DIRONPOLIS_WEB_OUT=$(CURDIR)/$(WEB_DIR)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD_DIR) -j$(JOBS)
	$(call configure,.,$(RUN_DIR)) $(RELEASE) -DIRONPOLIS_BENCH=OFF
	cmake --build $(RUN_DIR) -j$(JOBS) --target ironpolis_make_icon
	@mkdir -p $(WEB_DIR)/icons
	$(RUN_DIR)/tools/ironpolis_make_icon --size 192 --png $(WEB_DIR)/icons/icon-192.png --svg $(WEB_DIR)/icons/icon.svg
	$(RUN_DIR)/tools/ironpolis_make_icon --size 512 --png $(WEB_DIR)/icons/icon-512.png

web-run: web
	$(call configure,.,$(RUN_DIR)) $(RELEASE) -DIRONPOLIS_BENCH=OFF
	cmake --build $(RUN_DIR) -j$(JOBS) --target ironpolis_web_server
	$(RUN_DIR)/tools/web_server/ironpolis_web_server $(WEB_DIR) --port $(PORT) $(if $(HOST),--host $(HOST))

clean:
	rm -rf build
