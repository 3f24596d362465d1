# The tools that make the game's files, built for the build machine inside
# a cross build (in <build>/host-tools, as a build of this tree with
# BLOCKWELL_TOOLS_ONLY), so that the music, the blank table and the icon are
# made here without an emulator. Their output is the same bytes on either
# machine (the suite compares them).
#
# Sets BLOCKWELL_HOST_TOOLS, the folder of the tools, and the target
# host-tools that builds them.
include(ExternalProject)
set(BLOCKWELL_HOST_TOOLS ${CMAKE_BINARY_DIR}/host-tools)

# The cross build's settings are for the other machine: the compiler, the
# flags (a Debian package's cross build exports arm64's) and pkg-config's
# folders must not reach the build machine's configure.
set(host_environment
    --unset=CC --unset=CXX --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
    --unset=PKG_CONFIG --unset=PKG_CONFIG_PATH --unset=PKG_CONFIG_LIBDIR --unset=PKG_CONFIG_SYSROOT_DIR)
ExternalProject_Add(host-tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${BLOCKWELL_HOST_TOOLS}
  CONFIGURE_COMMAND ${CMAKE_COMMAND} -E env ${host_environment}
    ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G ${CMAKE_GENERATOR}
    -DBLOCKWELL_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  INSTALL_COMMAND ""
  # The tools follow the tree's changes, as the build's own targets do.
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${BLOCKWELL_HOST_TOOLS}/compose-mod ${BLOCKWELL_HOST_TOOLS}/make-blank-hisdat
                   ${BLOCKWELL_HOST_TOOLS}/make-icon)
