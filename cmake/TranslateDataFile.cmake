# Writes OUTPUT: the desktop entry or AppStream file TEMPLATE with the
# translations of every file in PO_FILES merged in (MODE desktop or xml).
# msgfmt takes them from a folder with a LINGUAS file naming the languages,
# made here so that po/ holds nothing but the translations.
set(work ${OUTPUT}.po)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
set(languages "")
foreach(po ${PO_FILES})
  get_filename_component(language ${po} NAME_WE)
  file(COPY_FILE ${po} ${work}/${language}.po)
  string(APPEND languages "${language}\n")
endforeach()
file(WRITE ${work}/LINGUAS "${languages}")
execute_process(COMMAND ${MSGFMT} --${MODE} --template=${TEMPLATE} -d ${work} --output-file=${OUTPUT}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msgfmt could not merge the translations into ${OUTPUT}")
endif()
file(REMOVE_RECURSE ${work})
