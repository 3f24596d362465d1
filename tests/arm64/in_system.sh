#!/bin/bash
# Runs a command chrooted in an arm64 Debian system (tests/arm64/system.sh
# makes one), its programs under qemu-user:
#
#   in_system.sh [--share DIR]... SYSTEM COMMAND...
#     --share DIR   DIR is seen at the same path inside (the X server's
#                   socket folder always is)
#
# It runs in a user and mount namespace of its own, as root of it, so that
# nothing is mounted or registered on the machine itself: qemu-user becomes
# the handler of arm64 programs in that namespace's own binfmt_misc (the
# kernel keeps one for each user namespace), which every program started
# inside it, however deep, goes through. The process stays the one that was
# started (every step is an exec), so a signal sent to it reaches the
# command.
#
# (--inside and --wait FIFO are its own: the second half, inside the
# namespace, and a map of the user ids written from outside before it goes
# on, as tests/arm64/system.sh does to install the system.)
set -euo pipefail
if [ "${1:-}" != --inside ]; then
  exec unshare --user --map-root-user --mount bash "$0" --inside "$@"
fi
shift

shares=(/tmp/.X11-unix)
while [ $# -gt 0 ]; do
  case $1 in
    --wait) read -r _ <"$2"; shift 2 ;;
    --share) shares+=("$2"); shift 2 ;;
    *) break ;;
  esac
done
system=$1
shift

# The handler: qemu-user-static's own entry, but for the program itself
# (statically linked, opened now: F) in place of its wrapper, which lies
# outside the system.
qemu=$(command -v qemu-aarch64-static)
mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
sed -n "s#^\(:qemu-aarch64:M::[^:]*:[^:]*\):.*#\1:$qemu:F#p" /usr/lib/binfmt.d/qemu-aarch64.conf \
  >/proc/sys/fs/binfmt_misc/register

# The machine's /proc (qemu and dpkg look there); /dev stays the system's
# own few device files, which debootstrap's first stage made.
mount --rbind /proc "$system/proc"
for dir in "${shares[@]}"; do
  [ -d "$dir" ] || continue
  mkdir -p "$system$dir"
  mount --bind "$dir" "$system$dir"
done
# The command's own PATH is left as it was given (the first-run test's is
# a clean one, without /usr/sbin).
exec "$(PATH=$PATH:/usr/sbin:/sbin command -v chroot)" "$system" "$@"
