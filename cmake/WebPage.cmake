# The page: korbalind.html, one file with the program, its WebAssembly and
# its fonts inside, which works opened from the disk as from a web server.
set_target_properties(korbalind PROPERTIES SUFFIX ".html")
target_link_options(korbalind PRIVATE
  -sSINGLE_FILE=1
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sMINIFY_HTML=0
  -sWASM_ASYNC_COMPILATION=0
  -sEXPORTED_RUNTIME_METHODS=ccall
  "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/platform/web/korbalind.html")
set_property(TARGET korbalind APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/platform/web/korbalind.html)
