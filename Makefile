# The two commands that do all the set-up on a fresh machine:
#   make play   install what is missing, build, start the game
#   make test   install what is missing, build, run every test headless
# Also: make sanitize (the tests under ASan/UBSan), make bench, make package
# (the Debian package, build/package/quorvel_*.deb, installed to /usr).
# The browser: make web (build/web/web), make web-test, make web-play.
# make fuzz: every libFuzzer target for FUZZ_SECONDS each, built with clang.
JOBS ?= $(shell nproc)
WERROR ?= OFF
CMAKE_FLAGS = -DQUORVEL_WERROR=$(WERROR)

.PHONY: deps play test sanitize bench package fuzz build-default build-release clean web web-test web-play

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
# The cases' repetitions run shuffled among each other's: a neighbour's
# minute of load on the shared machine then slows one repetition of many
# cases, not every repetition of one, and each case's median stays its own.
# Then the browser's CPU per GO beside the desktop's (bench/web), the page
# built first.
bench: build-release
	./build/release/bench/quorvel_bench --benchmark_out=build/release/bench/results.json \
	  --benchmark_out_format=json --benchmark_enable_random_interleaving=true
	python3 bench/system/run.py build/release build/release/bench/results.json
	@if command -v chromium >/dev/null; then $(MAKE) --no-print-directory web; fi
	@if command -v chromium >/dev/null; then \
	  python3 bench/web/browser_cpu.py --web build/web/web --desktop build/release \
	    --out build/release/bench/browser-figures.md; \
	else echo "browser CPU per GO skipped: chromium not installed (make deps)"; fi

package: deps
	cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DQUORVEL_BUILD_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build/package -j $(JOBS)
	cd build/package && cpack -G DEB

# The browser build: Emscripten's optimiser needs Debian's node modules.
WEB_ENV = NODE_PATH=/usr/share/nodejs

web: deps
	$(WEB_ENV) cmake --preset web $(CMAKE_FLAGS) >/dev/null
	$(WEB_ENV) cmake --build --preset web -j $(JOBS)

# The game's page is checked against the desktop's quorvel-cli.
web-test: web
	cmake --preset default $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset default -j $(JOBS) --target quorvel-cli quorvel_sounds
	$(WEB_ENV) ctest --preset web -j $(JOBS)

# Serves the page on 127.0.0.1 (a free port; PORT=8000 to choose) until Ctrl-C.
web-play: web
	python3 web/serve.py --root build/web/web $(if $(PORT),--port $(PORT))

FUZZ_SECONDS ?= 60
fuzz: deps
	cmake --preset fuzz $(CMAKE_FLAGS) >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	bash fuzz/run.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
