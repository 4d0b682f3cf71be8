#!/usr/bin/env bash
# The installed game: `cmake --install` into a DESTDIR under a non-default prefix, the
# installed tree moved elsewhere and run from there (it must find its own data, never the
# source tree's), the desktop entry and metainfo validated, and the Debian package's
# contents and declared dependencies checked.
# Usage: tests/install/install-test.sh [BUILD_DIR]   (default build/release, already built)
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$source_dir/build/release}" && pwd)"
app_id="$(sed -n 's/^OVERTAKE_APP_ID:STRING=//p' "$build/CMakeCache.txt")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check_has() {  # what text needle
  case "$2" in *"$3"*) ;; *) fail "$1: no \"$3\" in: $2" ;; esac
}

echo "== install into a DESTDIR, prefix /opt/overtake-test"
DESTDIR="$work/dest" cmake --install "$build" --prefix /opt/overtake-test >/dev/null
staged="$work/dest/opt/overtake-test"
for f in bin/overtake share/overtake/assets/resources/SO_MainManager.json \
         share/overtake/assets/fonts/DejaVuSans.ttf share/overtake/assets/fonts/DejaVuSans-Bold.ttf \
         share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
         share/icons/hicolor/scalable/apps/overtake.svg share/icons/hicolor/256x256/apps/overtake.png \
         share/man/man6/overtake.6.gz; do
  [ -f "$staged/$f" ] || fail "not installed: $f"
done
png="$(file -b "$staged/share/icons/hicolor/256x256/apps/overtake.png")"
check_has "icon" "$png" "256 x 256"
man="$(zcat "$staged/share/man/man6/overtake.6.gz")"
check_has "man page" "$man" '.TH OVERTAKE "6"'
check_has "man page" "$man" ".SH SYNOPSIS"
check_has "man page" "$man" "\\-\\-data\\-dir"

echo "== validate the desktop entry and the metainfo"
desktop-file-validate "$staged/share/applications/$app_id.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=overtake' "$staged/share/applications/$app_id.desktop" || fail "the desktop entry's Exec is not overtake"
# --no-net: the screenshots are web addresses, not fetched here (Debian's builds have no network).
appstreamcli validate --no-net --explain "$staged/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"

echo "== run the installed program from elsewhere, the tree moved under another name"
game="$work/moved/game"
mkdir -p "$work/moved" "$work/home" "$work/cwd"
mv "$staged" "$game"
run() { (cd "$work/cwd" && env -u XDG_DATA_HOME HOME="$work/home" "$game/bin/overtake" "$@"); }
# The desktop entry's command is the installed program once its bin/ is on the PATH.
exec_cmd="$(sed -n 's/^Exec=//p' "$game/share/applications/$app_id.desktop")"
version="$(cd "$work/cwd" && PATH="$game/bin:/usr/bin:/bin" $exec_cmd --version)" || fail "Exec=$exec_cmd does not run"
check_has "Exec --version" "$version" "overtake "
summary="$(run --headless --level highway --drive autopilot --autopilot-seconds 8 --seconds 60)" ||
  fail "headless run: status $?"
check_has "headless summary" "$summary" '"level":"highway"'
check_has "headless summary" "$summary" '"crashed":true'
[ -f "$work/home/.local/share/overtake/prefs.sqlite" ] || fail "no prefs.sqlite in ~/.local/share/overtake"
xdg_summary="$(cd "$work/cwd" && HOME="$work/home" XDG_DATA_HOME="$work/xdg" "$game/bin/overtake" \
  --headless --level highway --drive autopilot --autopilot-seconds 8 --seconds 60)" || fail "run with XDG_DATA_HOME"
[ -f "$work/xdg/overtake/prefs.sqlite" ] || fail "no prefs.sqlite in \$XDG_DATA_HOME/overtake"
# The second run in the same folder starts from the first one's balance.
bank() { sed -n 's/.*"MoneyInBank":\([0-9]*\).*/\1/p' <<<"$1"; }
again="$(run --headless --level highway --drive autopilot --autopilot-seconds 8 --seconds 60)" || fail "second run"
[ "$(bank "$again")" -gt "$(bank "$summary")" ] || fail "progress not kept: $(bank "$summary") then $(bank "$again")"
[ "$(bank "$xdg_summary")" = "$(bank "$summary")" ] || fail "the XDG_DATA_HOME run did not start afresh"

echo "== the installed data is the one read, and the source tree is never searched"
resources="$game/share/overtake/assets/resources"
cp "$resources/SO_MainManager.json" "$work/SO_MainManager.json"
printf '{"broken": ' >"$resources/SO_MainManager.json"
out="$(run --headless --level highway --seconds 1 2>&1)" && fail "a broken installed asset was not noticed"
check_has "broken asset" "$out" "$resources/SO_MainManager.json: malformed JSON"
rm -rf "$resources"
out="$(run --headless --level highway --seconds 1 2>&1)" && fail "it ran with no data installed"
check_has "no data" "$out" "no game data found"
check_has "no data" "$out" "$game/bin/assets/resources"
check_has "no data" "$out" "$resources"
case "$out" in *"$source_dir"*) fail "the source tree was searched: $out" ;; esac

echo "== the Debian package"
(cd "$build" && cpack -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb="$(ls "$work"/deb/overtake_*.deb 2>/dev/null | head -n 1)"
if [ -z "$deb" ]; then
  fail "no overtake_*.deb built"
else
  listing="$(dpkg-deb -c "$deb")"
  contents="$(awk '{print $6}' <<<"$listing")"
  for f in ./usr/bin/overtake ./usr/share/overtake/assets/resources/SO_PlayerVehicles.json \
           ./usr/share/overtake/assets/fonts/DejaVuSans.ttf ./usr/share/applications/$app_id.desktop \
           ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/icons/hicolor/256x256/apps/overtake.png \
           ./usr/share/icons/hicolor/scalable/apps/overtake.svg ./usr/share/man/man6/overtake.6.gz; do
    grep -qxF "$f" <<<"$contents" || fail "the package lacks $f"
  done
  grep -q "^\./usr/local\|$source_dir" <<<"$contents" && fail "the package holds a build path or /usr/local"
  # The fonts are Debian's own, linked from where the program looks for them.
  grep -qF "./usr/share/overtake/assets/fonts/DejaVuSans.ttf -> ../../../fonts/truetype/dejavu/DejaVuSans.ttf" \
    <<<"$listing" || fail "the package's font is not a link to fonts-dejavu-core's"
  depends="$(dpkg-deb -f "$deb" Depends)"
  names="$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")"
  for lib in libc6 libstdc++6 libglfw3 libopenal1 libsqlite3-0 libgles2 fonts-dejavu-core; do
    grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section is not games"
  echo "package: $(basename "$deb"); Depends: $depends"
fi

if [ "$failures" -gt 0 ]; then
  echo "install test: $failures failure(s)" >&2
  exit 1
fi
echo "install test: passed"
