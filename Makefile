# The two commands that do all the set-up on a fresh machine:
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test headless
# Also: make sanitize (the tests under ASan/UBSan), make bench.
JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS = -DQUORVEL_WERROR=$(WERROR)

.PHONY: deps play test sanitize bench build-default build-release clean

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

# The in-process cases first, then the real window beside a minimal Qt
# program; one table with every figure against its budget. It reports, it
# does not fail on a figure over budget. QUORVEL_BENCH_RUNS=N: paired runs.
bench: build-release
	./build/release/bench/quorvel_bench --benchmark_out=build/release/bench/results.json \
	  --benchmark_out_format=json
	python3 bench/system/run.py build/release build/release/bench/results.json

clean:
	rm -rf build
