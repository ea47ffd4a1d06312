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
# target binary, then its seed corpus folder under fuzz/corpus
targets=(
  "quorvel_fuzz_settings settings"
)
for entry in "${targets[@]}"; do
  read -r name corpus <<<"$entry"
  mkdir -p "$build/corpus/$corpus"
  echo "== $name: ${seconds}s"
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
    "$build/fuzz/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/" \
      "$build/corpus/$corpus" "fuzz/corpus/$corpus"
done
