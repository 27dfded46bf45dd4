#!/bin/sh
# Line coverage of the editor's code reached by each fuzz target's corpus: runs every
# input once through a build made with clang's source coverage, for example
#   cmake -S . -B build-cov -DCMAKE_CXX_COMPILER=clang++ -DTESSELCRAFT_FUZZ=ON
#     -DTESSELCRAFT_TESTS=OFF -DCMAKE_CXX_FLAGS="-fprofile-instr-generate -fcoverage-mapping"
#     -DCMAKE_EXE_LINKER_FLAGS=-fprofile-instr-generate
# and prints, per target, the totals over src/ and each file's line coverage.
#   sh fuzz/coverage_report.sh BUILD_DIR CORPUS_ROOT   (CORPUS_ROOT/TARGET/ per target)
set -eu
build=$1
corpora=$2
for fuzzer in "$build"/*_fuzzer; do
  name=$(basename "$fuzzer")
  [ -d "$corpora/$name" ] || continue
  profile=$build/$name.profraw
  LLVM_PROFILE_FILE=$profile "$fuzzer" -runs=0 "$corpora/$name" >/dev/null 2>&1
  llvm-profdata merge -sparse "$profile" -o "$build/$name.profdata"
  echo "== $name: $(ls "$corpora/$name" | wc -l) inputs"
  llvm-cov report "$fuzzer" -instr-profile="$build/$name.profdata" \
    -ignore-filename-regex='/fuzz/(support|seeds)/|_fuzzer[.]cpp$|^/usr/' |
    awk '$1 ~ /[.](cpp|h)$/ { files = files sprintf("  %-34s lines %s\n", $1, $10) }
         /^TOTAL/ { total = sprintf("src/ total: regions %s, functions %s, lines %s, branches %s",
                                    $4, $7, $10, $13) }
         END { print total; printf "%s", files }'
done
