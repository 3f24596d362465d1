# Debian source packages for the dependencies that no registry builds for
# our other targets (libxmp for the browser, SDL2 for Windows, ...).
# Source it, then:
#   debian_source_version PACKAGE        prints the source version apt offers
#   debian_source_fetch PACKAGE DIR      unpacks that source into DIR/<pkg>-<version>,
#                                        prints the folder
#   debian_source_copyright PACKAGE FILE puts that source's debian/copyright
#                                        into FILE, unless FILE is there
# The source entries are made from the machine's own apt entries (each "deb"
# entry's address and suites, as "deb-src"), in a private apt set-up under
# the cache, so the system's own lists are left as they are.
# BLOCKWELL_CACHE (default ~/.cache/blockwell) holds the set-up and the builds.

BLOCKWELL_CACHE=${BLOCKWELL_CACHE:-$HOME/.cache/blockwell}
DEBIAN_SOURCE_APT="$BLOCKWELL_CACHE/apt"

# Writes deb-src entries for every deb entry of the machine's apt sources.
debian_source_entries() {
  local f
  # One-line lists: "deb [options] URI suite components" -> "deb-src ...".
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f"
  done
  # deb822 files: each stanza whose Types has "deb", with Types set to deb-src.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() { if (stanza != "" && isdeb && enabled) printf "%s\n", stanza; stanza = ""; isdeb = 0; enabled = 1 }
      BEGIN { enabled = 1 }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) isdeb = 1; stanza = stanza "Types: deb-src\n"; next }
      /^Enabled:[[:space:]]*no/ { enabled = 0 }
      { stanza = stanza $0 "\n" }
      END { flush() }
    ' "$f"
  done
}

debian_source_apt() {
  # The private lists are the caller's own files: no switch to apt's user.
  apt-get -o APT::Sandbox::User="$(id -un)" -o Dir::Etc::SourceList="$DEBIAN_SOURCE_APT/sources.list" \
    -o Dir::Etc::SourceParts="$DEBIAN_SOURCE_APT/sources.list.d" \
    -o Dir::State::Lists="$DEBIAN_SOURCE_APT/lists" \
    -o Dir::Cache="$DEBIAN_SOURCE_APT/cache" "$@"
}

debian_source_apt_cache() {
  apt-cache -o Dir::Etc::SourceList="$DEBIAN_SOURCE_APT/sources.list" \
    -o Dir::Etc::SourceParts="$DEBIAN_SOURCE_APT/sources.list.d" \
    -o Dir::State::Lists="$DEBIAN_SOURCE_APT/lists" \
    -o Dir::Cache="$DEBIAN_SOURCE_APT/cache" "$@"
}

debian_source_setup() {
  [ -f "$DEBIAN_SOURCE_APT/ready" ] && return 0
  command -v dpkg-source >/dev/null || blockwell_install dpkg-dev
  mkdir -p "$DEBIAN_SOURCE_APT/sources.list.d" "$DEBIAN_SOURCE_APT/lists/partial" "$DEBIAN_SOURCE_APT/cache/archives/partial"
  : >"$DEBIAN_SOURCE_APT/sources.list"
  debian_source_entries | grep '^deb-src ' >"$DEBIAN_SOURCE_APT/sources.list" || true
  debian_source_entries | grep -v '^deb-src ' >"$DEBIAN_SOURCE_APT/sources.list.d/machine.sources" || true
  debian_source_apt update -qq >/dev/null
  touch "$DEBIAN_SOURCE_APT/ready"
}

debian_source_version() {
  debian_source_setup
  debian_source_apt_cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2; exit }'
}

debian_source_fetch() {
  local package=$1 dir=$2 version
  version=$(debian_source_version "$package")
  [ -n "$version" ] || { echo "no source package $package" >&2; return 1; }
  local upstream=${version#*:}
  upstream=${upstream%-*}
  local tree="$dir/$package-$upstream"
  if [ ! -d "$tree" ]; then
    mkdir -p "$dir"
    (cd "$dir" && debian_source_apt source -qq "$package=$version" >/dev/null)
  fi
  [ -d "$tree" ] || { echo "source of $package not unpacked in $dir" >&2; return 1; }
  echo "$tree"
}

# Makes sure DEST holds the debian/copyright of the source package's current
# version: the licence notices a build that links the package in must ship.
# A build keeps it from the tree it unpacked; a build cached before it did
# has none, so the source is fetched again for that one file.
debian_source_copyright() {
  local package=$1 dest=$2
  [ -s "$dest" ] && return 0
  local work tree
  work=$(mktemp -d)
  # Callers read their list of packages from standard input: apt keeps off it.
  tree=$(debian_source_fetch "$package" "$work" </dev/null) || { rm -rf "$work"; return 1; }
  # Written beside and moved: two builds sharing the cache never see half a file.
  if ! cp "$tree/debian/copyright" "$dest.new.$$" || ! mv "$dest.new.$$" "$dest"; then
    rm -rf "$work" "$dest.new.$$"
    echo "no debian/copyright in the source of $package" >&2
    return 1
  fi
  rm -rf "$work"
}
