#!/usr/bin/env bash
# Capability pages with typeset formulas under a private X server: the body
# mass index, the two-compartment bolus and Kaplan-Meier, each in both
# themes. Each page must show a fraction bar (a long run of the text colour)
# in its header's formula box. Screenshots stay in OUT_DIR to look at.
#
#   formula_shots.sh PROGRAM SHOT_PROBE OUT_DIR
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick's import is missing.
# ZORVIK_XVFB_DISPLAYS=FIRST-LAST keeps the X server's display number in
# that range (a machine shared by several test runs).
set -uo pipefail
prog=$1 probe=$2 out=$3
mkdir -p "$out"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

fail() { echo "FAIL: $*"; exit 1; }

xvfb= app=
dfile=$(mktemp)
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null
  [[ -n $xvfb ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
  rm -f "$dfile"
}
trap cleanup EXIT

# A server on a display number of its own choosing: the lowest free number
# races with servers of other tests, whose shutdown may remove the socket of
# a number that a new server has just taken. -noreset: by default the
# server resets when its last client leaves, and the next page's program,
# started right after the previous one ended, then cannot open the display.
display_number() {
  if [[ ${ZORVIK_XVFB_DISPLAYS:-} =~ ^([0-9]+)-([0-9]+)$ ]]; then
    echo $((BASH_REMATCH[1] + RANDOM % (BASH_REMATCH[2] - BASH_REMATCH[1] + 1)))
  else
    echo $((100 + RANDOM % 800))
  fi
}
for attempt in 1 2 3 4 5; do
  : >"$dfile"
  Xvfb ":$(display_number)" -displayfd 4 -screen 0 1600x1000x24 -nolisten tcp -noreset 4>"$dfile" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 1 50); do [[ -s $dfile ]] && break; sleep 0.1; done
  [[ -s $dfile ]] && break
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  xvfb=
  ((attempt == 5)) && fail "Xvfb did not start"
done
export DISPLAY=":$(head -n 1 "$dfile")"

declare -A text_colour=([light]=1d1b26 [dark]=e8e6ef)
for theme in light dark; do
  for key in hvnc_bmi hvnc_pk_two_compartment_bolus hvnc_km_survival_median; do
    "$prog" --theme "$theme" --open "halvenic_science/$key" >"$out/program.out" 2>&1 &
    app=$!
    wid=
    for _ in $(seq 1 100); do
      wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
      [[ -n $wid ]] && break
      kill -0 "$app" 2>/dev/null || break
      sleep 0.2
    done
    [[ -n $wid ]] || fail "no window for $key: $(tail -n 3 "$out/program.out")"
    shot=$out/$key-$theme.png
    found=0
    for _ in $(seq 1 40); do
      sleep 0.5
      import -window "$wid" "$shot" || fail "no screenshot $shot"
      # The header's formula box lies under the title, right of the side panel.
      if "$probe" run "$shot" "${text_colour[$theme]}" 15 370 120 1270 300 >/dev/null; then
        found=1
        break
      fi
    done
    ((found)) || fail "no fraction bar in the formula of $key (see $shot)"
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    app=
  done
done
echo "formula pages shown; screenshots in $out"
