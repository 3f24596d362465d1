# Installing: the game, its files, a launcher that keeps the player's table
# in their data folder, a desktop entry, an icon and a man page.
include(GNUInstallDirs)
file(RELATIVE_PATH BIN_TO_PREFIX ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX})
if(BIN_TO_PREFIX STREQUAL "")
  set(BIN_TO_PREFIX .)
endif()
configure_file(dist/blockwell.in ${CMAKE_BINARY_DIR}/launcher/blockwell @ONLY)
install(TARGETS blockwell RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/blockwell)
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/blockwell DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/endless.mod ${CMAKE_BINARY_DIR}/his.dat
        DESTINATION ${CMAKE_INSTALL_DATADIR}/blockwell OPTIONAL)
install(FILES dist/blockwell.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/blockwell.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
install(FILES dist/blockwell.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
