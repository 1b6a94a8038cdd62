#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each one for FUZZ_SECONDS
# (default 60) from its seed corpus in fuzz/corpus/<target>/. Fails when any target finds a
# crash, a leak or a broken invariant; the input that did it is left in build-fuzz/findings/.
# The mutations follow a fixed seed (FUZZ_SEED, default 1), so a run repeats what an earlier run
# with the same sources and corpus tried; FUZZ_SEED=0 picks a new seed each run, for exploring.
#   FUZZ_SECONDS=300 bash fuzz/run.sh            every target, five minutes each
#   FUZZ_SEED=0 FUZZ_SECONDS=1800 bash fuzz/run.sh   half an hour each, new mutations
#   bash fuzz/run.sh fuzz_prefs                  one target
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${FUZZ_BUILD_DIR:-build-fuzz}"
SECONDS_EACH="${FUZZ_SECONDS:-60}"
SEED="${FUZZ_SEED:-1}"
JOBS="${JOBS:-$(nproc)}"

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKESTRUNE_FUZZ=ON -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF -DKESTRUNE_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" --target kestrune_fuzzers

if [ "$#" -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for exe in "$BUILD_DIR"/fuzz/fuzz_*; do
    [ -x "$exe" ] && targets+=("$(basename "$exe")")
  done
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for t in "${targets[@]}"; do
  seeds="fuzz/corpus/$t"
  if [ ! -d "$seeds" ]; then
    echo "fuzz: $t has no seed corpus in $seeds" >&2
    failed+=("$t")
    continue
  fi
  # New inputs go to a scratch corpus, so the committed seeds stay as they are.
  work="$BUILD_DIR/corpus/$t"
  findings="$BUILD_DIR/findings/$t"
  mkdir -p "$work" "$findings"
  log="$BUILD_DIR/$t.log"
  extra=()
  case "$t" in
    # fontconfig fills parts of its live configuration lazily, the first time a rule is used,
    # and keeps them where the leak check cannot see them while the configuration is open:
    # the check after each input then reports them as leaks. They are freed when the font
    # closes, so this target's leaks are checked once, at exit, after the font has closed.
    fuzz_ui_text) extra=(-detect_leaks=0) ;;
  esac
  echo "== fuzz $t for ${SECONDS_EACH}s, seed $SEED"
  if "$BUILD_DIR/fuzz/$t" -seed="$SEED" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
       -max_len=65536 -print_final_stats=1 "${extra[@]}" -artifact_prefix="$findings/" "$work" "$seeds" >"$log" 2>&1; then
    runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "fuzz: $t ran ${runs:-?} inputs, no crash"
  else
    echo "fuzz: $t FAILED; the last lines of $log:" >&2
    tail -n 40 "$log" >&2
    failed+=("$t")
  fi
done

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz: crashes or errors in ${failed[*]} (inputs in $BUILD_DIR/findings/)" >&2
  exit 1
fi
echo "fuzz: ${#targets[@]} targets, no crash"
