# The wine that the tests run limity.exe under, set up once per test run in a
# prefix of the build's own, so that nothing needs preparing by hand and the
# user's ~/.wine is never touched.
# ACTION=start: starts one persistent wine server for PREFIX (made if need be)
# and lets wineboot set the prefix up. Their output goes to LOG, not to the
# test's pipes: wine's service processes outlive the command that started
# them, and a pipe they hold open would keep ctest waiting.
# ACTION=stop: stops that server and every wine process of the prefix, and
# removes the folder the server kept its socket in.
# WINE and WINESERVER are the paths of wine's loader and server. WINE empty:
# the environment's LIMITY_RUNNER when it names wine, its server found beside
# it; with no such runner there is no wine to set up, and both do nothing.
if(WINE STREQUAL "")
  get_filename_component(runner_name "$ENV{LIMITY_RUNNER}" NAME)
  if(NOT runner_name MATCHES "^wine")
    message(STATUS "limity runs under no wine here: nothing to ${ACTION}")
    return()
  endif()
  find_program(runner_wine NAMES "$ENV{LIMITY_RUNNER}" NO_CACHE)
  get_filename_component(wine_folder "${runner_wine}" DIRECTORY)
  find_program(runner_wineserver NAMES wineserver wineserver64 HINTS ${wine_folder} PATHS /usr/lib/wine NO_CACHE)
  if(NOT runner_wine OR NOT runner_wineserver)
    message(FATAL_ERROR "LIMITY_RUNNER names $ENV{LIMITY_RUNNER}, but no such wine and its server are here")
  endif()
  set(WINE ${runner_wine})
  set(WINESERVER ${runner_wineserver})
endif()
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
# No Mono or Gecko set-up, and no menu entries in the home folder.
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=;winemenubuilder.exe=d")
if(ACTION STREQUAL "start")
  file(MAKE_DIRECTORY ${PREFIX})
  # Status 2: a server of this prefix is running already, which serves as well.
  execute_process(COMMAND ${WINESERVER} -p INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0 AND NOT result EQUAL 2)
    file(READ ${LOG} log)
    message(FATAL_ERROR "the wine server did not start (status ${result}): ${log}")
  endif()
  execute_process(COMMAND ${WINE} wineboot -i INPUT_FILE /dev/null OUTPUT_FILE ${LOG} ERROR_FILE ${LOG}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    file(READ ${LOG} log)
    message(FATAL_ERROR "wineboot could not set up ${PREFIX} (status ${result}): ${log}")
  endif()
elseif(ACTION STREQUAL "stop")
  execute_process(COMMAND ${WINESERVER} -k INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  execute_process(COMMAND ${WINESERVER} -w INPUT_FILE /dev/null OUTPUT_QUIET ERROR_QUIET)
  # Debian's wine keeps the server's socket in a folder of its own in the
  # temporary folder, named in the prefix's file "wineserver", and leaves it
  # when the server ends; it is made again, by that name, when one starts.
  if(EXISTS ${PREFIX}/wineserver)
    file(READ ${PREFIX}/wineserver server_folder)
    string(STRIP "${server_folder}" server_folder)
    set(temporary_folder /tmp)
    if(NOT "$ENV{TMPDIR}" STREQUAL "")
      set(temporary_folder $ENV{TMPDIR})
    endif()
    if(server_folder MATCHES "^wine-[A-Za-z0-9]+$")
      file(REMOVE_RECURSE ${temporary_folder}/${server_folder})
    endif()
  endif()
endif()
