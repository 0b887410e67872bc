# Installing Korbalind like any desktop program, and its Debian package.
# The version comes from project(); the release date is set once here.
include(GNUInstallDirs)

set(KORBALIND_ID org.korbalind.Korbalind)  # reverse-DNS id of desktop file, icon and metainfo
set(KORBALIND_RELEASE_DATE 2026-12-17)
set(KORBALIND_RELEASE_DATE_RFC2822 "Thu, 17 Dec 2026 12:00:00 +0000")
set(KORBALIND_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/korbalind)

install(TARGETS korbalind RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md LICENSE DESTINATION ${KORBALIND_DOCDIR})
install(FILES docs/animation.png docs/contact-table.png docs/transit.gif docs/class-results.png DESTINATION ${KORBALIND_DOCDIR}/docs)  # the README shows them
# The README's timings of 1769, for --timings.
install(FILES data/timings/venus-1769-hornsby.csv DESTINATION ${KORBALIND_DOCDIR}/examples)

# What the Linux desktops look for; other systems get the program and its
# documents only.
if(UNIX AND NOT APPLE)
  set(data ${PROJECT_SOURCE_DIR}/data)
  set(generated ${PROJECT_BINARY_DIR}/data)
  configure_file(${data}/${KORBALIND_ID}.metainfo.xml.in ${generated}/${KORBALIND_ID}.metainfo.xml @ONLY)
  configure_file(${data}/korbalind.1.in ${generated}/korbalind.1 @ONLY)
  configure_file(${data}/changelog.in ${generated}/changelog @ONLY)

  # Manual page and changelog gzipped, reproducibly (no name, no time stamp).
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  foreach(name korbalind.1 changelog)
    add_custom_command(OUTPUT ${generated}/${name}.gz
      COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${generated}/${name} > ${generated}/${name}.gz
      DEPENDS ${generated}/${name}
      VERBATIM)
  endforeach()
  add_custom_target(korbalind_docs ALL DEPENDS ${generated}/korbalind.1.gz ${generated}/changelog.gz)

  # The desktop entry and the AppStream file with their translations from po/.
  set(translated ${generated}/translated)
  file(MAKE_DIRECTORY ${translated})
  foreach(file ${KORBALIND_ID}.desktop:desktop:${data} ${KORBALIND_ID}.metainfo.xml:xml:${generated})
    string(REPLACE ":" ";" parts ${file})
    list(GET parts 0 name)
    list(GET parts 1 mode)
    list(GET parts 2 folder)
    add_custom_command(OUTPUT ${translated}/${name}
      COMMAND ${CMAKE_COMMAND} -DMSGFMT=${MSGFMT_EXECUTABLE} -DMODE=${mode} -DTEMPLATE=${folder}/${name}
              -DOUTPUT=${translated}/${name} "-DPO_FILES=${KORBALIND_PO_FILES}"
              -P ${PROJECT_SOURCE_DIR}/cmake/TranslateDataFile.cmake
      DEPENDS ${folder}/${name} ${KORBALIND_PO_FILES} ${PROJECT_SOURCE_DIR}/cmake/TranslateDataFile.cmake
      VERBATIM)
  endforeach()
  add_custom_target(korbalind_translated_data ALL
    DEPENDS ${translated}/${KORBALIND_ID}.desktop ${translated}/${KORBALIND_ID}.metainfo.xml)

  install(FILES ${translated}/${KORBALIND_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${translated}/${KORBALIND_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  install(FILES ${data}/icons/${KORBALIND_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
  foreach(size 48 128 256)
    install(FILES ${data}/icons/${KORBALIND_ID}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${KORBALIND_ID}.png)
  endforeach()
  install(FILES ${generated}/korbalind.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${data}/copyright ${generated}/changelog.gz DESTINATION ${KORBALIND_DOCDIR})
endif()

# The Debian package: cpack in the build folder makes
# korbalind_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME korbalind)
set(CPACK_PACKAGE_VENDOR "The Korbalind authors")
# The package format needs a maintainer address; the domain is a reserved
# example one, since the project has no address of its own.
set(CPACK_PACKAGE_CONTACT "The Korbalind authors <korbalind@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching animation of the contact time method for the Sun's distance")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library dependency names them: the window
# system's plugin and the fonts every picture is drawn with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core")
# The synopsis line comes from the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Korbalind fills the screen with the Sun, Venus and the Earth seen from above,\n\
the two lines from the Sun's rim through Venus and the shadow between them,\n\
and an observer mark turning on the Earth's rim. Watching the mark cross the\n\
lines illustrates how the contact times of a Venus transit measure the\n\
distance to the Sun; the program also measures them and recovers the\n\
distance by Delisle's method.")
include(CPack)
