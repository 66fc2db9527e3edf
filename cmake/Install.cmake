# What `cmake --install` puts into a prefix: the two programs, the desktop
# entry with its icons and AppStream metainfo, the manual pages (German, also
# the default language's pages, since the program speaks German only), the
# bash completion, and for plug-in authors the header, a pkg-config file and
# the sample plug-in with its guide. The files that name the version (the
# metainfo, the manual pages, the changelog, the header) are taken as
# cmake/Version.cmake made them.
include(GNUInstallDirs)

set(TRELVIK_DATA ${PROJECT_SOURCE_DIR}/data)
set(TRELVIK_APP_ID de.trelvik.Trelvik)

install(TARGETS trelvik-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set(TRELVIK_MAN_PAGES trelvik-cli.1)
if(TARGET trelvik)
  install(TARGETS trelvik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  list(APPEND TRELVIK_MAN_PAGES trelvik.1)
  install(FILES ${TRELVIK_DATA}/${TRELVIK_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${TRELVIK_DATA_OUT}/${TRELVIK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${TRELVIK_DATA}/icons/trelvik.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${TRELVIK_DATA}/icons/trelvik-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME trelvik.png)
  endforeach()
endif()

# Manual pages, compressed as distributions ship them (gzip -n: no time
# stamp, so that the package is reproducible).
foreach(page ${TRELVIK_MAN_PAGES})
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/data/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/data/man
    COMMAND gzip -9nc ${TRELVIK_DATA_OUT}/man/${page} > ${compressed}
    DEPENDS ${TRELVIK_DATA_OUT}/man/${page} VERBATIM)
  list(APPEND TRELVIK_MAN_COMPRESSED ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
set(TRELVIK_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/data/changelog.gz)
add_custom_command(OUTPUT ${TRELVIK_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/data
  COMMAND gzip -9nc ${TRELVIK_DATA_OUT}/debian/changelog > ${TRELVIK_CHANGELOG}
  DEPENDS ${TRELVIK_DATA_OUT}/debian/changelog VERBATIM)
add_custom_target(trelvik_compressed_docs ALL DEPENDS ${TRELVIK_MAN_COMPRESSED} ${TRELVIK_CHANGELOG})

install(FILES ${TRELVIK_DATA}/completion/trelvik-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# For plug-in authors.
install(FILES ${TRELVIK_PUBLIC_INCLUDE_DIR}/trelvik/plugin.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/trelvik)
configure_file(${TRELVIK_DATA}/trelvik-plugin.pc.in
               ${CMAKE_CURRENT_BINARY_DIR}/data/trelvik-plugin.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/data/trelvik-plugin.pc
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pkgconfig)
set(TRELVIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/trelvik)
install(FILES ${PROJECT_SOURCE_DIR}/examples/plugins/README.md
              ${PROJECT_SOURCE_DIR}/examples/plugins/sample_plugin.c
        DESTINATION ${TRELVIK_DOC_DIR}/examples/plugins)
install(FILES ${TRELVIK_DATA}/debian/copyright ${TRELVIK_CHANGELOG}
        DESTINATION ${TRELVIK_DOC_DIR})
