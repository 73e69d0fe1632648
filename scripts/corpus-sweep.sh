#!/bin/sh
# Renders every .prt and .fr3 template found under a folder to PDF with `odexctl render` and
# lists, file by file, the warnings and errors it printed. Not part of CI: the folder of
# third-party templates lies outside the tree.
#
#   scripts/corpus-sweep.sh FOLDER [BUILD_DIR] [OUT_DIR]
set -u
folder=${1:?folder of templates}
build=${2:-build}
out=${3:-$(mktemp -d)}
odexctl="$build/bin/odexctl"
[ -x "$odexctl" ] || { echo "missing $odexctl: build the odexctl target first" >&2; exit 2; }
mkdir -p "$out"
runtime=$(mktemp -d)
failed=0
warned=0
total=0
for f in $(find "$folder" -type f \( -name '*.prt' -o -name '*.fr3' \) | sort); do
    total=$((total + 1))
    name=$(basename "$f")
    log="$out/$name.log"
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=offscreen \
        timeout 120 "$odexctl" render "$f" --pdf "$out/$name.pdf" >"$log" 2>&1
    rc=$?
    if [ $rc -ne 0 ]; then
        failed=$((failed + 1))
        echo "FAIL ($rc) $name"
        sed 's/^/    /' "$log"
    elif [ -s "$log" ]; then
        warned=$((warned + 1))
        echo "warn   $name"
        sed 's/^/    /' "$log"
    else
        echo "ok     $name"
    fi
done
rm -rf "$runtime"
echo "$total templates: $((total - failed - warned)) clean, $warned with warnings, $failed failed (PDFs in $out)"
