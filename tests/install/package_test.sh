#!/bin/sh
# Builds the Debian package from the build into a scratch folder, checks its contents and
# its AppStream tree, and has lintian check it: any error fails; warnings are printed for
# the record.
#   sh package_test.sh BUILD_DIR VERSION
set -eu
build=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tesselcraft-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
package=$(ls "$scratch"/tesselcraft_"$version"_*.deb)
dpkg-deb --contents "$package" >"$scratch/contents"
for file in ./usr/bin/tesselcraft ./usr/share/man/man6/tesselcraft.6.gz \
    ./usr/share/doc/tesselcraft/copyright ./usr/share/doc/tesselcraft/changelog.gz \
    ./usr/share/metainfo/example.tesselcraft.tesselcraft.metainfo.xml \
    ./usr/share/icons/hicolor/48x48/apps/tesselcraft.png; do
    grep -q " $file\$" "$scratch/contents" || { echo "not in the package: $file"; exit 1; }
done
# Every file and directory is root's, and none is writable but by its owner.
if awk '$2 != "root/root" || substr($1, 6, 1) == "w" || substr($1, 9, 1) == "w"' \
    "$scratch/contents" | grep .; then
    echo "files above have the wrong owner or permissions"
    exit 1
fi
# The metadata, the desktop entry and the icons it names hang together as installed.
if command -v appstreamcli >/dev/null; then
    dpkg-deb -x "$package" "$scratch/root"
    appstreamcli validate-tree --no-net --pedantic "$scratch/root" >"$scratch/tree" 2>&1 ||
        { cat "$scratch/tree"; exit 1; }
fi
lintian --fail-on error --tag-display-limit 0 "$package" >"$scratch/lintian" 2>&1 || {
    cat "$scratch/lintian"
    exit 1
}
cat "$scratch/lintian"
echo "lintian found no errors in $(basename "$package")"
