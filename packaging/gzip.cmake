# Compresses INPUT into OUTPUT with the program GZIP as Debian wants it:
# gzip -9 -n, with no name or time stamp in the header, so that every build
# gives the same bytes.
execute_process(COMMAND ${GZIP} -9 -n -c ${INPUT} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "gzip could not compress ${INPUT}")
endif()
