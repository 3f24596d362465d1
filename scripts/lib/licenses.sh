# The licence notices of what a build links in statically, gathered into one
# LICENSES.txt that goes out with it (the Windows zip, the page). Source it,
# then:
#   licenses_installed TITLE FILE   prints "TITLE (PACKAGE VERSION)<TAB>COPYRIGHT"
#                                   for the installed package that holds FILE
#   licenses_write OUT              reads "TITLE<TAB>FILE" lines and writes OUT:
#                                   the game's LICENSE, each FILE under its
#                                   TITLE, then the texts of the common
#                                   licences those files refer to by path
# The notices are Debian's own copyright files, unchanged: those of the
# source packages the libraries were built from, and those of the installed
# toolchain whose run-time code is linked in.

licenses_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

licenses_installed() {
  local title=$1 file=$2 candidate package=""
  # dpkg knows a file by the path it was installed as: as asked, without
  # the "..", or with every link resolved.
  for candidate in "$file" "$(realpath -s "$file")" "$(readlink -f "$file")"; do
    package=$(dpkg-query -S "$candidate" 2>/dev/null | grep -v '^diversion' | head -n1 | cut -d: -f1) || true
    [ -n "$package" ] && break
  done
  [ -n "$package" ] || { echo "licenses: no installed package holds $file" >&2; return 1; }
  local copyright=/usr/share/doc/$package/copyright
  [ -s "$copyright" ] || { echo "licenses: $package has no $copyright" >&2; return 1; }
  printf '%s (Debian package %s %s)\t%s\n' "$title" "$package" "$(dpkg-query -W -f='${Version}' "$package")" "$copyright"
}

# One heading, underlined, then the text as it is.
licenses_section() {
  printf '\n\n%s\n%s\n\n' "$1" "$(printf '%s' "$1" | tr -c '\n' '=')"
  cat "$2"
}

# Writes the whole text to standard output; licenses_write puts it in place.
licenses_text() {
  local title file real same name seen=() texts=()
  echo "blockwell and the code built into it"
  echo
  echo "The game's own licence comes first; then, for each library and run-time"
  echo "linked into this build, its copyright file as Debian ships it; then the"
  echo "texts of the common licences those files refer to by path."
  licenses_section "blockwell" "$licenses_root/LICENSE"
  while IFS=$'\t' read -r title file; do
    [ -n "$title" ] || continue
    [ -s "$file" ] || { echo "licenses: no notice $file for $title" >&2; return 1; }
    real=$(readlink -f "$file")
    same=""
    for name in "${seen[@]}"; do
      [ "${name%%$'\t'*}" = "$real" ] && same=${name#*$'\t'}
    done
    if [ -n "$same" ]; then
      printf '\n\n%s\n%s\n\nThe same notice as for %s above.\n' "$title" "$(printf '%s' "$title" | tr -c '\n' '=')" "$same"
      continue
    fi
    seen+=("$real"$'\t'"$title")
    licenses_section "$title" "$file"
    mapfile -t -O "${#texts[@]}" texts < <(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9+]' "$file")
  done
  # On Debian these are files of every system; where the notices go, they
  # are not, so their texts go along (each once: GPL names GPL-3).
  local text seen_texts=" "
  for text in $(printf '%s\n' "${texts[@]}" | sort -u); do
    [ -f "$text" ] || continue
    real=$(readlink -f "$text")
    case "$seen_texts" in *" $real "*) continue ;; esac
    seen_texts+="$real "
    licenses_section "The common licence ${real##*/}" "$real"
  done
}

licenses_write() {
  local out=$1
  # The notices hold more than ASCII (names, the copyright sign), and a plain
  # text file says nothing of its encoding: the byte order mark tells a
  # browser served no charset, and older Windows editors, that it is UTF-8.
  { printf '\xef\xbb\xbf' && licenses_text; } >"$out.new" || { rm -f "$out.new"; return 1; }
  mv "$out.new" "$out"
}
