# The translations: every po/LANG.po is checked with msgfmt --check and
# compiled into a message catalogue, and the catalogues are built into the
# program as data (Catalogues.cpp), so that no file is looked for at run
# time on any system.  A new po/LANG.po is a new language: nothing else
# names the languages.
find_program(MSGFMT_EXECUTABLE msgfmt REQUIRED)
set(KORBALIND_PO_DIR ${PROJECT_SOURCE_DIR}/po)
file(GLOB KORBALIND_PO_FILES CONFIGURE_DEPENDS ${KORBALIND_PO_DIR}/*.po)
set(catalogue_dir ${PROJECT_BINARY_DIR}/po)
file(MAKE_DIRECTORY ${catalogue_dir})

set(KORBALIND_LANGUAGES)
set(catalogues)
foreach(po ${KORBALIND_PO_FILES})
  get_filename_component(language ${po} NAME_WE)
  add_custom_command(OUTPUT ${catalogue_dir}/${language}.mo
    COMMAND ${MSGFMT_EXECUTABLE} --check --output-file=${catalogue_dir}/${language}.mo ${po}
    DEPENDS ${po}
    COMMENT "Checking and compiling the ${language} translation"
    VERBATIM)
  list(APPEND KORBALIND_LANGUAGES ${language})
  list(APPEND catalogues ${catalogue_dir}/${language}.mo)
endforeach()

set(KORBALIND_CATALOGUES_SOURCE ${catalogue_dir}/Catalogues.cpp)
add_custom_command(OUTPUT ${KORBALIND_CATALOGUES_SOURCE}
  COMMAND ${CMAKE_COMMAND} -DOUTPUT=${KORBALIND_CATALOGUES_SOURCE} -DFOLDER=${catalogue_dir}
          "-DLANGUAGES=${KORBALIND_LANGUAGES}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake
  DEPENDS ${catalogues} ${PROJECT_SOURCE_DIR}/cmake/EmbedCatalogues.cmake ${PROJECT_SOURCE_DIR}/cmake/ByteArray.cmake
  COMMENT "Building the translations into the program"
  VERBATIM)
