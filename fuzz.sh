#!/usr/bin/env bash
# Fuzzes the plain core with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer.
#   ./fuzz.sh SECONDS   builds the targets with clang in build-fuzz/ and runs each for SECONDS
# Each target starts from a fresh corpus seeded by the sample generator and the test fixture
# writer (fuzz-out/corpus/TARGET). A crash, leak, sanitizer report or broken check stops that
# target, leaves the input that caused it in fuzz-out/crashes/TARGET/ and makes the script fail;
# the log of each target is fuzz-out/TARGET.log. Replay an input with
#   build-fuzz/TARGET fuzz-out/crashes/TARGET/crash-...
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

seconds=${1:-}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 SECONDS   (how long to run each fuzz target)" >&2
  exit 2
fi

shp_install_packages cmake ninja-build pkg-config clang-14 libclang-rt-14-dev
build="$SHP_ROOT/build-fuzz"
out="$SHP_ROOT/fuzz-out"
CC=clang-14 CXX=clang++-14 cmake -S "$SHP_ROOT/fuzz" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

rm -rf "$out"
"$build/make_seeds" "$out/seeds"

# Every target the build made, in a fixed order.
targets=()
for exe in "$build"/*_fuzzer; do [ -x "$exe" ] && targets+=("$(basename "$exe")"); done

export ASAN_OPTIONS="detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
failed=()
summary=()
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus" "$out/crashes/$target"
  cp "$out/seeds/$target"/* "$corpus/"
  echo "== $target: fuzzing for $seconds s"
  status=0
  "$build/$target" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
    -artifact_prefix="$out/crashes/$target/" "$corpus" >"$out/$target.log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log" | tail -1)
  files=$(find "$corpus" -type f | wc -l)
  bytes=$(du -sb "$corpus" | cut -f1)
  found=$(find "$out/crashes/$target" -type f | wc -l)
  line=$(printf '%-24s %12s runs  corpus %5s files %9s bytes  findings %s' \
    "$target" "${runs:-?}" "$files" "$bytes" "$found")
  summary+=("$line")
  if [ "$status" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed+=("$target")
    echo "   FAILED (exit $status); the report:"
    grep -E '^(==[0-9]+==|SUMMARY|[a-z_]+_fuzzer: |.*runtime error)' "$out/$target.log" | head -20 |
      sed 's/^/   /' || true
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "$out/$target.log" | sed 's/^/   /' || true
done

echo
echo "Fuzzing summary ($seconds s per target):"
printf '  %s\n' "${summary[@]}"
if [ "${#failed[@]}" -ne 0 ]; then
  echo "Findings in: ${failed[*]} (inputs in $out/crashes/, logs in $out/)" >&2
  echo "Copy each input into fuzz/regressions/TARGET/ so that ./test.sh replays it." >&2
  exit 1
fi
echo "No findings."
