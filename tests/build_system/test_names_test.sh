#!/bin/sh
# Every parameterised test has a name that reads as what it checks and is the same from build
# to build: no case numbered by its place in a table, and no parameter shown as the bytes of
# its memory (which hold addresses), as GoogleTest shows a type it has no printer for.
#   sh test_names_test.sh TEST_BINARY...
set -eu
failures=0
for binary in "$@"; do
    listing=$("$binary" --gtest_list_tests)
    # GoogleTest's listing: suites at the start of a line, their tests indented under them.
    bad=$(echo "$listing" | awk '
        /^[^ ]/ { suite = $1 }
        /^  / && $1 ~ /\/[0-9]+$/ { print "  numbered: " suite $1 }
        /^  / && /GetParam\(\) = [0-9]+-byte object/ { print "  shown as bytes: " suite $1 }')
    if [ -n "$bad" ]; then
        echo "$(basename "$binary"):"
        echo "$bad"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] || {
    echo "Give each parameter type a PrintTo and each INSTANTIATE_TEST_SUITE_P a name generator."
    exit 1
}
echo "every parameterised test has a readable name and a printed parameter"
