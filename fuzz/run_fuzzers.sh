#!/bin/sh
# Runs every fuzz target of a fuzz build for a fixed time, all at once, each from its
# seed corpus (fuzz/corpus/NAME) and the inputs of the faults found before
# (fuzz/regressions/NAME). Fails when any target finds a crash, and prints the input.
#   sh fuzz/run_fuzzers.sh BUILD_DIR SECONDS [EXTRA LIBFUZZER FLAGS...]
set -u
build=$1
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-run
rm -rf "$work"
mkdir -p "$work"

# The longest input worth trying: a few hundred keys, a file a little past its format's
# size, a whole screen image.
max_len() {
  case $1 in
    picture_fuzzer) echo 1024 ;;
    palette_fuzzer) echo 2048 ;;
    screen_image_fuzzer) echo 66000 ;;
    recovery_file_fuzzer) echo 32768 ;;
    palette_image_fuzzer) echo 16384 ;;
    palette_ase_fuzzer | palette_aco_fuzzer | palette_riff_fuzzer | palette_detect_fuzzer) echo 8192 ;;
    palette_hex_fuzzer | palette_paintnet_fuzzer | palette_gimp_fuzzer) echo 4096 ;;
    *) echo 1024 ;;
  esac
}

targets=""
for fuzzer in "$build"/*_fuzzer; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  targets="$targets $name"
  mkdir -p "$work/$name/corpus"
  regressions=$here/regressions/$name
  [ -d "$regressions" ] || regressions=
  (
    "$fuzzer" -max_total_time="$seconds" -max_len="$(max_len "$name")" -print_final_stats=1 \
      -artifact_prefix="$work/$name/" "$@" \
      "$work/$name/corpus" "$here/corpus/$name" $regressions \
      >"$work/$name/log" 2>&1
    echo $? >"$work/$name/status"
  ) &
done
wait

passed=0
failed=0
for name in $targets; do
  log=$work/$name/log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -n 1)
  if [ "$(cat "$work/$name/status")" = 0 ]; then
    passed=$((passed + 1))
    echo "fuzz $name: ${runs:-?} inputs, $cov, no crash"
    continue
  fi
  failed=$((failed + 1))
  echo "fuzz $name: CRASH after ${runs:-?} inputs"
  grep -v '^#[0-9]' "$log" | tail -n 60
  for input in "$work/$name"/crash-* "$work/$name"/leak-* "$work/$name"/timeout-* \
    "$work/$name"/oom-*; do
    [ -f "$input" ] || continue
    echo "--- crashing input $input, $(wc -c <"$input") bytes:"
    od -A d -t x1 "$input" | head -n 40
    if [ -x "$build/fuzz_seeds" ]; then
      echo "--- as keys:"
      "$build/fuzz_seeds" --script "$input" "$name"
    fi
  done
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
