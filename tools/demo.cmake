# cmake -D LIMITY=PROGRAM -D SAMPLE=FOLDER [-D GNUPLOT=GNUPLOT -D HEATMAP=SCRIPT]
#       -P tools/demo.cmake
# The demo's run, after the sample sweep is made in FOLDER: runs limity there,
# keeping its messages in FOLDER/messages.txt as well as showing them, and,
# where the build found gnuplot, draws the table into FOLDER/limity.png with
# the messages' cells apart.
execute_process(COMMAND ${LIMITY} WORKING_DIRECTORY ${SAMPLE} OUTPUT_FILE ${SAMPLE}/messages.txt
                RESULT_VARIABLE status)
execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${SAMPLE}/messages.txt)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "limity ended with exit status ${status}")
endif()
message(STATUS "limity.dat written to ${SAMPLE}/limity.dat, its messages to ${SAMPLE}/messages.txt")
if(NOT GNUPLOT)
  message(STATUS "no heat map drawn: this build found no gnuplot (install it, then configure again)")
  return()
endif()
execute_process(COMMAND ${GNUPLOT} -c ${HEATMAP} limity.dat limity.png messages.txt WORKING_DIRECTORY ${SAMPLE}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gnuplot could not draw the heat map (exit status ${status})")
endif()
message(STATUS "heat map drawn in ${SAMPLE}/limity.png")
