# Sourced by tests/windows/run.sh (WIN, NATIVE, WORK, fail, pass): the
# windowed game under wine and a private Xvfb opens its window, shows the
# title (a screenshot that is not black), takes a key to the menu, writes
# a PNG of the picture on F12, and ends with 1 when its window is closed
# (Alt+F4); without his.dat its run-time error comes in a message box.

x_start

# Waits up to 10 s for the game to end; sets ENDED to its exit code, or to
# nothing while it still runs.
wait_for_game() {
  ENDED=""
  for _ in $(seq 100); do kill -0 "$GAME_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$GAME_PID" 2>/dev/null && return
  wait "$GAME_PID"
  ENDED=$?
}
# Waits up to $1 seconds for a window named blockwell and prints its id.
# One xdotool search can end at once, empty: wine makes and drops windows
# of its own while a program starts, and one gone while xdotool looks at it
# is an X error that ends xdotool (seen once: the game's window was then
# taken for the error box of the next part). So it is asked again until
# the time is up.
game_window() {
  local end=$((SECONDS + $1)) id
  while [ "$SECONDS" -lt "$end" ]; do
    id=$(xdotool search --name '^blockwell$' 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}
mkdir -p "$WORK/window"
cp "$NATIVE/his.dat" "$NATIVE/endless.mod" "$WORK/window/"
# Started from no console (stdin not one): no prompt, sound device 1,
# which SDL's dummy driver takes here.
(cd "$WORK/window" && SDL_AUDIODRIVER=dummy exec wine "$WIN/blockwell.exe" </dev/null >out.log 2>err.log) &
GAME_PID=$!
WINDOW=$(game_window 60)

# The share of pixels of a screenshot that are not black, in thousandths.
# (The title is mostly black: its logo and line are about 3 %; the menu's
# striped background about 60 %.)
lit_permille() {
  convert "$1" -colorspace HSB -channel B -separate -threshold 1% -format '%[fx:int(1000*mean+0.5)]' info:
}

if [ -z "$WINDOW" ]; then
  fail "window: none opened within 60 s ($(head -2 "$WORK/window/err.log" | tr '\n' ' '))"
  # Not to be taken for the next part's box.
  kill -KILL "$GAME_PID" 2>/dev/null
  wait "$GAME_PID" 2>/dev/null
  wineserver -k 2>/dev/null
  GAME_PID=""
else
  sleep 2.5 # the title's first sweep
  import -window "$WINDOW" "$WORK/window-title.png"
  title_lit=$(lit_permille "$WORK/window-title.png")
  [ "${title_lit:-0}" -ge 10 ] && pass "window: the title shows (${title_lit} per mille of the window lit)" ||
    fail "window: the title screenshot is black (${title_lit:-?} per mille lit)"
  xdotool key --window "$WINDOW" space 2>/dev/null
  sleep 2
  import -window "$WINDOW" "$WORK/window-menu.png"
  menu_lit=$(lit_permille "$WORK/window-menu.png")
  if [ "${menu_lit:-0}" -ge 400 ] && [ "${title_lit:-0}" -lt 300 ]; then
    pass "window: a key leads to the menu (${menu_lit} per mille lit)"
  else
    fail "window: no menu after a key (${menu_lit:-?} per mille lit, the title ${title_lit:-?})"
  fi
  xdotool key --window "$WINDOW" F12 2>/dev/null
  sleep 1
  shot=$(ls "$WORK/window"/blockwell-*.png 2>/dev/null | head -1)
  # The PNG header's colour type, byte 25: 3 is indexed.
  about=${shot:+$(identify -format '%w x %h' "$shot" 2>/dev/null), colour type $(od -An -tu1 -j25 -N1 "$shot" | tr -d ' ')}
  if [ "$about" = "320 x 200, colour type 3" ]; then
    pass "window: F12 wrote $(basename "$shot") (320 x 200, indexed)"
  else
    fail "window: F12 wrote no 320 x 200 indexed PNG (${shot:-none}: $about)"
  fi
  cp "$WORK/window-title.png" "$WORK/window-menu.png" ${shot:+"$shot"} "$WIN/" 2>/dev/null
  # There is no window manager on Xvfb: Alt+F4 is the close wine's own
  # window handling turns into the window's close message.
  xdotool key --window "$WINDOW" alt+F4 2>/dev/null
  wait_for_game
  if [ -z "$ENDED" ]; then
    fail "window: the game did not end when its window was closed"
  else
    [ "$ENDED" = 1 ] && pass "window: closing it ends the game with 1" || fail "window: closed, the game ended with $ENDED"
  fi
  GAME_PID=""
fi

# Started without a console and without his.dat: the run-time error comes
# in a message box, and the game ends with 2 once it is acknowledged.
mkdir -p "$WORK/no-table"
cp "$NATIVE/endless.mod" "$WORK/no-table/"
(cd "$WORK/no-table" && SDL_AUDIODRIVER=dummy exec wine "$WIN/blockwell.exe" </dev/null >out.log 2>err.log) &
GAME_PID=$!
BOX=$(game_window 60)
if [ -z "$BOX" ]; then
  fail "window: no message box for a missing his.dat ($(head -1 "$WORK/no-table/err.log"))"
else
  sleep 1
  import -window "$BOX" "$WORK/window-error-box.png"
  cp "$WORK/window-error-box.png" "$WIN/" 2>/dev/null
  xdotool key --window "$BOX" Return 2>/dev/null
  wait_for_game
  if [ -z "$ENDED" ]; then
    fail "window: the game did not end when its error box was acknowledged"
  else
    [ "$ENDED" = 2 ] && grep -q "^Runtime error 2 " "$WORK/no-table/err.log" &&
      pass "window: a missing his.dat shown in a message box; exit code 2 once acknowledged" ||
      fail "window: a missing his.dat: exit code $ENDED ($(head -1 "$WORK/no-table/err.log"))"
  fi
fi
GAME_PID=""
