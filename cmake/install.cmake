# Installing: the game, its files, a launcher that keeps the player's table
# in their data folder, a desktop entry, an icon, a man page and the
# AppStream metainfo that software centres read.
include(GNUInstallDirs)

# Where the launcher, the game and its shared files go, relative to the
# prefix. The defaults are the usual layout of a program installed by hand;
# a Debian package puts them where Debian keeps games:
#   -DBLOCKWELL_INSTALL_LAUNCHERDIR=games
#   -DBLOCKWELL_INSTALL_GAMEDIR=lib/games/blockwell
#   -DBLOCKWELL_INSTALL_SHAREDDIR=share/games/blockwell
# The desktop entry, the icon, the man page and the metainfo stay in their
# standard places whatever the layout, as desktops and man look there.
set(BLOCKWELL_INSTALL_LAUNCHERDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING "Folder of the blockwell command")
set(BLOCKWELL_INSTALL_GAMEDIR ${CMAKE_INSTALL_LIBEXECDIR}/blockwell CACHE STRING "Folder of the game's program")
set(BLOCKWELL_INSTALL_SHAREDDIR ${CMAKE_INSTALL_DATADIR}/blockwell
    CACHE STRING "Folder of the music and the blank table the launcher copies on a first run")

# The launcher finds the game and its files from where it lies itself, so
# the installed tree can be moved as a whole (or unpacked anywhere).
function(blockwell_full_install_path out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  endif()
endfunction()
function(blockwell_launcher_relative_path out dir)
  blockwell_full_install_path(from "${BLOCKWELL_INSTALL_LAUNCHERDIR}")
  blockwell_full_install_path(to "${dir}")
  file(RELATIVE_PATH rel "${from}" "${to}")
  if(rel STREQUAL "")
    set(rel .)
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()
blockwell_launcher_relative_path(LAUNCHER_TO_GAME "${BLOCKWELL_INSTALL_GAMEDIR}")
blockwell_launcher_relative_path(LAUNCHER_TO_SHARED "${BLOCKWELL_INSTALL_SHAREDDIR}")
configure_file(dist/blockwell.in ${CMAKE_BINARY_DIR}/launcher/blockwell @ONLY)

# The software-centre entry. Screenshots in it are links to pictures on the
# web; the game has no public home yet, so they go in only when a builder
# names the folder that serves docs/pictures (-DBLOCKWELL_SCREENSHOT_URL=...).
set(BLOCKWELL_APPSTREAM_ID example.blockwell.blockwell)
set(BLOCKWELL_SCREENSHOT_URL "" CACHE STRING "Public folder of docs/pictures for the metainfo's screenshots")
set(METAINFO_SCREENSHOTS "")
if(BLOCKWELL_SCREENSHOT_URL)
  file(READ dist/screenshots.xml.in screenshots)
  string(CONFIGURE "${screenshots}" METAINFO_SCREENSHOTS @ONLY)
endif()
set(METAINFO_FILE ${CMAKE_BINARY_DIR}/metainfo/${BLOCKWELL_APPSTREAM_ID}.metainfo.xml)
configure_file(dist/${BLOCKWELL_APPSTREAM_ID}.metainfo.xml.in ${METAINFO_FILE} @ONLY)

install(TARGETS blockwell RUNTIME DESTINATION ${BLOCKWELL_INSTALL_GAMEDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/blockwell DESTINATION ${BLOCKWELL_INSTALL_LAUNCHERDIR})
install(FILES ${CMAKE_BINARY_DIR}/endless.mod ${CMAKE_BINARY_DIR}/his.dat
        DESTINATION ${BLOCKWELL_INSTALL_SHAREDDIR} OPTIONAL)
install(FILES dist/blockwell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size ${BLOCKWELL_ICON_SIZES})
  if(size EQUAL 128)
    set(file ${CMAKE_BINARY_DIR}/blockwell.png)
  else()
    set(file ${CMAKE_BINARY_DIR}/blockwell-${size}.png)
  endif()
  install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME blockwell.png)
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/blockwell.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES dist/blockwell.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
