#!/bin/sh
# `make` with nothing to do prints nothing: configure runs only when its inputs change and
# nothing is generated again that is up to date; a changed source is still rebuilt. Run in a
# copy of the source, built without the tests (about half a minute on two cores).
#   sh no_op_build_test.sh SOURCE_DIR
# Exits 77 (skipped) where the build tools are not all installed, since make would install
# them.
set -eu
source=$1
all_installed() {
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            return 1
    done
}
run_set=$(sh "$source/scripts/install-deps" --list run)
if ! all_installed $run_set; then
    echo "SKIPPED: the build tools are not all installed, and make would install them"
    exit 77
fi
copy=$(mktemp -d "${TMPDIR:-/tmp}/tesselcraft-no-op.XXXXXX")
trap 'rm -rf "$copy"' EXIT
(cd "$source" && tar -cf - --exclude='./build*' --exclude=./.git --exclude=./out .) |
    (cd "$copy" && tar -xf -)
# A make of its own, not one of the make that may be running these tests, whose settings
# (BUILD among them) reach it in the environment.
unset MAKEFLAGS MFLAGS MAKELEVEL
flags="-DTESSELCRAFT_TESTS=OFF -DCMAKE_BUILD_TYPE=Debug"
build() {
    make -C "$copy" --no-print-directory BUILD=build JOBS=2 CMAKE_FLAGS="$flags" "$@" 2>&1
}
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

build >"$copy/first.log" || { cat "$copy/first.log"; exit 1; }
output=$(build) || { echo "$output"; exit 1; }
[ -z "$output" ] || fail "the second make printed:
$output"

touch "$copy/src/tile/pixel_block.cpp"
output=$(build) || { echo "$output"; exit 1; }
echo "$output" | grep -q "pixel_block.cpp.o" || fail "a changed source was not rebuilt:
$output"
output=$(build) || { echo "$output"; exit 1; }
[ -z "$output" ] || fail "make after the rebuild printed:
$output"

touch "$copy/share/tesselcraft.6"
output=$(build) || { echo "$output"; exit 1; }
echo "$output" | grep -q "tesselcraft.6.gz" || fail "a changed manual page was not compressed again:
$output"
echo "$output" | grep -q "Building\|Linking" && fail "a changed manual page rebuilt programs:
$output"

# Other flags configure again, quietly; the same flags do not.
before=$(cat "$copy/build/configured-with")
flags="$flags -DTESSELCRAFT_BENCH=OFF"
output=$(build) || { echo "$output"; exit 1; }
[ -z "$output" ] || fail "make with other flags that change nothing printed:
$output"
[ "$(cat "$copy/build/configured-with")" != "$before" ] || fail "other flags did not configure again"
touch -d '1 hour ago' "$copy/build/configure.log"
build >/dev/null
[ -n "$(find "$copy/build/configure.log" -mmin +30)" ] || fail "the same flags configured again"

[ "$failures" -eq 0 ] || exit 1
echo "make with nothing to do printed nothing, and rebuilt what changed"
