# Cross-building for 64-bit Windows with Debian's MinGW-w64 compilers (the
# "posix" thread model, which std::thread and std::mutex need).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake \
#         -DBLOCKWELL_MINGW_PREFIX="<prefix>;<prefix>..."
#
# BLOCKWELL_MINGW_PREFIX lists the folders where the libraries were installed
# for Windows (scripts/lib/windows-deps.sh); they are searched instead of the
# build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BLOCKWELL_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${BLOCKWELL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BLOCKWELL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BLOCKWELL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${BLOCKWELL_MINGW_TRIPLE}-gcc-ar-posix)
set(CMAKE_RANLIB ${BLOCKWELL_MINGW_TRIPLE}-gcc-ranlib-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${BLOCKWELL_MINGW_TRIPLE} ${BLOCKWELL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the Windows libraries' files only, and gives the whole
# static link line (each library's own system libraries too).
if(BLOCKWELL_MINGW_PREFIX)
  set(pkg_config_dirs "")
  foreach(prefix IN LISTS BLOCKWELL_MINGW_PREFIX)
    list(APPEND pkg_config_dirs ${prefix}/lib/pkgconfig)
  endforeach()
  string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
  set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
set(PKG_CONFIG_ARGN --static)

# Every library static, the compiler's run-time ones too: each program is
# one .exe that needs no DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
