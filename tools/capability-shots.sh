#!/usr/bin/env bash
# Photographs capability pages of the program under a private X server, to
# look at their formulas as a user would.
#
#   tools/capability-shots.sh [-t light|dark|both] [-b BUILD_DIR] KEY...
#
# Writes BUILD_DIR/desktop/capability-shots/KEY-THEME.png (the whole window)
# and KEY-THEME-header.png (the capability's header card, twice the size).
# Needs Xvfb, xdotool and ImageMagick (tools/install-deps.sh installs them).
set -euo pipefail
themes=(light dark) build=build
while getopts "t:b:" opt; do
  case $opt in
    t) [[ $OPTARG == both ]] && themes=(light dark) || themes=("$OPTARG") ;;
    b) build=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
(($#)) || { echo "usage: $0 [-t light|dark|both] [-b BUILD_DIR] KEY..." >&2; exit 2; }
prog=$build/desktop/zorvik-halvenic-science
out=$build/desktop/capability-shots
mkdir -p "$out"

dfile=$(mktemp)
app= xvfb=
trap '[[ -n $app ]] && kill $app 2>/dev/null; [[ -n $xvfb ]] && { kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; }; rm -f "$dfile"' EXIT
# A display number of its own (the lowest free one races with other servers);
# -noreset, so that the next program started as the previous one ends does
# not meet the server resetting after its last client.
for _ in 1 2 3 4 5; do
  Xvfb ":$((100 + RANDOM % 800))" -displayfd 4 -screen 0 1600x1000x24 -nolisten tcp -noreset 4>"$dfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 50); do [[ -s $dfile ]] && break; sleep 0.1; done
  [[ -s $dfile ]] && break
  kill $xvfb 2>/dev/null || true
  wait $xvfb 2>/dev/null || true
done
[[ -s $dfile ]] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$dfile")"

for key in "$@"; do
  for theme in "${themes[@]}"; do
    "$prog" --theme "$theme" --open "halvenic_science/$key" >/dev/null 2>&1 &
    app=$!
    wid=
    for _ in $(seq 1 100); do
      wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1) || true
      [[ -n $wid ]] && break
      sleep 0.2
    done
    if [[ -z $wid ]]; then
      echo "$key: no window" >&2
    else
      sleep 2  # the worked example computes; the header is drawn at once
      import -window "$wid" "$out/$key-$theme.png"
      convert "$out/$key-$theme.png" -crop 930x330+357+60 +repage -scale 200% "$out/$key-$theme-header.png"
      echo "$out/$key-$theme.png"
    fi
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
  done
done
