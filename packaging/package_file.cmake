# cmake -D CONFIG=BUILD/CPackConfig.cmake -P packaging/package_file.cmake:
# prints the name of the file that cpack makes from that configuration with
# the one generator it sets, as its kind of package (packaging/kinds.txt)
# names it, so that build-packages knows every package's file before it
# builds any (and checks what cpack made against it).
include(${CONFIG})
list(LENGTH CPACK_GENERATOR generators)
if(NOT generators EQUAL 1)
  message(FATAL_ERROR "its configuration sets ${generators} cpack generators, not one: ${CPACK_GENERATOR}")
endif()
if(NOT CPACK_LIMITY_FILE)
  message(FATAL_ERROR "its configuration names no kind of package of packaging/kinds.txt (LIMITY_PACKAGE_KIND)")
endif()
if(CPACK_LIMITY_FILE MATCHES "@deb_")
  # Debian's own name, as cpack gives it for DEB-DEFAULT:
  # NAME_VERSION[-RELEASE]_ARCHITECTURE.deb.
  if(NOT CPACK_DEBIAN_FILE_NAME STREQUAL "DEB-DEFAULT")
    message(FATAL_ERROR "its configuration names its .deb otherwise than DEB-DEFAULT, which this script reads")
  endif()
  if(CPACK_DEBIAN_PACKAGE_NAME)
    set(deb_name ${CPACK_DEBIAN_PACKAGE_NAME})
  else()
    string(TOLOWER "${CPACK_PACKAGE_NAME}" deb_name)
  endif()
  set(deb_version ${CPACK_PACKAGE_VERSION})
  if(CPACK_DEBIAN_PACKAGE_VERSION)
    set(deb_version ${CPACK_DEBIAN_PACKAGE_VERSION})
  endif()
  if(CPACK_DEBIAN_PACKAGE_RELEASE)
    string(APPEND deb_version "-${CPACK_DEBIAN_PACKAGE_RELEASE}")
  endif()
  set(deb_architecture ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
  if(NOT deb_architecture)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_architecture
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()
string(CONFIGURE "${CPACK_LIMITY_FILE}" file @ONLY)
message("${file}")
