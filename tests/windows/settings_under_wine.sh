# Sourced by tests/windows/run.sh (WIN, NATIVE, WORK, WINEPREFIX, fail,
# pass, and console_under_wine.sh's console): the player's settings on
# Windows are blockwell.ini in %APPDATA%\blockwell, made by the first run
# (the console's game) with every setting at its default, and read from
# there: a line it cannot take is named on the console with the file's
# Windows name and its line.

appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
unix_appdata=$(winepath -u "$appdata" 2>/dev/null)
ini="$unix_appdata/blockwell/blockwell.ini"
if [ -z "$appdata" ] || [ -z "$unix_appdata" ]; then
  fail "settings: wine gives no %APPDATA%"
elif [ ! -f "$ini" ]; then
  fail "settings: no blockwell.ini in %APPDATA%\\blockwell ($appdata): $(ls "$unix_appdata" 2>&1 | tr '\n' ' ')"
elif ! grep -qx '# picture = smooth' "$ini"; then
  fail "settings: %APPDATA%\\blockwell\\blockwell.ini is not the commented defaults"
else
  pass "settings: the first run made %APPDATA%\\blockwell\\blockwell.ini with every setting at its default"
fi

if command -v script >/dev/null && [ -f "$ini" ] && [ -d "$WORK/prompt" ]; then
  cp "$ini" "$WORK/blockwell.ini.made"
  printf 'music_volume = 60\r\nfulscreen = yes\r\n' >"$ini"
  console_start "cd '$WORK/prompt' && wine cmd /c blockwell.exe --sound-device 255; echo exit code \$?"
  console_shows 'exitcode' 60
  # The console shows no spaces (console_text), and breaks its lines at
  # its width.
  said="blockwell:$(echo "$appdata" | tr -d ' ')\\blockwell\\blockwell.ini:2:nosettingisnamed'fulscreen';leftout"
  if console_text | tr -d '\n' | grep -qF "$said" && console_text | grep -q 'exitcode1'; then
    pass "settings: a line of %APPDATA%\\blockwell\\blockwell.ini is named with its line, and the game goes on"
  else
    fail "settings: not said on the console ($said): $(console_seen)"
  fi
  console_end
  # The games after this one start without a fault to show.
  cp "$WORK/blockwell.ini.made" "$ini"
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
fi
