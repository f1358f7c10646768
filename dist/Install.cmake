# What `cmake --install` puts where: the binary, its content, and what a
# desktop needs to list the game (an entry and an icon).
install(TARGETS anvilheart RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/anvilheart)
install(FILES ${CMAKE_SOURCE_DIR}/dist/anvilheart.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/dist/anvilheart.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
