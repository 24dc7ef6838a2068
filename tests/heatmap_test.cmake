# cmake -D CASE=NAME -D GNUPLOT=PROGRAM -D HEATMAP=SCRIPT -D SCRATCH=FOLDER
#       -P tests/heatmap_test.cmake
# The case NAME of tests/heatmap_cases.cmake: makes its sweep in FOLDER/sweep,
# FOLDER made anew and removed at the end, passed or failed; runs the heat
# map script SCRIPT there with the gnuplot PROGRAM, on the machine that
# builds, and checks what the script drew and said. It needs neither limity
# nor the build's sample. Where the build found no gnuplot (PROGRAM empty,
# or ...-NOTFOUND), the case skips and says why, as tests/skipped.cmake reads
# a skip's reason.
cmake_policy(VERSION 3.21)

if(NOT GNUPLOT)
  message("heatmap.gp: Skipped\n"
          "no gnuplot was found when the build was configured: install gnuplot-nox, then configure again\n"
          "[  SKIPPED ] heatmap.${CASE}")
  return()
endif()

# The case's row of the table: each form's function below takes the fields
# of CASE's row, and of no other. A list, of cells or of values, is given
# with blanks between its items, and read as a CMake list.
set(form "")
function(blanks_to_list variable text)
  string(REGEX REPLACE " +" ";" list "${text}")
  set(${variable} "${list}" PARENT_SCOPE)
endfunction()
function(heatmap_drawing case above below named)
  if("${case}" STREQUAL "${CASE}")
    blanks_to_list(above "${above}")
    blanks_to_list(below "${below}")
    blanks_to_list(named "${named}")
    set(form drawing PARENT_SCOPE)
    set(above "${above}" PARENT_SCOPE)
    set(below "${below}" PARENT_SCOPE)
    set(named "${named}" PARENT_SCOPE)
  endif()
endfunction()
function(heatmap_range case values says)
  if("${case}" STREQUAL "${CASE}")
    blanks_to_list(values "${values}")
    set(form range PARENT_SCOPE)
    set(values "${values}" PARENT_SCOPE)
    set(says "${says}" PARENT_SCOPE)
  endif()
endfunction()
function(heatmap_quiet case)
  if("${case}" STREQUAL "${CASE}")
    set(form quiet PARENT_SCOPE)
  endif()
endfunction()
function(heatmap_refusal case status words)
  if("${case}" STREQUAL "${CASE}")
    set(form refusal PARENT_SCOPE)
    set(expected_status ${status} PARENT_SCOPE)
    set(words "${words}" PARENT_SCOPE)
    set(arguments "${ARGN}" PARENT_SCOPE)
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/heatmap_cases.cmake)
if("${form}" STREQUAL "")
  message(FATAL_ERROR "tests/heatmap_cases.cmake has no case ${CASE}")
endif()

# fail(TEXT): the case fails, saying TEXT as it stands, and its scratch
# folder goes.
function(fail text)
  file(REMOVE_RECURSE ${SCRATCH})
  message("${text}")
  message(FATAL_ERROR "heatmap.${CASE} failed")
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(sweep ${SCRATCH}/sweep)
file(MAKE_DIRECTORY ${sweep})
# What the fonts of gnuplot's PNG terminal would cache goes there too. The
# home folder is the sweep's, so that a name beginning with ~ that the script
# let through would show there, and gnuplot reads no .gnuplot of the user's.
# gnuplot's standard input is an empty file, and gnuplot is stopped after
# two minutes, the case failing: a script that read its standard input, or
# waited on anything, would hang no case.
set(ENV{XDG_CACHE_HOME} ${SCRATCH}/cache)
set(ENV{HOME} ${sweep})
file(WRITE ${SCRATCH}/no-input "")
set(patience 120)

# spread_values(VARIABLE): the 1,200 values of a table, row by row, as
# limity writes them: 1.5 to 2.49 in steps of 0.01, each 12 times, no two
# neighbours alike. None lies beyond the colour range, nor near 0.
function(spread_values variable)
  set(values)
  foreach(index RANGE 1199)
    math(EXPR hundredths "150 + ${index} * 37 % 100")
    math(EXPR whole "${hundredths} / 100")
    math(EXPR part "${hundredths} % 100")
    set(value ${whole})
    if(NOT part EQUAL 0)
      if(part LESS 10)
        set(part 0${part})
      endif()
      string(REGEX REPLACE "0$" "" part ${part})
      set(value ${whole}.${part})
    endif()
    list(APPEND values ${value})
  endforeach()
  set(${variable} "${values}" PARENT_SCOPE)
endfunction()

# set_cells(VARIABLE VALUE CELL...): in the table's values VARIABLE, each
# CELL's set to VALUE.
function(set_cells variable value)
  set(values ${${variable}})
  foreach(cell IN LISTS ARGN)
    string(REPLACE "," ";" cell ${cell})
    list(GET cell 0 s)
    list(GET cell 1 t)
    math(EXPR at "(${t} / 5 - 1) * 12 + ${s} - 2")
    list(REMOVE_AT values ${at})
    list(INSERT values ${at} ${value})
  endforeach()
  set(${variable} "${values}" PARENT_SCOPE)
endfunction()

# write_table(FILE VALUE...): the table of the VALUEs, 12 a row, as limity
# writes it: each field followed by a blank, each row ending with a line end.
function(write_table file)
  set(text "")
  set(field 0)
  foreach(value IN LISTS ARGN)
    string(APPEND text "${value} ")
    math(EXPR field "${field} + 1")
    if(field EQUAL 12)
      string(APPEND text "\n")
      set(field 0)
    endif()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# write_messages(FILE CELL...): limity's messages of a run in which each
# CELL's limit file was missing or held no number, the two in turn.
function(write_messages file)
  set(text "")
  set(missing TRUE)
  foreach(cell IN LISTS ARGN)
    string(REPLACE "," ";" cell ${cell})
    list(GET cell 0 s)
    list(GET cell 1 t)
    if(missing)
      string(APPEND text "Pliku ./IS${s}_t${t}/limit.txtnie mozna otworzyc \n")
      set(missing FALSE)
    else()
      string(APPEND text "W pliku ./IS${s}_t${t}/limit.txt brak liczby \n")
      set(missing TRUE)
    endif()
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()

# run_commands(COMMANDS): gnuplot run in the sweep's folder on COMMANDS, one
# argument; its exit status in status, and what it said, on either of its
# outputs, in said.
function(run_commands commands)
  execute_process(COMMAND ${GNUPLOT} -e "${commands}" WORKING_DIRECTORY ${sweep}
                  INPUT_FILE ${SCRATCH}/no-input TIMEOUT ${patience}
                  RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
  set(status "${status}" PARENT_SCOPE)
  set(said "${said}" PARENT_SCOPE)
endfunction()
# run_script(ARGUMENT...): so, the heat map script run on the ARGUMENTs. A
# list given quoted, as one, keeps its empty items, as arguments too: each
# is written out as a bracket argument of the call, which keeps it as it is.
function(run_script)
  set(written "")
  foreach(argument IN LISTS ARGN)
    string(APPEND written " [==[${argument}]==]")
  endforeach()
  cmake_language(EVAL CODE "
    execute_process(COMMAND [==[${GNUPLOT}]==] -c [==[${HEATMAP}]==]${written}
                    WORKING_DIRECTORY [==[${sweep}]==] INPUT_FILE [==[${SCRATCH}/no-input]==] TIMEOUT ${patience}
                    RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)")
  set(status "${status}" PARENT_SCOPE)
  set(said "${said}" PARENT_SCOPE)
endfunction()

# png_size(FILE WIDTH HEIGHT): the width and height of the PNG FILE, from its
# header; the case fails where FILE is none.
function(png_size file width height)
  if(NOT EXISTS ${file})
    fail("the heat map script drew no ${file}")
  endif()
  file(READ ${file} header LIMIT 24 HEX)
  if(NOT header MATCHES "^89504e470d0a1a0a0000000d49484452(........)(........)$")
    fail("${file} is no PNG")
  endif()
  math(EXPR value "0x${CMAKE_MATCH_1}")
  set(${width} ${value} PARENT_SCOPE)
  math(EXPR value "0x${CMAKE_MATCH_2}")
  set(${height} ${value} PARENT_SCOPE)
endfunction()

# cells(VARIABLE COUNT): COUNT cells, in the key's words.
function(cells variable count)
  if(count EQUAL 1)
    set(${variable} "1 cell" PARENT_SCOPE)
  else()
    set(${variable} "${count} cells" PARENT_SCOPE)
  endif()
endfunction()

# entries_of(VARIABLE FOLDER): what FOLDER holds, a line each: a folder's
# name, or a file's and its SHA-256.
function(entries_of variable folder)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${folder} ${folder}/*)
  list(SORT entries)
  set(listed "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${folder}/${entry})
      string(APPEND listed "folder ${entry}\n")
    else()
      file(SHA256 ${folder}/${entry} sum)
      string(APPEND listed "file ${entry} ${sum}\n")
    endif()
  endforeach()
  set(${variable} "${listed}" PARENT_SCOPE)
endfunction()

# The cells whose mark point is white in a picture, read by gnuplot: called
# with the picture and its width and height, it prints how many pixels it
# read, then each such cell. A mark stands in the left part of its cell,
# where tools/heatmap.gp puts it (mark_at) and tools/heatmap_cells.py finds
# it (cell_point, MARK_SHIFT), in the plot that the script sets at fixed
# shares of the picture; a pixel is taken as heatmap_cells.py takes it, at
# the nearest whole place, counted from the top left corner. Only the column
# of pixels through the marks of each IS value is read, top to bottom, each
# pixel's row the number of its line of pixels.
set(marks_reader [=[
picture = ARG1
width = int(real(ARG2))
height = int(real(ARG3))
share_x(s) = 0.09 + (s - 0.28 - 1.5) / (13.5 - 1.5) * (0.78 - 0.09)
share_y(t) = 0.10 + (t - 2.5) / (502.5 - 2.5) * (0.86 - 0.10)
nearest(v) = floor(v + 0.5)
column_of(s) = nearest(share_x(s) * width)
array t_at_row[height]
do for [row = 1:height] { t_at_row[row] = 0 }
do for [t = 5:500:5] { t_at_row[nearest((1 - share_y(t)) * height) + 1] = t }
read = 0
marked = ""
white(red, green, blue) = red == 255 && green == 255 && blue == 255
note(s, row, red, green, blue) = (read = read + 1, t_of_row = t_at_row[row + 1], \
    marked = marked . (t_of_row > 0 && white(red, green, blue) ? sprintf(" %d,%d", s, t_of_row) : ""), NaN)
set table $ignored
plot for [s = 2:13] picture binary filetype=png every ::column_of(s):0:column_of(s):height - 1 \
    using (note(s, column(-1), $1, $2, $3)) with table
unset table
set print "-"
print sprintf("%d%s", read, marked)
]=])

if("${form}" STREQUAL "drawing")
  # The table, with a 0 in each cell named, and its run's messages.
  spread_values(values)
  set_cells(values 1e+06 ${above})
  set_cells(values -1e+06 ${below})
  set_cells(values 0 ${named})
  write_table(${sweep}/limity.dat ${values})
  set(messages_argument "")
  if(NOT "${named}" STREQUAL "")
    write_messages(${sweep}/messages.txt ${named})
    set(messages_argument " 'messages.txt'")
  endif()
  # The script called on the table, drawing limity.png; then the key's three
  # entries, each on a line, its two lines joined by " | ".
  string(CONCAT commands
    "call '${HEATMAP}' 'limity.dat' 'limity.png'${messages_argument}"
    # (gnuplot 6 has a join of its own.)
    "; line_end(s) = strstrt(s, \"\\n\")"
    "; one_line(s) = line_end(s) ? substr(s, 1, line_end(s) - 1) . ' | ' . substr(s, line_end(s) + 1, strlen(s)) : s"
    "; print one_line(missing_key); print one_line(above_key); print one_line(below_key)")
  run_commands("${commands}")
  message(STATUS "the key:\n${said}")
  if(NOT "${status}" STREQUAL "0")
    fail("the heat map script failed (${status}), or its key could not be read: ${said}")
  endif()
  # Each kind of cell seen has an entry in the key, which counts it; a kind
  # that none is has none.
  set(expected "")
  foreach(kind IN ITEMS "named;no value;file missing or no number"
                        "above;above the range;drawn as its top"
                        "below;below the range;drawn as its bottom")
    list(GET kind 0 cells_of_kind)
    list(GET kind 1 what)
    list(GET kind 2 why)
    list(LENGTH ${cells_of_kind} count)
    if(count GREATER 0)
      cells(counted ${count})
      string(APPEND expected "${what}: ${counted} | ${why}")
    endif()
    string(APPEND expected "\n")
  endforeach()
  if(NOT "${said}" STREQUAL "${expected}")
    fail("the key is not, word for word:\n${expected}but:\n${said}")
  endif()
  # Each cell beyond the colour range is marked, white inside its outline,
  # and no other cell is.
  png_size(${sweep}/limity.png width height)
  file(WRITE ${SCRATCH}/marks.gp "${marks_reader}")
  # What it read on standard output; gnuplot 6 warns of the reading itself.
  execute_process(COMMAND ${GNUPLOT} -c ${SCRATCH}/marks.gp ${sweep}/limity.png ${width} ${height}
                  INPUT_FILE ${SCRATCH}/no-input TIMEOUT ${patience}
                  RESULT_VARIABLE status OUTPUT_VARIABLE read ERROR_VARIABLE warnings)
  string(STRIP "${read}" read)
  blanks_to_list(read "${read}")
  list(POP_FRONT read pixels)
  math(EXPR expected_pixels "12 * ${height}")
  if(NOT "${status}" STREQUAL "0" OR NOT "${pixels}" STREQUAL "${expected_pixels}")
    fail("the marks of ${sweep}/limity.png could not be read: ${pixels} pixels of ${expected_pixels} (${status})")
  endif()
  set(beyond ${above} ${below})
  list(SORT beyond)
  list(SORT read)
  string(REPLACE ";" " " beyond_shown "${beyond}")
  string(REPLACE ";" " " marked_shown "${read}")
  message(STATUS "marked: ${marked_shown}")
  if(NOT "${read}" STREQUAL "${beyond}")
    fail("the cells marked are not those beyond the colour range, ${beyond_shown}, but: ${marked_shown}")
  endif()

elseif("${form}" STREQUAL "range")
  set(table)
  foreach(value 1 2)
    foreach(index RANGE 1 598)
      list(APPEND table ${value})
    endforeach()
  endforeach()
  write_table(${sweep}/limity.dat ${table} ${values})
  run_commands("call '${HEATMAP}' 'limity.dat' 'limity.png'; \
print sprintf('%d above, %d below, range %g to %g', above, below, low, high)")
  message(STATUS "${said}")
  if(NOT "${status}" STREQUAL "0")
    string(REPLACE ";" " " shown "${values}")
    fail("the heat map script failed (${status}) on a table of ones, twos and ${shown}: ${said}")
  endif()
  if(NOT "${said}" STREQUAL "${says}\n")
    fail("the colour range does not end at the values just inside its fences, or marks other than those \
just outside: the script said not \"${says}\", but: ${said}")
  endif()
  png_size(${sweep}/limity.png width height)

elseif("${form}" STREQUAL "quiet")
  spread_values(values)
  write_table(${sweep}/limity.dat ${values})
  file(WRITE ${sweep}/messages.txt "")
  run_script(limity.dat limity.png messages.txt)
  if(NOT "${status}" STREQUAL "0")
    fail("the heat map script failed (${status}) with the empty messages of a sweep that had none: ${said}")
  endif()
  png_size(${sweep}/limity.png width height)
  if(NOT "${said}" STREQUAL "")
    fail("the heat map script said something of the empty messages of a sweep that had none: ${said}")
  endif()
  message(STATUS "drawn, and nothing said")

elseif("${form}" STREQUAL "refusal")
  spread_values(values)
  set_cells(values 0 4,20 7,100)
  write_table(${sweep}/limity.dat ${values})
  write_messages(${sweep}/messages.txt 4,20 7,100)
  file(WRITE ${sweep}/small.dat "1 2 3 \n4 5 6 \n")
  set(zeros)
  set(every_cell)
  foreach(t RANGE 5 500 5)
    foreach(s RANGE 2 13)
      list(APPEND zeros 0)
      list(APPEND every_cell ${s},${t})
    endforeach()
  endforeach()
  write_table(${sweep}/zeros.dat ${zeros})
  write_messages(${sweep}/every-cell.txt ${every_cell})
  file(WRITE ${sweep}/empty.txt "")
  file(WRITE ${sweep}/notes.png "notes, not a picture\n")
  file(MAKE_DIRECTORY ${sweep}/runs)
  file(WRITE ${sweep}/- "a file named -\n")
  # limity's table whose last row lost its last number, one with a word in
  # place of a number, and one with a note after its first row's numbers.
  list(SUBLIST values 0 1199 cut)
  write_table(${sweep}/cut.dat ${cut})
  set(worded ${values})
  set_cells(worded none 9,250)
  write_table(${sweep}/worded.dat ${worded})
  list(GET values 11 first_row_end)
  set(noted ${values})
  set_cells(noted "${first_row_end} checked" 13,5)
  write_table(${sweep}/noted.dat ${noted})
  # A folder named with 250 quotes, which the rows write {250 quotes}.
  string(REPEAT "'" 250 quotes)
  file(MAKE_DIRECTORY ${sweep}/${quotes})
  string(REPLACE "{250 quotes}" "${quotes}" words "${words}")
  string(REPLACE "{250 quotes}" "${quotes}" arguments "${arguments}")
  entries_of(before ${sweep})
  run_script("${arguments}")
  message(STATUS "${said}")
  string(REPLACE ";" " " shown "${arguments}")
  set(faults "")
  if(NOT "${status}" STREQUAL "${expected_status}")
    string(APPEND faults "\nit ended with ${status}, not ${expected_status}")
  endif()
  string(FIND "${said}" "${words}" at)
  if(at EQUAL -1)
    string(APPEND faults "\nit did not say: ${words}")
  endif()
  string(FIND "${said}" "names are compared as given, a leading ./ aside" at)
  if("${expected_status}" EQUAL 2 AND at EQUAL -1)
    string(APPEND faults "\nits usage does not say how the picture's name is compared")
  endif()
  # gnuplot's own errors and warnings point into the script.
  string(FIND "${said}" "\"${HEATMAP}\" line " at)
  if(NOT at EQUAL -1)
    string(APPEND faults "\nit said something in gnuplot's own words, not its own")
  endif()
  entries_of(after ${sweep})
  if(NOT "${after}" STREQUAL "${before}")
    string(APPEND faults "\nit changed its folder, which held:\n${before}and holds:\n${after}")
  endif()
  if(NOT "${faults}" STREQUAL "")
    fail("the heat map script, given ${shown}:${faults}\nIt said:\n${said}")
  endif()
endif()
file(REMOVE_RECURSE ${SCRATCH})
