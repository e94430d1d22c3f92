#!/usr/bin/env bash
# The window under a private X server: opens the body-mass-index capability
# in the light theme, checks the window's title and size and the palette's
# fills, edits the mass and presses Ctrl+Enter, and sees the answer card
# change. Then the keyboard: Tab from a fresh window reaches the first form
# field and Compute, and every button of the window (the brand, Ask, the
# theme switch, About, Copy) in reading order: Space on the theme switch
# switches the theme, Enter on Copy puts the value on the clipboard, Enter
# on About opens it and Escape closes it; Ctrl+K and "bmi" typed at xdotool's pace always open
# the body mass index; a column pasted from the clipboard into a list input
# solves as the typed list, and the mark of an answer computed for earlier
# inputs comes with an edit and goes with Ctrl+Enter; a column pasted into a
# field of one number is refused, not solved; clicks keep their place among
# keys typed at once; with About open Tab stays in it and one Escape closes
# it. At the smallest size the reading card shows the longest capability
# name whole, wrapped. Clipboards that are not valid UTF-8 pasted into the search box, the
# Ask box and a form field leave the program running (and, on a sanitizer
# build, without a report). Then photographs the dark theme, with About and
# a long message. Screenshots stay in OUT_DIR.
#
#   window_test.sh PROGRAM SHOT_PROBE OUT_DIR
# Exits 77 (skipped) when Xvfb, xdotool, ImageMagick's import or xclip is
# missing. ZORVIK_XVFB_DISPLAYS=FIRST-LAST keeps the X server's display
# number in that range (a machine shared by several test runs).
set -uo pipefail
prog=$1 probe=$2 out=$3
mkdir -p "$out"
for tool in Xvfb xdotool import xwininfo xclip; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

fail() { echo "FAIL: $*"; exit 1; }

# A private X server on a free display number, high enough to keep clear of
# the servers people and other tests start.
xvfb= app=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null
  # Wait for the server: one that is still shutting down removes the socket
  # of its display, which the next server may already have taken.
  [[ -n $xvfb ]] && { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
}
trap cleanup EXIT

display_number() {
  if [[ ${ZORVIK_XVFB_DISPLAYS:-} =~ ^([0-9]+)-([0-9]+)$ ]]; then
    echo $((BASH_REMATCH[1] + RANDOM % (BASH_REMATCH[2] - BASH_REMATCH[1] + 1)))
  else
    echo $((300 + RANDOM % 600))
  fi
}

start_xvfb() {
  local n
  for _ in $(seq 1 10); do
    n=$(display_number)
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    # -noreset: by default the server resets when its last client leaves,
    # and a program that connects during the reset (the next one started,
    # right after xdotool or the previous program) cannot open the display.
    Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
    xvfb=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
      # The display must be our server's: one started for the same number
      # at the same moment (another test run) answers too, and ours ends.
      if xdotool getdisplaygeometry >/dev/null 2>&1; then
        [[ $(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null) == "$xvfb" ]] && kill -0 "$xvfb" 2>/dev/null && return 0
        break
      fi
      kill -0 "$xvfb" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    xvfb=
  done
  fail "Xvfb did not start: $(tail -n 2 "$out/xvfb.log")"
}
start_xvfb

# start_app ARGS...: starts the program and sets $app and $wid.
start_app() {
  "$prog" "$@" >"$out/program.out" 2>&1 &
  app=$!
  wid=
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
    [[ -n $wid ]] && return 0
    kill -0 "$app" 2>/dev/null || break
    sleep 0.2
  done
  kill -0 "$xvfb" 2>/dev/null || echo "the X server has ended: $(tail -n 3 "$out/xvfb.log")"
  fail "no window appeared: $(tail -n 3 "$out/program.out")"
}

# alive WHAT: the program still runs and has written no sanitizer report.
alive() {
  kill -0 "$app" 2>/dev/null || fail "the program ended $1: $(tail -n 5 "$out/program.out")"
  ! grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' -e 'ERROR: LeakSanitizer' "$out/program.out" ||
    fail "a sanitizer report $1: $(grep -m 3 -e ERROR -e 'runtime error' "$out/program.out")"
}

stop_app() {
  alive "before it was stopped"
  kill "$app" 2>/dev/null
  wait "$app" 2>/dev/null
  app=
}

shot() { import -window "$wid" "$1" || fail "no screenshot $1"; }

# wait_for_colour FILE RRGGBB MIN X0 Y0 X1 Y1: takes screenshots until at
# least MIN pixels of the colour show in the box (20 s at most).
wait_for_colour() {
  local file=$1 colour=$2 min=$3
  shift 3
  for _ in $(seq 1 40); do
    shot "$file"
    (($("$probe" count "$file" "$colour" "$@") >= min)) && return 0
    sleep 0.5
  done
  return 1
}

# settle FILE: takes screenshots until two in a row are the same (the
# window has drawn the frames that follow a change).
settle() {
  local previous=$out/settle-previous.png
  cp "$1" "$previous"
  for _ in $(seq 1 20); do
    sleep 0.3
    shot "$1"
    (($("$probe" diff "$previous" "$1" 0 0 4000 4000) == 0)) && return 0
    cp "$1" "$previous"
  done
  return 1
}

# until_shot FILE COMMAND...: takes screenshots (20 s at most) until
# COMMAND, run after each, succeeds.
until_shot() {
  local file=$1
  shift
  for _ in $(seq 1 80); do
    shot "$file"
    "$@" && return 0
    sleep 0.25
  done
  return 1
}

differs() { (($("$probe" diff "$@") > 0)); }   # FILE1 FILE2 X0 Y0 X1 Y1
same() { (($("$probe" diff "$@") == 0)); }

# computed FILE: after Compute, the window at rest again (the spinner turns
# while the computation runs).
computed() {
  sleep 0.3
  shot "$1"
  settle "$1"
}

expect_pixel() {  # FILE X Y RRGGBB WHAT
  local got
  got=$("$probe" pixel "$1" "$2" "$3")
  [[ $got == "$4" ]] || fail "$5 at ($2, $3) is #$got, expected #$4"
}

# The Compute button in the screenshot $1 (the only long run of its fill in
# the central area) and the input fields' row above it: sets bx, by and fy.
find_compute() {
  read -r bx by _ < <("$probe" run "$1" e0306f 90 330 46 1320 860) || fail "no Compute button found (see $1)"
  fy=$("$probe" above "$1" faf9fc $((bx + 40)) "$by") || fail "no input field above the Compute button (see $1)"
}

# --- light theme -------------------------------------------------------------
start_app --theme light --open halvenic_science/hvnc_bmi
name=$(xdotool getwindowname "$wid")
[[ $name == "ZORVIK Halvenic Science" ]] || fail "window title '$name'"
geometry=$(xwininfo -id "$wid" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
[[ $geometry == 1320x860 ]] || fail "window size $geometry"

light=$out/window-light.png
# The answer card's heading in the light theme's "good" green.
wait_for_colour "$light" 128a5e 20 330 0 1320 860 || fail "no answer card appeared (see $light)"
settle "$light" || fail "the window does not come to rest (see $light)"
expect_pixel "$light" 200 3 eeecf3 "top bar fill"
expect_pixel "$light" 150 840 eeecf3 "side panel fill"
expect_pixel "$light" 335 600 f5f4f8 "central panel fill"

find_compute "$light"
fx=$((bx + 40))
# Click into the mass field, and select its text with Ctrl+A until the
# selection shows: then the window has taken the click. (Not the text
# cursor: it blinks, and a window at rest keeps whichever phase it drew
# last.) Ctrl+A does nothing while no field has the focus.
xdotool mousemove --window "$wid" "$fx" "$fy" click 1
field=("$bx" $((fy - 12)) $((bx + 300)) $((fy + 12)))
focused=$out/window-light-focused.png
selected=0
for _ in $(seq 1 40); do
  xdotool key --window "$wid" ctrl+a
  sleep 0.25
  shot "$focused"
  (($("$probe" diff "$light" "$focused" "${field[@]}") > 40)) && { selected=1; break; }
done
((selected)) || fail "the mass field did not take the click and Ctrl+A (see $focused)"
settle "$focused" || fail "the window does not come to rest (see $focused)"
# Typing replaces the selected text; wait until the field shows it.
xdotool type --window "$wid" 90
typed=$out/window-light-typed.png
shown=0
for _ in $(seq 1 40); do
  sleep 0.25
  shot "$typed"
  (($("$probe" diff "$focused" "$typed" "${field[@]}") > 0)) && { shown=1; break; }
done
((shown)) || fail "the mass field does not show the typed text (see $typed)"
settle "$typed" || fail "the window does not come to rest (see $typed)"
card_top=$((by + 40))
# The edit marks the answer as computed for the earlier inputs.
(($("$probe" diff "$focused" "$typed" 330 "$card_top" 1320 860) > 0)) || fail "typing did not mark the answer card"
xdotool key --window "$wid" ctrl+Return
after=$out/window-light-ctrl-enter.png
changed=0
for _ in $(seq 1 40); do
  sleep 0.5
  shot "$after"
  if (($("$probe" diff "$typed" "$after" 330 "$card_top" 1320 860) > 200)); then
    cp "$after" "$out/window-light-first-change.png"
    (($("$probe" count "$after" 128a5e 330 "$card_top" 1320 860) >= 20)) && { changed=1; break; }
  fi
done
((changed)) || fail "Ctrl+Enter did not bring a new answer card (see $after)"
stop_app

# --- the keyboard: Tab, Ctrl+K, paste, the mark of earlier inputs, Escape ------
# Tab from a fresh window: the brand, the Ask box, the theme switch and
# About (Ask waits for a question), the search box, the catalogue's overview
# link, then the mass field; four stops on, Compute, which Enter presses.
start_app --theme light --open halvenic_science/hvnc_bmi
fresh=$out/keys-fresh.png
wait_for_colour "$fresh" 128a5e 20 330 0 1320 860 || fail "no answer card appeared (see $fresh)"
settle "$fresh" || fail "the window does not come to rest (see $fresh)"
find_compute "$fresh"
# The boxes compared below stay left of where the page's scroll bar narrows
# the column once the figures come in (on a busy machine that can be after
# the window first came to rest).
mass_box=($((bx - 8)) $((fy - 32)) $((bx + 120)) $((fy + 8)))  # the field's left part with its focus mark
ring_box=($((bx - 8)) $((by - 8)) $((bx + 130)) "$by")        # just above Compute
tabbed=$out/window-light-tab-mass.png
reached=0
for n in $(seq 1 12); do
  xdotool key --window "$wid" Tab
  computed "$tabbed"
  if differs "$fresh" "$tabbed" "${mass_box[@]}"; then reached=$n; break; fi
done
((reached == 7)) || fail "Tab reached the mass field after $reached presses, not 7 (see $tabbed)"
xdotool type --window "$wid" 90
at_compute=$out/window-light-tab-compute.png
reached=0
for n in $(seq 1 8); do
  xdotool key --window "$wid" Tab
  computed "$at_compute"
  if "$probe" run "$at_compute" e0306f 90 "${ring_box[@]}" >/dev/null; then reached=$n; break; fi
done
((reached == 4)) || fail "Tab reached Compute after $reached more presses, not 4 (see $at_compute)"
xdotool key --window "$wid" Return
entered=$out/window-light-tab-enter.png
until_shot "$entered" differs "$at_compute" "$entered" 330 $((by + 40)) 1320 860 ||
  fail "Enter on Compute brought no new answer (see $entered)"

# Ctrl+K, then "bmi" at xdotool's pace, ten times (another capability
# opened between): every letter reaches the search box, and Enter opens the
# body mass index. (The header's left part only: the page has a scroll bar
# once its figures are in, which under a heavy load may take longer than the
# wait, and the scroll bar narrows the column.)
header=(360 60 1250 125)
picked=$out/window-light-ctrl-k.png
for try in $(seq 1 10); do
  xdotool key --window "$wid" ctrl+k
  xdotool type --window "$wid" kappa
  xdotool key --window "$wid" Return
  until_shot "$picked" differs "$fresh" "$picked" "${header[@]}" ||
    fail "try $try: Ctrl+K and kappa opened nothing else (see $picked)"
  xdotool key --window "$wid" ctrl+k
  xdotool type --window "$wid" bmi
  xdotool key --window "$wid" Return
  until_shot "$picked" same "$fresh" "$picked" "${header[@]}" ||
    fail "try $try: Ctrl+K and bmi did not open the body mass index (see $picked)"
done
stop_app

# A list typed with blanks, then the same list pasted as a column from the
# clipboard: each edit marks the answer as computed for the earlier inputs,
# Ctrl+Enter takes the mark away, and both solve as the worked example.
start_app --theme light --open halvenic_science/hvnc_km_survival_median
example=$out/keys-km-example.png
wait_for_colour "$example" 128a5e 20 330 0 1320 860 || fail "no Kaplan-Meier answer (see $example)"
settle "$example" || fail "the window does not come to rest (see $example)"
read -r _ hy _ < <("$probe" run "$example" 128a5e 1 330 0 1320 860) || fail "no answer heading"
answer=(330 $((hy - 4)) 900 $((hy + 110)))  # the heading and the first value, left of the scroll bar's reach
for _ in 1 2 3 4 5 6 7; do xdotool key --window "$wid" Tab; done  # the times field, its text selected
xdotool type --window "$wid" "6 6 6 7 10 13 16 22 23 6 9 10 11 17 19 20 25 32 32 34 35"
stale=$out/window-light-stale.png
until_shot "$stale" differs "$example" "$stale" "${answer[@]}" ||
  fail "the typed list did not mark the answer (see $stale)"
xdotool key --window "$wid" ctrl+Return
typed=$out/keys-km-typed.png
# (Polled: on a busy machine the window may still be taking the typed keys.)
until_shot "$typed" same "$example" "$typed" "${answer[@]}" ||
  fail "the typed list did not solve as the example (see $typed)"
printf '6.0\n6\n6\n7\n10\n13\n16\n22\n23\n6\n9\n10\n11\n17\n19\n20\n25\n32\n32\n34\n35\n' |
  xclip -selection clipboard
xdotool key --window "$wid" ctrl+a
xdotool key --window "$wid" ctrl+v
pasted=$out/window-light-pasted.png
until_shot "$pasted" differs "$example" "$pasted" "${answer[@]}" ||
  fail "the pasted column did not mark the answer (see $pasted)"
xdotool key --window "$wid" ctrl+Return
solved=$out/keys-km-pasted-solved.png
until_shot "$solved" same "$example" "$solved" "${answer[@]}" ||
  fail "the pasted column did not solve as the typed list (see $solved)"

# A column pasted into the time t, a field of one number without a unit
# (from the times field: the events, then t, its text selected), is refused
# in words: before, "6\n7" computed the survival at t = 67.
xdotool key --window "$wid" Tab
xdotool key --window "$wid" Tab
printf '6\n7\n' | xclip -selection clipboard
xdotool key --window "$wid" ctrl+v
xdotool key --window "$wid" ctrl+Return
refused=$out/window-light-column-refused.png
until_shot "$refused" eval '(($("$probe" count "$refused" b43a2a 330 46 1320 860) >= 20))' ||
  fail "the column pasted into t was not refused (see $refused)"
settle "$refused" || fail "the window does not come to rest (see $refused)"
(($("$probe" count "$refused" 128a5e 330 46 1320 860) == 0)) ||
  fail "the column pasted into t was solved (see $refused)"

# About by a click; Tab stays in it (on its close button) and one Escape
# closes it. (A click on the page's margin first leaves the field,
# as the click on About would.)
about_box=(450 200 870 660)
ask_row=(0 0 1100 46)  # the top bar left of the theme switch and About (hovered by the click)
xdotool mousemove --window "$wid" 340 840 click 1
left=$out/keys-field-left.png
computed "$left" || fail "the window does not come to rest (see $left)"
xdotool mousemove --window "$wid" 1278 23 click 1
about=$out/window-light-about.png
until_shot "$about" differs "$left" "$about" "${about_box[@]}" || fail "About did not open (see $about)"
settle "$about" || fail "the window does not come to rest (see $about)"
xdotool key --window "$wid" Tab
xdotool type --window "$wid" q
xdotool key --window "$wid" Escape
closed=$out/keys-about-closed.png
until_shot "$closed" same "$left" "$closed" "${about_box[@]}" ||
  fail "one Escape after Tab did not close About (see $closed)"
settle "$closed" || fail "the window does not come to rest (see $closed)"
same "$left" "$closed" "${ask_row[@]}" || fail "Tab or typing reached the Ask box behind About (see $closed)"
stop_app

# --- every button from the keyboard ------------------------------------------
# From a fresh window, Tab by Tab: the brand, the Ask box (a question typed
# there enables Ask), Ask, the theme switch and About each show the focus
# mark; Shift+Tab back to the theme switch and Space switches the theme;
# ten stops on (About, the search box, the overview link, the fields and
# their units, Compute, Reset), the first answer's Copy, which Enter presses
# (the clipboard holds the value's every digit); back to About, Enter opens
# it and Escape closes it.
start_app --theme light --open halvenic_science/hvnc_bmi
buttons=$out/keys-buttons.png
wait_for_colour "$buttons" 128a5e 20 330 0 1320 860 || fail "no answer card appeared (see $buttons)"
settle "$buttons" || fail "the window does not come to rest (see $buttons)"
before=$out/keys-buttons-before.png
cp "$buttons" "$before"
# tab_to WHAT X0 X1: one Tab, then the top bar's box [X0, X1] shows the
# focus mark (it differs from before the Tab).
tab_to() {
  local what=$1 box=($2 6 $3 40)
  cp "$buttons" "$before"
  xdotool key --window "$wid" Tab
  until_shot "$buttons" differs "$before" "$buttons" "${box[@]}" || fail "Tab did not reach $what (see $buttons)"
  settle "$buttons" || fail "the window does not come to rest (see $buttons)"
}
tab_to "the brand" 4 116
tab_to "the Ask box" 118 1040
xdotool type --window "$wid" bmi
sleep 0.5
shot "$buttons"
settle "$buttons" || fail "the window does not come to rest (see $buttons)"
tab_to "Ask" 1044 1104
tab_to "the theme switch" 1168 1246
tab_to "About" 1248 1316
xdotool key --window "$wid" shift+Tab space
themed=$out/keys-buttons-theme.png
until_shot "$themed" eval '[[ $("$probe" pixel "$themed" 200 3) == 17161d ]]' ||
  fail "Space on the theme switch did not switch to the dark theme (see $themed)"
printf 'none' | xclip -selection clipboard
for _ in $(seq 1 10); do xdotool key --window "$wid" Tab; done
xdotool key --window "$wid" Return
copied=
for _ in $(seq 1 40); do
  copied=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
  [[ $copied == 22.8571428571 ]] && break
  sleep 0.25
done
[[ $copied == 22.8571428571 ]] || fail "Enter on Copy put '$copied' on the clipboard, not 22.8571428571"
for _ in $(seq 1 9); do xdotool key --window "$wid" shift+Tab; done  # back to About
shot "$buttons"
settle "$buttons" || fail "the window does not come to rest (see $buttons)"
xdotool key --window "$wid" Return
opened=$out/window-dark-about-by-keys.png
until_shot "$opened" differs "$buttons" "$opened" 450 200 870 660 || fail "Enter on About did not open it (see $opened)"
settle "$opened" || fail "the window does not come to rest (see $opened)"
xdotool key --window "$wid" Escape
closed=$out/keys-buttons-about-closed.png
until_shot "$closed" same "$buttons" "$closed" 450 200 870 660 || fail "Escape did not close About (see $closed)"
stop_app

# --- the longest capability name at the smallest size -------------------------
# Read as the capability of the longest name at 760x520: the name wraps
# inside the reading card, whole, and no accent pixel stands in the card's
# right margin.
start_app --theme light --ask "What is the Michaelis-Menten steady-state concentration with a dosing rate of 300 mg/day, Vmax = 500 mg/day, Km = 4 mg/L?"
xdotool windowsize "$wid" 760 520
small=$out/window-light-small-reading.png
until_shot "$small" eval '[[ $(xwininfo -id "$wid" | awk "/Width:/{print \$2}") == 760 ]]' ||
  fail "the window did not take the size 760x520"
sleep 1
settle "$small" || fail "the window does not come to rest (see $small)"
# (The whole name is some 900 pixels of the accent; cut at the card's edge,
# some 330, and 30 more past the edge.)
(($("$probe" count "$small" e0306f 360 60 700 140) > 600)) ||
  fail "the reading card does not show the whole capability name (see $small)"
(($("$probe" count "$small" e0306f 700 60 760 220) == 0)) ||
  fail "the capability name runs past the reading card (see $small)"
stop_app

# --- a click after keys typed at once -----------------------------------------
# Click the mass, select its text, type 30 digits without a pause and click
# the height at once: every digit lands in the mass. The fields are read
# back through the clipboard (Ctrl+A, Ctrl+C).
start_app --theme light --open halvenic_science/hvnc_bmi
bmi=$out/keys-bmi.png
wait_for_colour "$bmi" 128a5e 20 330 0 1320 860 || fail "no answer card appeared (see $bmi)"
settle "$bmi" || fail "the window does not come to rest (see $bmi)"
find_compute "$bmi"
fy=$((fy - 12))  # inside the fields' row: the mass, its unit, the height, its unit
read -r hx _ _ < <("$probe" run "$bmi" faf9fc 200 $((bx + 340)) "$fy" 1320 $((fy + 1))) ||
  fail "no height field beside the mass"
mx=$((bx + 40)) hx=$((hx + 40))
digits=123456789012345678901234567890
xdotool mousemove --window "$wid" "$mx" "$fy" click 1 key ctrl+a
xdotool type --window "$wid" --delay 0 "$digits"
xdotool mousemove --window "$wid" "$hx" "$fy" click 1
# read_field EXPECTED: Ctrl+A, Ctrl+C in the focused field until the
# clipboard holds EXPECTED (10 s at most).
read_field() {
  local got=
  for _ in $(seq 1 40); do
    xdotool key --window "$wid" ctrl+a ctrl+c
    sleep 0.25
    got=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
    [[ $got == "$1" ]] && return 0
  done
  echo "the field holds '$got'"
  return 1
}
read_field 1.75 || fail "the height received keys typed before the click on it"
xdotool mousemove --window "$wid" "$mx" "$fy" click 1
read_field "$digits" || fail "the mass did not receive every digit typed into it"
stop_app

# --- pastes of byte strings that are not valid UTF-8 --------------------------
# Each clipboard three times into the search box, the Ask box and a form
# field (before, the window read past the end of such a text and ended
# after a few pastes); the program keeps running and answers.
start_app --theme light --open halvenic_science/hvnc_epi_sir_final_size
sir=$out/keys-sir.png
wait_for_colour "$sir" 128a5e 20 330 0 1320 860 || fail "no SIR answer (see $sir)"
settle "$sir" || fail "the window does not come to rest (see $sir)"
clipboards=('xxxxxxxxxxxxxxxxxxxx\xf0' 'ab\x80cd\xe2\x82' '\xed\xa0\x80\xc0\xaf\xff\xfe' '12\xf0\x9f\x98')
paste_all() {  # WHERE: the focused field takes every clipboard three times
  local c
  for c in "${clipboards[@]}"; do
    printf "$c" | xclip -selection clipboard -t UTF8_STRING
    for _ in 1 2 3; do xdotool key --window "$wid" ctrl+a ctrl+v; done
    sleep 0.3
    alive "after a paste into $1"
  done
}
xdotool key --window "$wid" ctrl+k
paste_all "the search box"
xdotool mousemove --window "$wid" 500 23 click 1
paste_all "the Ask box"
# (Found again now: the page's layout changes when its figures come in.)
shot "$sir"
settle "$sir" || fail "the window does not come to rest (see $sir)"
find_compute "$sir"
xdotool mousemove --window "$wid" $((bx + 40)) $((fy - 12)) click 1
paste_all "a form field"
xdotool key --window "$wid" ctrl+Return
pasted=$out/window-light-bad-bytes.png
until_shot "$pasted" eval '(($("$probe" count "$pasted" b43a2a 330 46 1320 860) >= 20))' ||
  fail "the field with the pasted bytes was not refused (see $pasted)"
settle "$pasted" || fail "the window does not come to rest (see $pasted)"
stop_app

# --- dark theme --------------------------------------------------------------
start_app --theme dark --open halvenic_science/hvnc_bmi
dark=$out/window-dark.png
wait_for_colour "$dark" 3dd69b 20 330 0 1320 860 || fail "no answer card in the dark theme (see $dark)"
settle "$dark" || fail "the window does not come to rest (see $dark)"
expect_pixel "$dark" 200 3 17161d "top bar fill (dark)"
expect_pixel "$dark" 150 840 17161d "side panel fill (dark)"
expect_pixel "$dark" 335 600 121117 "central panel fill (dark)"
# The keyboard's focus mark and the mark of earlier inputs, to look at.
read -r _ hy _ < <("$probe" run "$dark" 3dd69b 1 330 0 1320 860) || fail "no answer heading (dark)"
for _ in 1 2 3 4 5 6 7; do xdotool key --window "$wid" Tab; done
xdotool type --window "$wid" 80
dark_stale=$out/window-dark-stale.png
until_shot "$dark_stale" differs "$dark" "$dark_stale" 330 $((hy - 4)) 1320 $((hy + 110)) ||
  fail "the edit did not mark the answer (dark, see $dark_stale)"
settle "$dark_stale" || fail "the window does not come to rest (see $dark_stale)"
xdotool mousemove --window "$wid" 340 840 click 1
xdotool mousemove --window "$wid" 1278 23 click 1
dark_about=$out/window-dark-about.png
until_shot "$dark_about" differs "$dark_stale" "$dark_about" 450 200 870 660 ||
  fail "About did not open (dark, see $dark_about)"
settle "$dark_about" || fail "the window does not come to rest (see $dark_about)"
stop_app

# Long messages, whole: the reader's for an everyday question, and the
# engine's for the Cox capability with its covariate emptied, in both
# themes (to look at).
for theme in light dark; do
  [[ $theme == light ]] && good=128a5e bad=b43a2a || good=3dd69b bad=ff8a7a
  start_app --theme "$theme" --ask "BMI for about 70 kg and 1.75 m or so"
  asked=$out/window-$theme-reader-message.png
  wait_for_colour "$asked" "$bad" 20 330 0 1320 860 || fail "no reader's message (see $asked)"
  settle "$asked" || fail "the window does not come to rest (see $asked)"
  stop_app
  start_app --theme "$theme" --open halvenic_science/hvnc_cox_hazard_ratio
  cox=$out/window-$theme-cox-needs-input.png
  wait_for_colour "$cox" "$good" 20 330 0 1320 860 || fail "no Cox answer (see $cox)"
  settle "$cox" || fail "the window does not come to rest (see $cox)"
  # The covariate x: the ninth stop (the brand, Ask box, theme switch,
  # About, search box, overview link, times, events, x), its text selected;
  # emptied, then computed.
  for _ in 1 2 3 4 5 6 7 8 9; do xdotool key --window "$wid" Tab; done
  xdotool key --window "$wid" BackSpace ctrl+Return
  wait_for_colour "$cox" "$bad" 20 330 0 1320 860 || fail "no Cox message (see $cox)"
  settle "$cox" || fail "the window does not come to rest (see $cox)"
  stop_app
done
rm -f "$out/settle-previous.png"

echo "window test passed; screenshots in $out"
