# The fonts of the browser's page, included by platform/CMakeLists.txt:
# the families the program's faces stand for, cut down to Latin-1, the
# characters the canvas draws, and built in.
find_program(PYFTSUBSET_EXECUTABLE pyftsubset REQUIRED)
set(font_folder /usr/share/fonts/truetype)
set(fonts
  "Liberation Mono|0|liberation/LiberationMono-Regular"
  "Liberation Mono|1|liberation/LiberationMono-Bold"
  "Liberation Sans|0|liberation/LiberationSans-Regular"
  "Liberation Sans|1|liberation/LiberationSans-Bold"
  "DejaVu Sans Mono|0|dejavu/DejaVuSansMono"
  "DejaVu Sans Mono|1|dejavu/DejaVuSansMono-Bold"
)
set(subset_folder ${PROJECT_BINARY_DIR}/fonts)
set(subsets "")
set(subset_files "")
foreach(font ${fonts})
  string(REPLACE "|" ";" parts "${font}")
  list(GET parts 2 file)
  get_filename_component(name ${file} NAME)
  list(REMOVE_AT parts 2)
  string(REPLACE ";" "|" described "${parts}")
  add_custom_command(OUTPUT ${subset_folder}/${name}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${subset_folder}
    COMMAND ${PYFTSUBSET_EXECUTABLE} ${font_folder}/${file}.ttf --unicodes=U+0020-007E,U+00A0-00FF --no-hinting
            --desubroutinize --layout-features= --output-file=${subset_folder}/${name}.ttf
    DEPENDS ${font_folder}/${file}.ttf
    COMMENT "Cutting ${name} down to Latin-1"
    VERBATIM)
  list(APPEND subsets "${described}|${subset_folder}/${name}.ttf")
  list(APPEND subset_files ${subset_folder}/${name}.ttf)
endforeach()
# One argument for them all, the entries separated by commas.
string(REPLACE ";" "," subsets_argument "${subsets}")
add_custom_command(OUTPUT ${subset_folder}/EmbeddedFonts.cpp
  COMMAND ${CMAKE_COMMAND} "-DFONTS=${subsets_argument}" -DOUTPUT=${subset_folder}/EmbeddedFonts.cpp
          -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFonts.cmake
  DEPENDS ${subset_files} ${PROJECT_SOURCE_DIR}/cmake/EmbedFonts.cmake ${PROJECT_SOURCE_DIR}/cmake/ByteArray.cmake
  COMMENT "Building the fonts into the page"
  VERBATIM)
target_sources(korbalind_platform PRIVATE ${subset_folder}/EmbeddedFonts.cpp)
