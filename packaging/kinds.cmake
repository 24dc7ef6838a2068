# The one reader of packaging/kinds.txt, the table of the kinds of package.
#
# include()d, limity_read_kinds(TABLE) sets, in the caller's scope,
# limity_kinds, the kinds in the table's order, and for each kind K
# limity_kind_K_line (its line's number), limity_kind_K_preset,
# limity_kind_K_generator, limity_kind_K_components (a list) and
# limity_kind_K_file.
#
# As a script,
#   cmake -D TABLE=packaging/kinds.txt -D OUT=FILE -P packaging/kinds.cmake
# writes into FILE a line "LINE KIND PRESET GENERATOR COMPONENTS FILE" for
# each kind, its components separated by commas, one blank between the
# fields and none inside one: what build-packages reads, rather than read
# the table a second way.
#
# A line that is not one the table's header describes stops either, naming
# the line and what is wrong with it: a tab, a blank at its start or end,
# other than five columns, a character that a column may not hold, a kind
# named twice or named "source" (the source release's). CR LF line ends
# read as LF.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_minimum_required(VERSION 3.21)
endif()

function(limity_kinds_column where name value pattern allowed)
  if(NOT value MATCHES "${pattern}")
    message(FATAL_ERROR "${where}: the ${name} \"${value}\" holds other than ${allowed}")
  endif()
endfunction()

function(limity_read_kinds table)
  if(NOT EXISTS "${table}")
    message(FATAL_ERROR "${table} cannot be read")
  endif()
  file(READ "${table}" text)
  set(kinds "")
  set(number 0)
  while(NOT text STREQUAL "")
    math(EXPR number "${number} + 1")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
      set(line "${text}")
      set(text "")
    else()
      string(SUBSTRING "${text}" 0 ${end} line)
      math(EXPR end "${end} + 1")
      string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    set(where "${table}, line ${number}")
    if(line MATCHES "\t")
      message(FATAL_ERROR "${where}: a tab, where the columns are separated by blanks")
    elseif(line MATCHES "^ ")
      message(FATAL_ERROR "${where}: a blank at its start, where a kind's name or a # begins")
    elseif(line MATCHES " $")
      message(FATAL_ERROR "${where}: a blank at its end")
    endif()
    # What CMake's lists read otherwise than as characters.
    string(FIND "${line}" "\\" backslash)
    if(line MATCHES "[][;]" OR NOT backslash EQUAL -1)
      message(FATAL_ERROR "${where}: a bracket, a semicolon or a backslash, which no column holds")
    endif()
    string(REGEX REPLACE " +" ";" columns "${line}")
    list(LENGTH columns count)
    if(NOT count EQUAL 5)
      message(FATAL_ERROR "${where}: ${count} columns, not the five: kind preset generator components file")
    endif()
    list(GET columns 0 kind)
    list(GET columns 1 preset)
    list(GET columns 2 generator)
    list(GET columns 3 components)
    list(GET columns 4 file)
    limity_kinds_column("${where}" kind "${kind}" "^[a-z0-9][a-z0-9-]*$" "lowercase letters, digits and dashes")
    limity_kinds_column("${where}" preset "${preset}" "^[A-Za-z0-9_.-]+$"
                        "letters, digits, dots, dashes and underscores")
    limity_kinds_column("${where}" generator "${generator}" "^[A-Z0-9]+$" "capitals and digits")
    limity_kinds_column("${where}" components "${components}" "^[a-z0-9_-]+(,[a-z0-9_-]+)*$"
                        "names of lowercase letters, digits, dashes and underscores, separated by commas")
    limity_kinds_column("${where}" file "${file}" "^[A-Za-z0-9_.@+-]+$"
                        "letters, digits, dots, dashes, underscores, @ and +")
    if(kind STREQUAL "source")
      message(FATAL_ERROR "${where}: the kind source, which is the source release's name")
    elseif(kind IN_LIST kinds)
      message(FATAL_ERROR "${where}: the kind ${kind} again, as on line ${limity_kind_${kind}_line}")
    endif()
    list(APPEND kinds ${kind})
    # Here too, for the check of a kind named again.
    set(limity_kind_${kind}_line ${number})
    set(limity_kind_${kind}_line ${number} PARENT_SCOPE)
    string(REPLACE "," ";" components "${components}")
    foreach(field IN ITEMS preset generator components file)
      set(limity_kind_${kind}_${field} "${${field}}" PARENT_SCOPE)
    endforeach()
  endwhile()
  if(NOT kinds)
    message(FATAL_ERROR "${table} lists no kind of package")
  endif()
  set(limity_kinds "${kinds}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT TABLE OR NOT OUT)
    message(FATAL_ERROR "usage: cmake -D TABLE=packaging/kinds.txt -D OUT=FILE -P packaging/kinds.cmake")
  endif()
  limity_read_kinds("${TABLE}")
  set(lines "")
  foreach(kind IN LISTS limity_kinds)
    string(REPLACE ";" "," components "${limity_kind_${kind}_components}")
    string(APPEND lines "${limity_kind_${kind}_line} ${kind} ${limity_kind_${kind}_preset} "
           "${limity_kind_${kind}_generator} ${components} ${limity_kind_${kind}_file}\n")
  endforeach()
  file(WRITE "${OUT}" "${lines}")
endif()
