# The wine that the Windows build's tests run under, set up once per test run
# in a prefix of the build's own, so that nothing needs preparing by hand and
# the user's ~/.wine is never touched.
# ACTION=start: starts one persistent wine server for PREFIX (made if need be)
# and lets wineboot set the prefix up. Their output goes to LOG, not to the
# test's pipes: wine's service processes outlive the command that started
# them, and a pipe they hold open would keep ctest waiting.
# ACTION=stop: stops that server and every wine process of the prefix.
# Needs WINE and WINESERVER, the paths of wine's loader and server.
set(ENV{WINEPREFIX} ${PREFIX})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=") # no Mono or Gecko set-up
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
endif()
