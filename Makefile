# The two commands that do all the set-up on a fresh machine:
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test headless
# Also: make sanitize (the tests under ASan/UBSan), make bench, make fuzz
# (every libFuzzer target for FUZZ_SECONDS each, built with clang).
JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS = -DQUORVEL_WERROR=$(WERROR)

.PHONY: deps play test sanitize bench fuzz build-default build-release clean

deps:
	@bash tools/install-deps.sh

build-default: deps
	cmake --preset default $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset default -j $(JOBS)

build-release: deps
	cmake --preset release $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset release -j $(JOBS)

play: build-release
	./build/release/quorvel

test: build-default
	QT_QPA_PLATFORM=offscreen ctest --preset default -j $(JOBS)

sanitize: deps
	cmake --preset sanitize $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset sanitize -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --preset sanitize -j $(JOBS)

bench: build-release
	./build/release/bench/quorvel_bench

FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
