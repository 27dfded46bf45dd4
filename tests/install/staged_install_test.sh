#!/bin/sh
# Installs the build twice, under a prefix and staged with DESTDIR, checks that every file
# lands where it belongs, and runs the three programs from each tree.
#   sh staged_install_test.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tesselcraft-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

check_tree() {
    root=$1
    for file in bin/tesselcraft bin/tesselcraft-replay bin/tesselcraft-convert \
        share/applications/tesselcraft.desktop \
        share/metainfo/example.tesselcraft.tesselcraft.metainfo.xml \
        share/man/man6/tesselcraft.6.gz share/man/man6/tesselcraft-replay.6.gz \
        share/man/man6/tesselcraft-convert.6.gz \
        share/doc/tesselcraft/copyright share/doc/tesselcraft/changelog.gz; do
        [ -f "$root/$file" ] || { echo "missing: $root/$file"; exit 1; }
    done
    for size in 16 22 24 32 48 64 128 256; do
        icon="$root/share/icons/hicolor/${size}x${size}/apps/tesselcraft.png"
        [ -f "$icon" ] || { echo "missing: $icon"; exit 1; }
        # The PNG header's width and height, big-endian 32-bit numbers.
        side="0 0 $((size / 256)) $((size % 256))"
        dimensions=$(od -An -tu1 -j16 -N8 "$icon" | tr -s ' ' | sed 's/^ //')
        [ "$dimensions" = "$side $side" ] ||
            { echo "$icon is not ${size}x${size}: $dimensions"; exit 1; }
    done
    for program in tesselcraft tesselcraft-replay tesselcraft-convert; do
        [ -x "$root/bin/$program" ] || { echo "not executable: $root/bin/$program"; exit 1; }
        out=$("$root/bin/$program" --version)
        [ "$out" = "$program $version" ] || { echo "$program --version said: $out"; exit 1; }
    done
    # The staged editor runs headless from a script and answers as the built one does.
    out=$(printf 'e<Right>xy' | "$root/bin/tesselcraft-replay" --screen "$scratch/shot.png")
    [ "$out" = ended ] || { echo "the staged replay said: $out"; exit 1; }
    head -c 768 /dev/zero >"$scratch/black.pal"
    "$root/bin/tesselcraft-convert" palette "$scratch/black.pal" "$scratch/black.gpl"
    [ "$(head -n 1 "$scratch/black.gpl")" = "GIMP Palette" ] ||
        { echo "the staged converter wrote no GIMP palette"; exit 1; }
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$root/bin/tesselcraft" 2>"$scratch/err" &&
        { echo "the staged editor ran without a display"; exit 1; }
    grep -q tesselcraft-replay "$scratch/err" || { cat "$scratch/err"; exit 1; }
}

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
check_tree "$scratch/prefix"

DESTDIR="$scratch/stage" cmake --install "$build" >/dev/null
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
check_tree "$scratch/stage$prefix"
echo "installed and ran from $scratch/prefix and $scratch/stage$prefix"
