# make run   installs what is missing, builds and starts the game
# make test  installs what is missing, builds with sanitizers and runs every test
# make bench builds optimised and runs the benchmarks
# make package builds the Debian package build/package/ironpolis_<version>_<arch>.deb
# make fuzz  builds the fuzz targets with clang and runs each for FUZZ_SECONDS
JOBS ?= $(shell nproc)
RUN_DIR := build/release
TEST_DIR := build/test
# The test build uses Ninja and ccache when they are installed (scripts/install-deps adds both);
# a build folder keeps the generator it was first configured with.
NINJA = $(if $(wildcard $(TEST_DIR)/CMakeCache.txt),,$(if $(shell command -v ninja),-G Ninja))
CCACHE = $(if $(shell command -v ccache),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
PACKAGE_DIR := build/package
FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: run test bench package fuzz deps clean

deps:
	@scripts/install-deps

run: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=Release -DIRONPOLIS_TESTS=OFF -DIRONPOLIS_BENCH=OFF
	cmake --build $(RUN_DIR) -j$(JOBS) --target ironpolis ironpolis_feed_server
	$(RUN_DIR)/ironpolis

test: deps
	cmake -S . -B $(TEST_DIR) $(NINJA) $(CCACHE) -DCMAKE_BUILD_TYPE=Debug -DIRONPOLIS_SANITIZE=ON
	cmake --build $(TEST_DIR) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(TEST_DIR) --output-on-failure -j$(JOBS)

bench: deps
	cmake -S . -B $(RUN_DIR) -DCMAKE_BUILD_TYPE=Release -DIRONPOLIS_TESTS=OFF -DIRONPOLIS_BENCH=ON
	cmake --build $(RUN_DIR) -j$(JOBS) --target ironpolis_bench
	$(RUN_DIR)/bench/ironpolis_bench

package: deps
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DIRONPOLIS_TESTS=OFF -DIRONPOLIS_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr
	cmake --build $(PACKAGE_DIR) -j$(JOBS)
	cd $(PACKAGE_DIR) && cpack

fuzz: deps
	cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j$(JOBS)
	fuzz/run $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
