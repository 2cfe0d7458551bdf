# make play   builds the game and opens its window
# make test   builds everything with sanitizers and runs every test
# make bench  builds optimised and prints the benchmark figures
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
TESTDIR := build/test

.PHONY: deps play test bench release clean

deps:
	@scripts/install-deps

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DCATTERY_TESTS=OFF

release: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

play: release
	$(RELEASE)/cattery $(ARGS)

$(TESTDIR)/CMakeCache.txt:
	cmake -S . -B $(TESTDIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" -DCATTERY_SANITIZE=ON -DCATTERY_BENCH=OFF

test: deps $(TESTDIR)/CMakeCache.txt
	cmake --build $(TESTDIR) -j $(JOBS)
	ctest --test-dir $(TESTDIR) --output-on-failure -j $(JOBS)

bench: release
	$(RELEASE)/cattery_bench

clean:
	rm -rf build
