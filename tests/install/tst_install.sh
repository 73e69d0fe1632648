#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR) and checks the layout: the executables with
# Rapoarte/ and db/ beside them, the desktop entry, icons and metainfo, the links on the PATH;
# then runs the installed odexctl: init-db and report masini.
# Arguments: build directory, install prefix, XDG data directory, directory of the PATH links.
set -euo pipefail
build="$1" prefix="$2" xdg="$3" pathdir="$4"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" >/dev/null
here="$root$prefix"
for f in odex odexctl odexchart; do [ -x "$here/$f" ] || fail "$here/$f is missing"; done
for t in masini.prt istoricmasini.prt istoricparcmasini.prt cursa.fr3 termene.prt; do
  [ -f "$here/Rapoarte/$t" ] || fail "template $t is missing"
done
[ -d "$here/db" ] || fail "db/ is missing"
desktop="$root$xdg/applications/ro.odex.Odex.desktop"
grep -qx "Exec=$prefix/odex" "$desktop" || fail "desktop entry does not start $prefix/odex"
grep -qx "Icon=odex" "$desktop" || fail "desktop entry names no icon"
[ -f "$root$xdg/icons/hicolor/scalable/apps/odex.svg" ] || fail "SVG icon is missing"
for s in 16 32 48 256; do
  png="$root$xdg/icons/hicolor/${s}x${s}/apps/odex.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "$png is not a PNG"
done
grep -q "<id>ro.odex.Odex</id>" "$root$xdg/metainfo/ro.odex.Odex.metainfo.xml" || fail "metainfo is missing"
[ "$(readlink "$root$pathdir/odexctl")" = "$prefix/odexctl" ] || fail "odexctl is not linked from $pathdir"

# The installed companion finds db/ and Rapoarte/ beside itself.
"$here/odexctl" init-db >/dev/null
[ -f "$here/db/baza.sqlite" ] || fail "init-db did not make db/baza.sqlite beside odexctl"
"$here/odexctl" report masini --pdf "$root/masini.pdf" >/dev/null 2>&1 || fail "report masini failed"
[ "$(head -c 5 "$root/masini.pdf")" = "%PDF-" ] || fail "report masini wrote no PDF"
echo "installed layout and commands: ok"
