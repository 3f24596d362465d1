# An arm64 Debian system to install the arm64 package into with dpkg and
# run it in (tests/arm64/in_system.sh): this machine's release, debootstrap's
# minbase and the packages asked for. It is made once and kept in
# ~/.cache/blockwell/arm64-system-<release>-<key>, the key a hash of what
# defines it: the release, the variant, the packages and the versions apt
# offers of them, debootstrap's version. Nothing of the machine is changed
# to make it: debootstrap's first stage only unpacks, and its second stage,
# which runs arm64 programs, runs in a namespace of its own.
# Source it, then:
#   arm64_system PACKAGE...   prints the system's folder, made when missing
#
# The packages come from the first address of the machine's own apt sources
# that serves its release.
ARM64_SYSTEM_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ARM64_SYSTEM_VARIANT=minbase

arm64_release() { (. /etc/os-release && echo "$VERSION_CODENAME"); }

# The address of the first "deb" entry of the apt sources (one-line lists
# and deb822 files) whose suites hold RELEASE.
arm64_mirror() {
  local release=$1 f
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # deb [options] URI suite components
      awk -v release="$release" '
        $1 == "deb" {
          i = 2
          if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
          if ($(i + 1) == release) print $i
        }' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk -v release="$release" '
        function flush() {
          if (deb && enabled && suite && uri != "") print uri
          deb = 0; enabled = 1; suite = 0; uri = ""
        }
        BEGIN { enabled = 1 }
        /^[[:space:]]*$/ { flush(); next }
        /^#/ { next }
        /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
        /^Enabled:[[:space:]]*no/ { enabled = 0 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == release) suite = 1 }
        /^URIs:/ { uri = $2 }
        END { flush() }' "$f"
    done
  } | head -n 1
}

arm64_system() {
  local packages=("$@") release
  release=$(arm64_release)
  local key
  key=$({
    echo "release $release arch arm64 variant $ARM64_SYSTEM_VARIANT"
    echo "debootstrap $(dpkg-query -W -f='${Version}' debootstrap)"
    for p in "${packages[@]}"; do
      echo "$p $(apt-cache show --no-all-versions "$p:arm64" 2>/dev/null | sed -n 's/^Version: //p')"
    done
  } | sha256sum | cut -c1-16)
  local cache=${BLOCKWELL_CACHE:-$HOME/.cache/blockwell}
  local system="$cache/arm64-system-$release-$key"
  if [ ! -x "$system/usr/bin/dpkg" ]; then
    arm64_system_make "$system" "$release" "${packages[@]}" >&2 || return 1
  fi
  echo "$system"
}

arm64_system_make() {
  local system=$1 release=$2
  shift 2
  local mirror
  mirror=$(arm64_mirror "$release")
  [ -n "$mirror" ] || { echo "arm64 system: no apt source of this machine serves $release"; return 1; }
  local new="$system.new-$$" started=$SECONDS include
  include=$(IFS=, && echo "$*")
  echo "arm64 system: making $system (once)"
  # A folder there without dpkg is what a failed run left.
  rm -rf "$new"
  [ -x "$system/usr/bin/dpkg" ] || rm -rf "$system"
  mkdir -p "$(dirname "$system")"
  if ! debootstrap --foreign --arch=arm64 --variant="$ARM64_SYSTEM_VARIANT" --include="$include" \
    "$release" "$new" "$mirror" >"$new.log" 2>&1; then
    tail -20 "$new.log"
    echo "arm64 system: debootstrap's first stage failed (its log: $new.log)"
    return 1
  fi
  # The second stage installs the packages, with their owners and groups:
  # every id is itself inside (written from outside, as root may), not
  # root's alone. Its own pid namespace lets it mount /proc (its mount of
  # /sys is refused there, which it lets pass). container=lxc tells
  # debootstrap not to make device files, which a user namespace may not
  # (the first stage made them).
  local fifo="$new.mapped"
  mkfifo "$fifo"
  container=lxc unshare --user --mount --pid --fork --kill-child \
    bash "$ARM64_SYSTEM_HERE/in_system.sh" --inside --wait "$fifo" "$new" /debootstrap/debootstrap --second-stage \
    >>"$new.log" 2>&1 &
  local ns=$!
  for _ in $(seq 500); do
    [ "$(readlink "/proc/$ns/ns/user")" != "$(readlink /proc/self/ns/user)" ] && break
    sleep 0.01
  done
  echo "0 0 65536" >"/proc/$ns/uid_map" && echo "0 0 65536" >"/proc/$ns/gid_map" && echo mapped >"$fifo" ||
    { kill "$ns" 2>/dev/null; }
  if ! wait "$ns"; then
    tail -20 "$new.log"
    echo "arm64 system: debootstrap's second stage failed (its log: $new.log)"
    return 1
  fi
  rm -f "$fifo"
  # Another run may have made it meanwhile: theirs stays.
  if ! mv -T "$new" "$system" 2>/dev/null; then rm -rf "$new"; fi
  mv "$new.log" "$system.log" 2>/dev/null || true
  echo "arm64 system: made in $((SECONDS - started)) s"
}
