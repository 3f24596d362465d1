# Another machine's packages beside this one's own (Debian's multiarch): the
# arm64 -dev packages that a cross build links against. Source it, then:
#   blockwell_foreign_architecture ARCH   adds ARCH to dpkg's architectures
#                                         when missing, and reads apt's lists
#                                         again, which then hold its packages
blockwell_foreign_architecture() {
  local arch=$1
  dpkg --print-foreign-architectures | grep -qx "$arch" && return 0
  echo "Adding $arch to dpkg's architectures (its packages install beside this machine's own)"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo dpkg --add-architecture "$arch"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
}
