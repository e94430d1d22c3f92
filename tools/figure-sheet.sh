#!/usr/bin/env bash
# Puts every figure of the figure audit on one contact sheet to look at, and
# the engine's golden fixture figures on another.
#
#   tools/figure-sheet.sh [BUILD_DIR]   (default: build)
#
# Runs the audit test (which writes each worked example's figures as PNG
# files, light at scale 1 and dark at scale 2, under
# BUILD_DIR/desktop/test-out/figures) and the golden render test (the same for
# the fixture figures, under BUILD_DIR/desktop/test-out/golden), and montages
# them with ImageMagick into BUILD_DIR/desktop/test-out/figure-sheet-light.png,
# figure-sheet-dark.png and figure-sheet-fixtures.png.
set -euo pipefail
build=${1:-build}
"$build/desktop/zorvik_desktop_tests" --gtest_filter='figure_audit_test.*:figure_golden_render_test.*' >/dev/null
dir="$build/desktop/test-out"
shopt -s nullglob
light=("$dir"/figures/*-live-[0-9].png)
dark=("$dir"/figures/*-dark.png)
[ ${#light[@]} -gt 0 ] || { echo "figure-sheet: no figures under $dir/figures" >&2; exit 1; }
montage "${light[@]}" -tile 4x -geometry +4+4 -background '#dddddd' "$dir/figure-sheet-light.png"
montage "${dark[@]}" -resize 50% -tile 4x -geometry +4+4 -background '#1b1b1f' "$dir/figure-sheet-dark.png"
echo "$dir/figure-sheet-light.png"
echo "$dir/figure-sheet-dark.png"
fixtures=()
for f in "$dir"/golden/*.png; do
  case "$f" in *-dark.png) ;; *) fixtures+=("$f") ;; esac
done
if [ ${#fixtures[@]} -gt 0 ]; then
  montage "${fixtures[@]}" -tile 4x -geometry +4+4 -background '#dddddd' "$dir/figure-sheet-fixtures.png"
  echo "$dir/figure-sheet-fixtures.png"
fi
