#!/usr/bin/env bash
# Installs a build into a scratch prefix (install), or packages it and unpacks the .deb (deb); then
# runs the installed game headless from another folder and checks the desktop entry, metainfo,
# icons and manual with the desktop's own tools where they are installed. The install goes where a
# player's `--prefix ~/.local` puts it: its share/ is the player's $XDG_DATA_HOME, and the game's
# own data must stay apart from the player's files there.
#   install_test.sh install|deb BUILD_DIR
set -euo pipefail
mode=$1
build=$2
id=io.ironpolis.Ironpolis
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

export XDG_CONFIG_HOME=$scratch/home/.config XDG_STATE_HOME=$scratch/home/.local/state
if [[ $mode == install ]]; then
  prefix=$scratch/home/.local
  cmake --install "$build" --prefix "$prefix" > /dev/null
  export XDG_DATA_HOME=$prefix/share
else
  command -v dpkg-deb > /dev/null || { echo "install test: no dpkg-deb here"; exit 77; }
  cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" > /dev/null
  deb=$(echo "$scratch"/deb/ironpolis_*.deb)
  [[ -f $deb ]] || fail "cpack wrote no .deb"
  depends=$(dpkg-deb -f "$deb" Depends)
  for package in fonts-dejavu-core libsdl2-2.0-0 libopenal1 libcurl4 libreadline8 libfontconfig1; do
    [[ $depends == *"$package"* ]] || fail "the package does not depend on $package: $depends"
  done
  # Debian's own check of a package: no error and no warning.
  if command -v lintian > /dev/null; then
    lintian --fail-on error,warning "$deb" || fail "lintian finds fault with the package"
  fi
  dpkg-deb -x "$deb" "$scratch/unpacked"
  prefix=$scratch/unpacked/usr
  export XDG_DATA_HOME=$scratch/home/.local/share
fi
data=$prefix/share/games/ironpolis  # the game's own data

for file in games/ironpolis share/games/ironpolis/scenes/build.json share/games/ironpolis/settings.json \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/man/man6/ironpolis.6.gz \
    share/icons/hicolor/256x256/apps/$id.png share/icons/hicolor/scalable/apps/$id.svg; do
  [[ -f $prefix/$file ]] || fail "$file was not installed"
done
# An install links bin/ironpolis to the binary, for a PATH without the prefix's games/; Debian's
# has /usr/games, and a games package keeps out of /usr/bin.
if [[ $mode == install ]]; then
  [[ $(readlink "$prefix/bin/ironpolis") == ../games/ironpolis ]] || fail "bin/ironpolis is no link to ../games/ironpolis"
  game=$prefix/bin/ironpolis
else
  [[ ! -e $prefix/bin ]] || fail "the package has a /usr/bin"
  game=$prefix/games/ironpolis
fi

# The game runs from another folder and saves its store.
installed=$(cd "$data" && find . -type f -exec sha256sum {} + | sort)
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"
out=$(printf 'scene\nset Score 5\n' | "$game" --headless --script -)
[[ $out == *"scene MainMenu"* ]] || fail "the installed game did not start its first scene: $out"
[[ -f $XDG_DATA_HOME/ironpolis/store.json ]] || fail "the store is not in \$XDG_DATA_HOME/ironpolis"

# Nothing is mixed: the shipped data is as installed, the player's data folder holds only the
# store, and the shipped settings did not become the player's.
[[ $(cd "$data" && find . -type f -exec sha256sum {} + | sort) == "$installed" ]] ||
  fail "the game wrote into its installed data"
player_files=$(cd "$XDG_DATA_HOME/ironpolis" && find . -mindepth 1 ! -name store.json ! -name store.json.lock)
[[ -z $player_files ]] || fail "the player's data folder holds more than the store and its lock: $player_files"
[[ ! -e $XDG_CONFIG_HOME/ironpolis/settings.json ]] || fail "the shipped settings were taken for the player's"

# A binary copied away from its data says where it looked, and runs when told.
mkdir "$scratch/alone"
cp "$prefix/games/ironpolis" "$scratch/alone/"
if err=$("$scratch/alone/ironpolis" --headless --script /dev/null 2>&1); then fail "ran without its assets"; fi
[[ $err == *"cannot find the game's assets"*"--assets"* ]] || fail "unclear message without assets: $err"
out=$("$scratch/alone/ironpolis" --headless --assets "$data" --script /dev/null)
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
  warnings=$(zcat "$prefix/share/man/man6/ironpolis.6.gz" | groff -man -ww -z 2>&1)
  [[ -z $warnings ]] || fail "the manual has mistakes: $warnings"
fi
echo "install test ($mode): ran from $scratch/elsewhere, files valid"
