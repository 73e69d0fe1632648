#!/usr/bin/env bash
# Brings i18n/odex_ro.ts up to date with the texts marked for translation in lib/: new texts come
# in unfinished (translate them, e.g. with linguist), texts no longer used go out.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=/usr/lib/qt6/bin/lupdate
[[ -x $lupdate ]] || lupdate=lupdate
"$lupdate" lib -ts i18n/odex_ro.ts -locations none -no-obsolete
