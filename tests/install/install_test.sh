#!/usr/bin/env bash
# Installs a build into a scratch prefix (install), or packages it and unpacks the .deb (deb); then
# runs the installed game headless from another folder and checks the desktop entry, metainfo,
# icons and manual with the desktop's own tools where they are installed.
#   install_test.sh install|deb BUILD_DIR
set -euo pipefail
mode=$1
build=$2
id=io.ironpolis.Ironpolis
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

if [[ $mode == install ]]; then
  cmake --install "$build" --prefix "$scratch/prefix" > /dev/null
  prefix=$scratch/prefix
else
  command -v dpkg-deb > /dev/null || { echo "install test: no dpkg-deb here"; exit 77; }
  cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" > /dev/null
  deb=$(echo "$scratch"/deb/ironpolis_*.deb)
  [[ -f $deb ]] || fail "cpack wrote no .deb"
  depends=$(dpkg-deb -f "$deb" Depends)
  for package in fonts-dejavu-core libsdl2-2.0-0 libopenal1 libcurl4 libreadline8 libfontconfig1; do
    [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
  done
  dpkg-deb -x "$deb" "$scratch/unpacked"
  prefix=$scratch/unpacked/usr
fi

for file in bin/ironpolis share/ironpolis/scenes/build.json share/ironpolis/settings.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/ironpolis.6 \
    share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg; do
  [[ -f $prefix/$file ]] || fail "$file was not installed"
done

export XDG_CONFIG_HOME=$scratch/config XDG_DATA_HOME=$scratch/data
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
out=$(printf 'scene\nset Score 5\n' | "$prefix/bin/ironpolis" --headless --script -)
[[ $out == *"scene MainMenu"* ]] || fail "the installed game did not start its first scene: $out"
[[ -f $XDG_DATA_HOME/ironpolis/store.json ]] || fail "the store is not in \$XDG_DATA_HOME/ironpolis"

# A binary copied away from its data says where it looked, and runs when told.
mkdir "$scratch/alone"
cp "$prefix/bin/ironpolis" "$scratch/alone/"
if err=$("$scratch/alone/ironpolis" --headless --script /dev/null 2>&1); then fail "ran without its assets"; fi
[[ $err == *"cannot find the game's assets"*"--assets"* ]] || fail "unclear message without assets: $err"
out=$("$scratch/alone/ironpolis" --headless --assets "$prefix/share/ironpolis" --script /dev/null)
[[ $out == "load: MainMenu" ]] || fail "--assets was not used: $out"

# The drawn icon is 256 pixels square (the PNG header's width and height).
size=$(od -An -tx1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/$id.png" | tr -d ' \n')
[[ $size == 0000010000000100 ]] || fail "the PNG icon is not 256x256 ($size)"

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/$id.desktop"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
fi
if command -v groff > /dev/null; then
  warnings=$(groff -man -ww -z "$prefix/share/man/man6/ironpolis.6" 2>&1)
  [[ -z $warnings ]] || fail "the manual has mistakes: $warnings"
fi
echo "install test ($mode): ran from $scratch/elsewhere, files valid"
