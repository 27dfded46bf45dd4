#!/bin/sh
# The tests' scratch folder: their HOME, XDG folders and TMPDIR, so that nothing a test starts
# (browsers, the X server's clients, audio, the GPU driver's caches) writes to the real home
# folder or to /tmp.
#   sh test_scratch.sh make SCRATCH    before the first test: the folders, and a listing of
#                                      what the real home folder and /tmp hold
#   sh test_scratch.sh check SCRATCH   after the last: the listing again, compared, and the
#                                      scratch folder removed whether they match or not
set -eu
action=$1
scratch=$2

# Names and modification times of what the programs under test are known to write: the home
# folder's own entries (names only, as the shell and desktop touch them), the XDG and browser
# folders and what is in them, and the entries of /tmp that audio, browsers and these tests
# make.
listing() {
    find "$HOME" -mindepth 1 -maxdepth 1 -printf 'home: %P\n' 2>/dev/null || true
    for folder in .config .cache .local .local/share .local/state .mozilla .pki .dbus .emscripten_cache; do
        [ -d "$HOME/$folder" ] || continue
        find "$HOME/$folder" -maxdepth 1 -printf "home: $folder/%P at %T@\n"
    done
    find /tmp -mindepth 1 -maxdepth 1 \( -name 'pulse-*' -o -name 'tesselcraft*' \
        -o -name '.org.chromium.*' -o -name 'rust_mozprofile*' -o -name 'mozilla*' \
        -o -name 'Temp-*' -o -name 'WebKit*' -o -name 'webkit*' -o -name 'gtest*' \
        -o -name 'xvfb-run.*' -o -name 'runtime-*' \) -printf 'tmp: %P at %T@\n' 2>/dev/null || true
}

case $action in
make)
    rm -rf "$scratch"
    for folder in home config cache data state runtime tmp; do
        mkdir -p "$scratch/$folder"
    done
    # Libraries refuse a runtime folder that others may enter.
    chmod 700 "$scratch/runtime"
    listing | sort >"$scratch/before"
    ;;
check)
    trap 'rm -rf "$scratch"' EXIT
    if [ ! -f "$scratch/before" ]; then
        echo "no listing from before the tests in $scratch"
        exit 1
    fi
    listing | sort >"$scratch/after"
    # What others remove from /tmp meanwhile is theirs: only entries made or changed count
    # there, while in the home folder a removal counts too.
    diff "$scratch/before" "$scratch/after" | sed -n 's/^< /- /p; s/^> /+ /p' >"$scratch/diff" || true
    changes=$(awk 'NR == FNR { if ($1 == "+" && $2 == "tmp:") made[$3] = 1; next }
        !($1 == "-" && $2 == "tmp:" && !($3 in made))' "$scratch/diff" "$scratch/diff")
    if [ -n "$changes" ]; then
        echo "The tests changed the real home folder or /tmp (- before, + after):"
        echo "$changes"
        exit 1
    fi
    echo "The real home folder and /tmp are as they were"
    ;;
*)
    echo "usage: test_scratch.sh make|check SCRATCH" >&2
    exit 2
    ;;
esac
