#!/bin/sh
# scripts/install-deps, without installing anything: what its sets hold against Debian's
# package lists, its silence when nothing is missing, and its advice when it cannot install.
#   sh install_deps_test.sh SOURCE_DIR
# Exits 77 (skipped) where apt has no package lists to check against.
set -eu
install_deps="$1/scripts/install-deps"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
all_installed() {
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            return 1
    done
}

# The run set and everything it pulls in: what make run installs on a fresh machine.
run_set=$(sh "$install_deps" --list run)
for unwanted in chromium firefox-esr webkit2gtk-driver emscripten nodejs lintian libgtest-dev; do
    echo "$run_set" | grep -qx "$unwanted" && fail "the run set names $unwanted"
done

# make test (the run and test sets) covers what the web, package and benchmark sets bring,
# since the tests build and check all three.
test_sets=$(sh "$install_deps" --list run test)
for package in $(sh "$install_deps" --list web package bench); do
    echo "$test_sets" | grep -qx "$package" || fail "make test lacks $package, which its tests use"
done

if ! apt-cache show --no-all-versions cmake >/dev/null 2>&1; then
    echo "SKIPPED: apt has no package lists here (apt-get update makes them)"
    exit 77
fi
every_package=$(sh "$install_deps" --list)
known=$(apt-cache show --no-all-versions $every_package 2>/dev/null | sed -n 's/^Package: //p')
for package in $every_package; do
    echo "$known" | grep -qx "$package" || fail "$package is in no Debian package list"
done
closure=$(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $run_set | sed -n 's/^\([a-z0-9][^ ]*\)$/\1/p' | sort -u)
for unwanted in chromium firefox-esr webkit2gtk-driver emscripten nodejs lintian; do
    echo "$closure" | grep -qx "$unwanted" && fail "the run set pulls in $unwanted"
done

# With the run set installed, as it is wherever this was built with g++, there is nothing
# to say.
if ! all_installed $run_set; then
    echo "the run set is not all installed here: its silence goes unchecked"
else
    output=$(sh "$install_deps" run 2>&1) || fail "install-deps run failed with nothing missing"
    [ -z "$output" ] || fail "install-deps run printed, with nothing missing: $output"
fi

# Neither root nor sudo: it says what to run as root and installs nothing. Its tools are
# all it is given, sudo not among them, and an id that answers as an ordinary user.
tools=$(mktemp -d "${TMPDIR:-/tmp}/install-deps-tools.XXXXXX")
trap 'rm -rf "$tools"' EXIT
for tool in sh dpkg-query grep tr sort; do
    ln -s "$(command -v "$tool")" "$tools/$tool"
done
printf '#!/bin/sh\necho 1000\n' >"$tools/id"
chmod +x "$tools/id"
status=0
advice=$(PATH="$tools" sh "$install_deps" tesselcraft-no-such-package 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "without root or sudo it exited with $status, not 1: $advice"
echo "$advice" | grep -q "apt-get install --no-install-recommends tesselcraft-no-such-package" ||
    fail "without root or sudo it did not say what to run: $advice"

[ "$failures" -eq 0 ] || exit 1
echo "install-deps: every set checked"
