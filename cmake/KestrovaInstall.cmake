# `cmake --install`: the two programs, the installation folder that KESTROVA_DIR names, and for
# the window a desktop entry and its icon. The entry sets KESTROVA_DIR to the installed folder; it
# is written when installing, so that it names the prefix given then (and not DESTDIR).
include(GNUInstallDirs)

install(TARGETS kestrova-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/installation/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestrova
        USE_SOURCE_PERMISSIONS)

if(TARGET kestrova)
  install(TARGETS kestrova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/kestrova.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(CODE "
    set(KESTROVA_INSTALLED_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/kestrova\")
    set(KESTROVA_INSTALLED_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kestrova\")
    set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/kestrova.desktop\")
    message(STATUS \"Installing: \${entry}\")
    configure_file(\"${PROJECT_SOURCE_DIR}/packaging/kestrova.desktop.in\" \"\${entry}\" @ONLY)
  ")
endif()
