# Cross-building for 64-bit ARM Linux (a Raspberry Pi on Debian 12 or
# Raspberry Pi OS, arm64) with Debian's cross compilers, against the arm64
# -dev packages installed beside the build machine's own (multiarch):
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-aarch64-linux-gnu.cmake
#
# The tools that make the game's files are built for the build machine as
# well and run there (a host build under build-arm64/host-tools), so the
# build itself runs nothing of arm64. The tests do, through the emulator
# found here (qemu-user), which ctest puts before each of them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(BLOCKWELL_CROSS_TRIPLE aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${BLOCKWELL_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BLOCKWELL_CROSS_TRIPLE}-g++)
# pkgconf's cross personality: the .pc files of /usr/lib/aarch64-linux-gnu.
set(PKG_CONFIG_EXECUTABLE ${BLOCKWELL_CROSS_TRIPLE}-pkg-config CACHE FILEPATH "pkg-config for arm64")

# qemu-user runs the arm64 programs here. Never with -L: the multiarch
# libraries are where the arm64 loader looks anyway, and under -L the
# children of a fork() spin inside qemu.
find_program(BLOCKWELL_AARCH64_EMULATOR NAMES qemu-aarch64-static qemu-aarch64)
if(BLOCKWELL_AARCH64_EMULATOR AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${BLOCKWELL_AARCH64_EMULATOR})
endif()
