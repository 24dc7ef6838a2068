# What `cmake --install` puts where, and what cpack makes of it. Included by
# the top-level CMakeLists.txt.
#
# Install components, so that each package takes what its kind wants:
# - program: limity, its man page, the heat map script, and the heat map
#   that the README shows;
# - readme: the README, as it stands;
# - license: LICENSE, for the archives (.tar.gz and .zip);
# - debian: Debian's copyright file and changelog, and the README compressed
#   as Debian compresses its documents, for the .deb.
# A plain `cmake --install` installs the first two; the last two are left
# out, for a distribution's own packaging (dh_installdocs, say) completes
# it with files of its own.
include(GNUInstallDirs)

# What a plain `cmake --install` needs built, and nothing else (no test):
# the target `program`, which the README's install command builds.
add_custom_target(program)
add_dependencies(program limity)

option(LIMITY_RELOCATABLE
       "Name installed files in the man page relative to the folder installed into, as in the tarballs" OFF)
set(LIMITY_MAINTAINER "limity developers <limity@example.org>" CACHE STRING
    "Maintainer of the .deb, with an address, as Debian's control file and changelog name it")

# The release's date is the one of its entry in the changelog, the form
# Debian reads: "Tue, 22 Dec 2026 06:21:56 +0000". Everything else dated
# follows it.
set(LIMITY_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog.in)
file(STRINGS ${LIMITY_CHANGELOG} release_line REGEX "^ -- .*  [A-Z][a-z][a-z], " LIMIT_COUNT 1)
if(NOT release_line MATCHES "  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "${LIMITY_CHANGELOG} has no dated release line")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month "${month}")
string(REGEX REPLACE "^([0-9])$" "0\\1" day "${day}")
set(LIMITY_RELEASE_DAY "${year}-${month}-${day}")

# The version the packages, the man page and the changelog give: project()'s,
# or in a source release the one its packaging/version.txt holds, which
# names the commit it was made of unless that was the release's
# (docs/packaging.md).
set(LIMITY_VERSION ${PROJECT_VERSION})
set(version_file ${PROJECT_SOURCE_DIR}/packaging/version.txt)
if(EXISTS ${version_file})
  file(STRINGS ${version_file} LIMITY_VERSION LIMIT_COUNT 1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${version_file})
endif()

if(WIN32)
  # The Windows package is a folder to unpack anywhere; the README finds the
  # heat map and its script where it names them.
  set(program_dir .)
  set(doc_dir .)
  set(script_dir tools)
else()
  set(program_dir ${CMAKE_INSTALL_BINDIR})
  set(doc_dir ${CMAKE_INSTALL_DOCDIR})
  # Data the man page's example runs, which a system may not drop as it may
  # drop documentation.
  set(script_dir ${CMAKE_INSTALL_DATADIR}/limity)
endif()
# Directories as Debian and every archive want them, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS limity RUNTIME DESTINATION ${program_dir} COMPONENT program)
# A stripped program, as every package has it, loses the compilers' notes of
# their versions too (.comment), as Debian's own stripping does.
if(CMAKE_OBJCOPY AND NOT WIN32 AND NOT APPLE)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${program_dir}/limity\" COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT program)
endif()
install(FILES README.md DESTINATION ${doc_dir} COMPONENT readme)
install(FILES docs/heatmap.png DESTINATION ${doc_dir}/docs COMPONENT program)
install(FILES tools/heatmap.gp DESTINATION ${script_dir} COMPONENT program)
install(FILES LICENSE DESTINATION ${doc_dir} COMPONENT license EXCLUDE_FROM_ALL)
if(WIN32)
  # A read-me that Notepad opens, with CR LF line ends, on how to run
  # limity.exe from cmd and PowerShell.
  configure_file(packaging/README-windows.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION ${doc_dir} COMPONENT program)
endif()

if(NOT WIN32)
  find_program(LIMITY_GZIP gzip REQUIRED)

  # The man page names the heat map script where this build installs it; in
  # a tarball, below the folder it was unpacked into.
  if(LIMITY_RELOCATABLE)
    set(LIMITY_MAN_SCRIPT "\\fIfolder\\fP/${script_dir}/heatmap.gp")
    set(LIMITY_MAN_SCRIPT_FILE ".IB folder /${script_dir}/heatmap.gp")
    set(LIMITY_MAN_SCRIPT_WHERE ", where\n.I folder\nis the one limity was unpacked into")
  else()
    set(LIMITY_MAN_SCRIPT "${CMAKE_INSTALL_FULL_DATADIR}/limity/heatmap.gp")
    set(LIMITY_MAN_SCRIPT_FILE ".I ${LIMITY_MAN_SCRIPT}")
    set(LIMITY_MAN_SCRIPT_WHERE "")
  endif()
  string(REPLACE "-" "\\-" LIMITY_MAN_SCRIPT "${LIMITY_MAN_SCRIPT}")
  string(REPLACE "-" "\\-" LIMITY_MAN_SCRIPT_FILE "${LIMITY_MAN_SCRIPT_FILE}")
  configure_file(limity.1.in limity.1 @ONLY)

  # Debian wants the man page, the changelog and the README (as dh_compress
  # does every document past 4 KiB) compressed without time stamps, and a
  # copyright file in its own machine-readable form.
  configure_file(${LIMITY_CHANGELOG} changelog @ONLY)
  configure_file(README.md README.md COPYONLY)
  file(READ LICENSE license)
  string(FIND "${license}" "Permission is hereby granted" terms_start)
  string(SUBSTRING "${license}" ${terms_start} -1 LIMITY_LICENSE_TERMS)
  string(STRIP "${LIMITY_LICENSE_TERMS}" LIMITY_LICENSE_TERMS)
  string(REPLACE "\n\n" "\n.\n" LIMITY_LICENSE_TERMS "${LIMITY_LICENSE_TERMS}")
  string(REPLACE "\n" "\n " LIMITY_LICENSE_TERMS "${LIMITY_LICENSE_TERMS}")
  configure_file(packaging/copyright.in copyright @ONLY)
  set(compressed)
  foreach(page limity.1 changelog README.md)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${page}.gz
      COMMAND ${CMAKE_COMMAND} -D GZIP=${LIMITY_GZIP} -D INPUT=${PROJECT_BINARY_DIR}/${page}
              -D OUTPUT=${PROJECT_BINARY_DIR}/${page}.gz -P ${PROJECT_SOURCE_DIR}/packaging/gzip.cmake
      DEPENDS ${PROJECT_BINARY_DIR}/${page} ${PROJECT_SOURCE_DIR}/packaging/gzip.cmake
      VERBATIM)
    list(APPEND compressed ${PROJECT_BINARY_DIR}/${page}.gz)
  endforeach()
  add_custom_target(compressed_docs ALL DEPENDS ${compressed})
  add_dependencies(program compressed_docs)

  install(FILES ${PROJECT_BINARY_DIR}/limity.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_BINARY_DIR}/README.md.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
endif()

# `cmake --build build --target uninstall` removes what an install of this
# build puts, of any component, and then limity's own folders where nothing
# else is left in them (on Windows, the folders inside the install's own).
set(uninstalled_files ${program_dir}/limity${CMAKE_EXECUTABLE_SUFFIX} ${doc_dir}/README.md ${doc_dir}/LICENSE
    ${doc_dir}/docs/heatmap.png ${script_dir}/heatmap.gp)
if(WIN32)
  list(APPEND uninstalled_files ${doc_dir}/README.txt)
  set(uninstalled_folders docs ${script_dir})
else()
  list(APPEND uninstalled_files ${CMAKE_INSTALL_MANDIR}/man1/limity.1.gz ${doc_dir}/copyright
       ${doc_dir}/changelog.gz ${doc_dir}/README.md.gz)
  set(uninstalled_folders ${doc_dir}/docs ${doc_dir} ${script_dir})
endif()
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -D PREFIX=${CMAKE_INSTALL_PREFIX} "-D FILES=${uninstalled_files}"
          "-D FOLDERS=${uninstalled_folders}" -P ${PROJECT_SOURCE_DIR}/packaging/uninstall.cmake
  VERBATIM)

set(CPACK_PACKAGE_VERSION ${LIMITY_VERSION})
set(CPACK_PACKAGE_VENDOR "limity developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Wrapped as Debian's control file shows it.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "limity is for people who run parameter sweeps. A sweep over an IS value\n"
  "s = 2, 3, ..., 13 and a t value t = 5, 10, ..., 500 leaves one directory\n"
  "IS<s>_t<t> per pair, each holding a limit.txt: 1,200 result files in all.\n"
  "\n"
  "Run in the folder that holds them, limity reads the number after the first\n"
  "equals sign from line 3 on of every limit.txt, and writes 2 minus it for\n"
  "every pair into limity.dat: a plain text matrix with one row per t value\n"
  "and one column per IS value, which gnuplot, numpy or a spreadsheet loads\n"
  "as it is. Missing files and files without a number are reported and give\n"
  "0. It takes no arguments, options or configuration.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Each generator's components and settings, which cpack reads for each
# package it makes.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)
configure_file(packaging/cpack_options.cmake.in cpack_options.cmake @ONLY)
# The packages a plain `cpack` makes, unless CPACK_GENERATOR is set, or a
# package preset (`cpack --preset KIND`) picks one.
if(WIN32)
  set(limity_generators ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
elseif(LIMITY_PORTABLE)
  # Named by the processor the compiler builds for, which the kernel that
  # builds need not be (setarch linux32 on x86-64 says i686): the first part
  # of the compiler's target, and for an x86-64 compiler told -m32, i686.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE limity_target
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE limity_no_target)
  string(REGEX REPLACE "-.*" "" limity_target_processor "${limity_target}")
  if(limity_no_target OR NOT limity_target_processor)
    set(limity_target_processor ${CMAKE_SYSTEM_PROCESSOR})
  elseif(limity_target_processor STREQUAL "x86_64" AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(limity_target_processor i686)
  endif()
  set(limity_generators TGZ)
  set(CPACK_SYSTEM_NAME Linux-${limity_target_processor}-static)
else()
  set(limity_generators TGZ DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LIMITY_MAINTAINER}")
  set(CPACK_DEBIAN_PACKAGE_SECTION science)
  find_program(LIMITY_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(LIMITY_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
  endif()
endif()
if(NOT CPACK_GENERATOR)
  set(CPACK_GENERATOR ${limity_generators})
endif()
# cpack's own source package is refused (cpack_options.cmake.in): the
# release's source is `packaging/build-packages DIR source`.
set(CPACK_SOURCE_GENERATOR TGZ)
include(CPack)
