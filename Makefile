# make play   builds the game and opens its window
# make test   builds everything with sanitizers and runs every test
# make test-references  makes the reference pictures again (popups, boards, hover and focus; after a change of the art on purpose)
# make tsan   builds the suite with ThreadSanitizer and runs it (reports in uninstrumented libraries: scripts/tsan.supp)
# make bench  builds optimised and prints the benchmark figures, then the whole program's
#             (start-up, memory, a still window's CPU, level verification: bench/process-figures)
# make soak   game-soak and crash-soak
# make game-soak   builds optimised and runs the long random session (SOAK_ACTIONS, SOAK_SEED)
# make fuzz   builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS
# make fuzz-merge  adds the fewest inputs of those runs that reach new code to the corpora
# make crash-soak  the kill tests of the saved files and of their mending at full length (CRASH_KILLS kills)
# make dist   from scratch in build/dist: dist/cattery_VERSION+deb12_amd64.deb and +deb13 (checked
#             by lintian), dist/cattery-web-VERSION.zip from make web, dist/cattery-VERSION.tar.gz
# make dist-test   make dist, then installs each package into a clean root of its release and
#             plays it there, builds the source release, and builds everything again elsewhere
#             to compare the bytes
# make web        builds the browser version into build/web/ (its toolchain: scripts/install-web-deps)
# make web-serve  serves build/web/ on http://127.0.0.1:$(WEB_PORT)/ for a person to open
# make web-test   headless Chromium tests of build/web/ at a desktop size and as a phone, and of its saved folder (make test runs it)
# make web-bench  the browser build's figures: bytes sent, time to the first frame, a frame's cost
# make web-shots  the browser build's screenshots to look at, in the three engines, in build/web-shots/
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RELEASE := build/release
TESTDIR := build/test
SOAKDIR := build/soak
SOAK_ACTIONS ?= 250000
SOAK_SEED ?= 1

.PHONY: deps play test test-references tsan bench release clean fuzz fuzz-build fuzz-merge crash-soak game-soak soak
.PHONY: web-deps web web-serve web-test web-bench web-shots

deps:
	@scripts/install-deps

$(RELEASE)/CMakeCache.txt:
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DCATTERY_TESTS=OFF -DCATTERY_BENCH=ON

release: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)

play: release
	$(RELEASE)/cattery $(ARGS)

$(TESTDIR)/CMakeCache.txt:
	cmake -S . -B $(TESTDIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g" -DCATTERY_SANITIZE=ON -DCATTERY_BENCH=OFF

test: deps $(TESTDIR)/CMakeCache.txt
	cmake --build $(TESTDIR) -j $(JOBS)
	ctest --test-dir $(TESTDIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory web-test

# ThreadSanitizer over the suite, the executables the tests start included. Debian's glib, cairo,
# librsvg, SDL and fontconfig are not instrumented: what it reports inside them is suppressed
# by name in scripts/tsan.supp, never a frame of ours.
TSANDIR := build/tsan
TSAN_FLAGS := -fsanitize=thread -fno-omit-frame-pointer

$(TSANDIR)/CMakeCache.txt:
	cmake -S . -B $(TSANDIR) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1 -g $(TSAN_FLAGS)" -DCMAKE_C_FLAGS="-O1 -g $(TSAN_FLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(TSAN_FLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(TSAN_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(TSAN_FLAGS)" \
	  -DCATTERY_BENCH=OFF

tsan: deps $(TSANDIR)/CMakeCache.txt
	cmake --build $(TSANDIR) -j $(JOBS)
	TSAN_OPTIONS="suppressions=$(CURDIR)/scripts/tsan.supp halt_on_error=1 exitcode=66 second_deadlock_stack=1 history_size=4" \
	  ctest --test-dir $(TSANDIR) --output-on-failure -j $(JOBS) $(if $(TSAN_TESTS),-R '$(TSAN_TESTS)')

bench: release
	$(RELEASE)/cattery_bench
	bench/process-figures $(RELEASE)

$(SOAKDIR)/CMakeCache.txt:
	cmake -S . -B $(SOAKDIR) -DCMAKE_BUILD_TYPE=Release -DCATTERY_BENCH=OFF

game-soak: deps $(SOAKDIR)/CMakeCache.txt
	cmake --build $(SOAKDIR) -j $(JOBS) --target cattery_tests
	CATTERY_SOAK_ACTIONS=$(SOAK_ACTIONS) CATTERY_SOAK_SEED=$(SOAK_SEED) SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
	  $(SOAKDIR)/cattery_tests --gtest_filter='Soak.*' --gtest_brief=1

FUZZDIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= level_reader skin_state_reader pref_store_reader catalogue_reader step_field data_folder

$(FUZZDIR)/CMakeCache.txt:
	cmake -S . -B $(FUZZDIR) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
	  -DCMAKE_CXX_FLAGS="-O2 -g" -DCATTERY_FUZZ=ON -DCATTERY_TESTS=OFF -DCATTERY_BENCH=OFF

fuzz-build:
	@CATTERY_EXTRA_DEPS=1 scripts/install-deps
	@$(MAKE) --no-print-directory $(FUZZDIR)/CMakeCache.txt
	cmake --build $(FUZZDIR) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	fuzz/run-targets $(FUZZDIR) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-merge: fuzz-build
	fuzz/run-targets --merge $(FUZZDIR) 0 $(FUZZ_TARGETS)

CRASH_KILLS ?= 1000

crash-soak: deps $(TESTDIR)/CMakeCache.txt
	cmake --build $(TESTDIR) -j $(JOBS) --target cattery_tests
	CATTERY_KILL_ROUNDS=$(CRASH_KILLS) $(TESTDIR)/cattery_tests --gtest_filter='CrashSafety.ShopSaves*:CrashSafety.Mending*'

soak: game-soak crash-soak

# The reference pictures (tests/screens/reference/), made again when the art changes on purpose.
test-references: deps $(TESTDIR)/CMakeCache.txt
	cmake --build $(TESTDIR) -j $(JOBS) --target cattery_tests
	CATTERY_UPDATE_REFERENCES=1 SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy \
	  $(TESTDIR)/cattery_tests --gtest_filter='PopupScreenshots.*:ArtContent.BoardsOfLevels*:Screenshots.AHoveredButtonAndTheFocusRing' --gtest_brief=1

WEB_PORT ?= 8080
WEB_NODE := NODE_PATH=$${CATTERY_WEB_NODE:-/var/cache/cattery/web-node}/node_modules node

web-deps:
	@scripts/install-web-deps

web: web-deps
	JOBS=$(JOBS) scripts/web-build

web-serve: web
	node tests/web/server.js build/web $(WEB_PORT)

# Compared with the native headless frame of the test build (the sanitized one make test has).
web-test: web $(TESTDIR)/CMakeCache.txt
	cmake --build $(TESTDIR) -j $(JOBS) --target cattery cattery-levels
	$(WEB_NODE) tests/web/web-test.js build/web $(TESTDIR)
	$(WEB_NODE) tests/web/storage-test.js build/web

web-bench: web
	$(WEB_NODE) bench/web-bench.js build/web

web-shots: web $(TESTDIR)/CMakeCache.txt
	cmake --build $(TESTDIR) -j $(JOBS) --target cattery-levels
	$(WEB_NODE) tests/web/screenshots.js build/web $(TESTDIR) build/web-shots

clean:
	rm -rf build

# The packages, the web zip and the source release, from scratch, with the version CMake's
# project() sets and every date the commit's (SOURCE_DATE_EPOCH), so they build the same twice.
VERSION := $(shell sed -n '/^project/s/.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DISTDIR := build/dist
WEB_ROOT ?= /var/cache/cattery/web-root
DEB12 := dist/cattery_$(VERSION)+deb12_amd64.deb
DEB13 := dist/cattery_$(VERSION)+deb13_amd64.deb
WEBZIP := dist/cattery-web-$(VERSION).zip
SRCTAR := dist/cattery-$(VERSION).tar.gz
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
export SOURCE_DATE_EPOCH

.PHONY: dist dist-deps dist-deb dist-web dist-src dist-test

dist: dist-deb dist-web dist-src

dist-deps: deps
	@scripts/install-dist-deps

# Debian 12's package here, Debian 13's in the browser toolchain's Debian 13 root; each
# checked by its release's lintian, appstreamcli and desktop-file-validate.
dist-deb: dist-deps
	rm -rf $(DISTDIR)/deb12 $(DISTDIR)/deb13
	mkdir -p dist
	rm -f dist/cattery_*.deb
	JOBS=$(JOBS) packaging/build-deb . $(DISTDIR)/deb12 dist
	JOBS=$(JOBS) packaging/in-root $(WEB_ROOT) . packaging/build-deb . $(DISTDIR)/deb13 dist
	packaging/check-deb $(DEB12)
	packaging/in-root $(WEB_ROOT) . packaging/check-deb $(DEB13)

# The browser build (build/web/) packed as a static site.
dist-web: web dist-deps
	packaging/web-zip build/web $(WEBZIP) $(VERSION)

dist-src:
	packaging/source-release $(SRCTAR) $(VERSION)

# Each package installed with apt into a clean root of its release and played there; the
# source release built and installed; everything built again in another folder and compared.
dist-test: dist
	JOBS=$(JOBS) packaging/dist-test $(VERSION)
