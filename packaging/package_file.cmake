# cmake -D CONFIG=BUILD/CPackConfig.cmake -P packaging/package_file.cmake:
# prints the name of the file that cpack makes from that configuration with
# the one generator it sets, as cpack names it, so that build-packages knows
# every package's file before it builds any (and checks what cpack made
# against it).
include(${CONFIG})
list(LENGTH CPACK_GENERATOR generators)
if(NOT generators EQUAL 1)
  message(FATAL_ERROR "its configuration sets ${generators} cpack generators, not one: ${CPACK_GENERATOR}")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
  # Debian's own name, as cpack gives it for DEB-DEFAULT:
  # NAME_VERSION[-RELEASE]_ARCHITECTURE.deb.
  if(NOT CPACK_DEBIAN_FILE_NAME STREQUAL "DEB-DEFAULT")
    message(FATAL_ERROR "its configuration names its .deb otherwise than DEB-DEFAULT, which this script reads")
  endif()
  if(CPACK_DEBIAN_PACKAGE_NAME)
    set(name ${CPACK_DEBIAN_PACKAGE_NAME})
  else()
    string(TOLOWER "${CPACK_PACKAGE_NAME}" name)
  endif()
  set(version ${CPACK_PACKAGE_VERSION})
  if(CPACK_DEBIAN_PACKAGE_VERSION)
    set(version ${CPACK_DEBIAN_PACKAGE_VERSION})
  endif()
  if(CPACK_DEBIAN_PACKAGE_RELEASE)
    string(APPEND version "-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  endif()
  set(architecture ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
  if(NOT architecture)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  message("${name}_${version}_${architecture}.deb")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  message("${CPACK_PACKAGE_FILE_NAME}.tar.gz")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  message("${CPACK_PACKAGE_FILE_NAME}.zip")
else()
  message(FATAL_ERROR "no file name known for cpack's generator ${CPACK_GENERATOR}")
endif()
