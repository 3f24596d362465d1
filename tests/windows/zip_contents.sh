# Sourced by tests/windows/run.sh: the zip holds what a player needs, no DLL,
# and the licence notices of everything linked into the programs.

# The lines under the heading that starts with $1 (a line underlined with
# "=" as long as itself), up to the next heading, in the file $2.
licence_section() {
  tr -d '\r' <"$2" | awk -v want="$1" '
    { line[NR] = $0 }
    END {
      for (i = 1; i < NR; i++)
        if (line[i] != "" && line[i + 1] ~ /^=+$/ && length(line[i + 1]) == length(line[i])) head[i] = 1
      for (i = 1; i <= NR; i++) {
        if (head[i]) on = index(line[i], want) == 1
        else if (on && !head[i - 1]) print line[i]
      }
    }'
}

zip=$WIN/blockwell-windows-x86_64.zip
if [ ! -f "$zip" ]; then
  fail "no $zip"
else
  listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
  expected="blockwell/ blockwell/LICENSES.txt blockwell/README.txt blockwell/blockwell-script.exe blockwell/blockwell.exe blockwell/endless.mod blockwell/his.dat "
  [ "$listed" = "$expected" ] && pass "zip: $listed" || fail "zip holds: $listed"

  licenses=$WORK/LICENSES.txt
  unzip -p "$zip" blockwell/LICENSES.txt >"$licenses" 2>/dev/null
  # Each heading, and a line of its own notice under it: the game's licence,
  # each library the programs link statically, the compiler's run-time, and
  # the text of a licence the notices refer to by path.
  while IFS='|' read -r heading words; do
    if licence_section "$heading" "$licenses" | grep -qF "$words"; then
      pass "LICENSES.txt: $heading"
    else
      fail "LICENSES.txt has no section \"$heading\" saying \"$words\""
    fi
  done <<'EOF'
blockwell|Permission is hereby granted, free of charge
zlib (|Jean-loup Gailly
libpng (|Glenn Randers-Pehrson
libxmp (|Claudio Matsuoka
SDL2, Simple DirectMedia Layer (|Sam Lantinga
GCC's run-time library libgcc (|GCC Runtime Library Exception
GCC's C++ library libstdc++ (|The same notice as for GCC's run-time library libgcc
MinGW-w64's C run-time (|the mingw-w64 project
MinGW-w64's winpthreads (|The same notice as for MinGW-w64's C run-time
The common licence GPL-3|GNU GENERAL PUBLIC LICENSE
EOF
  # Read on Windows: CR LF line ends, as README.txt has.
  if [ -s "$licenses" ] && ! grep -qv $'\r$' "$licenses"; then
    pass "LICENSES.txt: CR LF line ends"
  else
    fail "LICENSES.txt is missing or has lines without CR LF"
  fi
fi
