#!/usr/bin/env bash
# Runs every fuzz target for a bounded time on its seed corpus:
#   bash fuzz/run.sh [SECONDS-PER-TARGET]   (default 60)
# New inputs a run finds go to build/fuzz/corpus/NAME (the seeds in the
# repository stay as they are); a crash, hang, leak or failed check stops
# the run with the input saved as build/fuzz/crash-* (or timeout-*, leak-*).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/fuzz
# target binary, its seed corpus folder under fuzz/corpus, its memory limit
# in MB (a window the size of the largest display holds about 1.3 GB of
# canvas, and a resize keeps the old one until the copy is made), whether
# each input is checked for leaks (the window system keeps caches across
# the action fuzzer's windows, so every input would be run twice and the heap
# scanned for nothing; the soak test checks the game for leaks instead)
targets=(
  "quorvel_fuzz_settings settings 2048 1"
  "quorvel_fuzz_actions actions 4096 0"
  "quorvel_fuzz_records records 2048 1"
)
for entry in "${targets[@]}"; do
  read -r name corpus rss leaks <<<"$entry"
  mkdir -p "$build/corpus/$corpus"
  echo "== $name: ${seconds}s"
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb="$rss" -detect_leaks="$leaks" \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/" \
      "$build/corpus/$corpus" "fuzz/corpus/$corpus"
done
