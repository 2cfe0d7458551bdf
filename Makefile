# make play   builds the game and opens its window
# make test   builds everything with sanitizers and runs every test
# make bench  builds optimised and prints the benchmark figures
# make soak   builds optimised and runs the long random session (SOAK_ACTIONS, SOAK_SEED)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
TESTDIR := build/test
SOAKDIR := build/soak
SOAK_ACTIONS ?= 250000
SOAK_SEED ?= 1

.PHONY: deps play test bench soak release clean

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

$(SOAKDIR)/CMakeCache.txt:
	cmake -S . -B $(SOAKDIR) -DCMAKE_BUILD_TYPE=Release -DCATTERY_BENCH=OFF

soak: deps $(SOAKDIR)/CMakeCache.txt
	cmake --build $(SOAKDIR) -j $(JOBS) --target cattery_tests
	CATTERY_SOAK_ACTIONS=$(SOAK_ACTIONS) CATTERY_SOAK_SEED=$(SOAK_SEED) SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
	  $(SOAKDIR)/cattery_tests --gtest_filter='Soak.*' --gtest_brief=1

clean:
	rm -rf build
