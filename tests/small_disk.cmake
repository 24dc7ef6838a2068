# ACTION=mount: mounts a fresh 8 MiB tmpfs on FOLDER, for the full-disk test
# of the Windows build, which cannot mount one from inside wine (nor tell a
# mount from its drive). The tmpfs holds one file, "mounted", that says it is
# there. Needs root; without it FOLDER stays empty and the test skips.
# ACTION=detach: detaches it again.
execute_process(COMMAND umount -l ${FOLDER} OUTPUT_QUIET ERROR_QUIET)
file(REMOVE_RECURSE ${FOLDER})
if(ACTION STREQUAL "mount")
  file(MAKE_DIRECTORY ${FOLDER})
  execute_process(COMMAND mount -t tmpfs -o size=8m limity-test ${FOLDER}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  if(result EQUAL 0)
    file(WRITE ${FOLDER}/mounted "an 8 MiB tmpfs, detached after the tests\n")
  else()
    message(STATUS "no small disk at ${FOLDER}: ${error}")
  endif()
endif()
