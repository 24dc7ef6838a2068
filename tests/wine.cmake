# Everything the tests need of wine, included by tests/CMakeLists.txt. The
# Windows build's tests run under the wine that the mingw-w64 toolchain names
# (LIMITY_WINE, LIMITY_WINESERVER); any other build's end-to-end tests run a
# Windows limity.exe under wine when LIMITY_RUNNER names it as they run
# (docs/testing.md), and under no wine otherwise.
#
# One wine server and one prefix of the build's own serve the whole run, set
# up before the first test and stopped after the last, so that nothing needs
# preparing by hand, tests that run at once do not race to make the prefix,
# and the user's ~/.wine is never touched. Wine's own diagnostics and set-up
# dialogs are turned off: what a test reads of standard error is limity's.
set(wine_prefix ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix)
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(wine ${LIMITY_WINE})
  set(wineserver ${LIMITY_WINESERVER})
else()
  set(wine "") # the runner's, if it is wine, taken when the tests run
  set(wineserver "")
endif()
foreach(action start stop)
  add_test(NAME wine_${action}
           COMMAND ${CMAKE_COMMAND} -D ACTION=${action} -D PREFIX=${wine_prefix} -D WINE=${wine}
                   -D WINESERVER=${wineserver} -D LOG=${CMAKE_CURRENT_BINARY_DIR}/wine.log
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/wine_server.cmake)
endforeach()
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
set(limity_fixtures wine)
set(limity_environment WINEPREFIX=${wine_prefix} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)

# The small-disk tests cannot mount a file system for limity.exe: wine's
# server, which opens the files, would not see a mount in the test's own
# namespace, and one in the machine's is not the tests' to make. They run
# instead with a limit of 4 KiB on the size of every file that they and the
# programs they start write, less than the table takes; a write past it fails
# as on a full disk. The limit's signal is ignored, so that the write fails
# rather than the program ending; LIMITY_FILE_SIZE_LIMIT tells the test.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(wine_with_small_files sh -c "trap '' XFSZ && ulimit -f 8 && LIMITY_FILE_SIZE_LIMIT=4096 exec \"$@\""
      with_small_files ${LIMITY_WINE})
endif()
