# Draws a table that limity wrote as a heat map, in a PNG:
#     gnuplot -c heatmap.gp TABLE PNG [MESSAGES]
# Columns of the table are the IS values 2..13, rows the t values 5..500.
# MESSAGES is limity's output of the same run, saved (limity > messages.txt):
# every cell that a message names holds a 0 that is no value, and is drawn
# apart, in grey, outside the colours of the values and their range. Values
# beyond the range are marked, and the key beside the colour bar counts
# each kind of cell. Nothing is written but PNG, and only once every
# argument is known to be right.
usage = "usage: gnuplot -c heatmap.gp TABLE PNG [MESSAGES]\n" . \
    "No name may be empty or begin with ~ - | < $ or +, as gnuplot reads such names its own way (write ./-, say);\n" . \
    "PNG may not be named as TABLE or MESSAGES (the names are compared as given, a leading ./ aside),\n" . \
    "nor be a file that is there and no PNG; MESSAGES must be there, and not be TABLE"
if (ARGC < 2 || ARGC > 3) {
    print usage
    exit status 2
}
table = ARG1
picture = ARG2
messages = ARGC == 3 ? ARG3 : ""

# Names that gnuplot reads its own way, as no file's, are refused wherever
# they are given: "" (the file read last), "-" (standard input or output),
# "+" and "++" (points sampled), "$NAME" (a datablock, this script's own
# $cells too), "<COMMAND" and "|COMMAND" (a command, run), and "~/..."
# (in the home folder, where the shell asked below would not look). The
# rule is by the first character alone; "./" before such a name makes it a
# file's.
own_way(name) = name eq "" || strstrt("~-|<$+", substr(name, 1, 1)) > 0
place_of_own_way = own_way(table) ? "table" : own_way(picture) ? "picture" : \
    ARGC == 3 && own_way(messages) ? "messages" : ""
if (place_of_own_way ne "") {
    print sprintf("\"%s\", given as the %s, is a name that gnuplot reads its own way, as no file's", \
        place_of_own_way eq "table" ? table : place_of_own_way eq "picture" ? picture : messages, place_of_own_way)
    print usage
    exit status 2
}

# Refused before anything is opened for writing: a picture that would
# overwrite the table or the messages, or messages that are the table, as
# when the arguments slipped.
as_given(name) = substr(name, 1, 2) eq "./" ? substr(name, 3, strlen(name)) : name
if (as_given(picture) eq as_given(table) || (messages ne "" && as_given(picture) eq as_given(messages))) {
    print sprintf("%s is named as the %s, which the picture would overwrite: the picture comes second", \
        picture, as_given(picture) eq as_given(table) ? "table" : "messages")
    print usage
    exit status 2
}
if (messages ne "" && as_given(messages) eq as_given(table)) {
    print sprintf("%s is named as the table: the messages of limity's run (limity > messages.txt) come third, or none", \
        messages)
    print usage
    exit status 2
}
# What lies at a path, asked of the POSIX shell, the path quoted whole: ""
# for nothing, "other" for what is not a file that can be read, "empty" for
# one that holds nothing but blanks and line ends, else its first 8 bytes in
# hexadecimal; standard input is never read. (gnuplot cannot ask without a
# warning for a file that is not there, and would read a blank file with
# one.) On Windows, whose gnuplot has no such shell, nothing is asked: "?".
windows = strlen(GPVAL_PWD) > 1 && substr(GPVAL_PWD, 2, 1) eq ":"
ask_at(p) = sprintf("exec < /dev/null; if [ -e %s ] || [ -L %s ]; then if [ -f %s ] && [ -r %s ]; then " . \
    "if LC_ALL=C grep -q -e '[^[:space:]]' -- %s; then od -An -tx1 -N8 -- %s | tr -d ' \\n'; else printf empty; fi; " . \
    "else printf other; fi; fi", p, p, p, p, p, p)
at_path(quoted) = windows ? "?" : system(ask_at(quoted))
# The table's, the picture's and the messages' names, each quoted whole for
# the shell: each ' in it ends the quote, stands escaped, and begins it
# again. A loop, as gnuplot's stack would not hold a function calling itself
# once for each of a few hundred quotes.
array names[3] = [table, picture, messages]
array in_shell[3]
do for [i = 1:3] {
    rest = names[i]
    in_shell[i] = "'"
    while (strstrt(rest, "'") > 0) {
        in_shell[i] = in_shell[i] . substr(rest, 1, strstrt(rest, "'") - 1) . "'\\''"
        rest = substr(rest, strstrt(rest, "'") + 1, strlen(rest))
    }
    in_shell[i] = in_shell[i] . rest . "'"
}
found = at_path(in_shell[2])
if (found ne "" && found ne "?" && found ne "89504e470d0a1a0a") {
    print sprintf("%s is there and is no PNG, which the picture would overwrite", picture)
    print usage
    exit status 2
}
messages_found = messages eq "" ? "" : at_path(in_shell[3])
if (messages ne "" && (messages_found eq "" || messages_found eq "other")) {
    print sprintf("%s is %s: give the messages of limity's run (limity > messages.txt), or none", \
        messages, messages_found eq "" ? "not there" : "no file that can be read")
    print usage
    exit status 2
}

# The cells named by messages, each as " s,t ", in one string. A message
# names its limit file's path after "Pliku" (one that cannot be opened) or
# after "W pliku" (one with no number); the table's own messages name none.
after(text, mark) = strstrt(text, mark) ? substr(text, strstrt(text, mark) + strlen(mark), strlen(text)) : ""
before(text, mark) = strstrt(text, mark) ? substr(text, 1, strstrt(text, mark) - 1) : ""
cell_named(path) = (s_text = before(after(path, "/IS"), "_t"), t_text = before(after(path, "_t"), "/"), \
    s_text ne "" && t_text ne "" ? sprintf("%d,%d ", int(real(s_text)), int(real(t_text))) : "")
note_message(path) = (marked = marked . cell_named(path), 0)
marked = " "
# A sweep without messages leaves the file empty, which gnuplot would read
# with a warning: it is not read.
if (messages ne "" && messages_found ne "empty") {
    stats messages using (note_message(strcol(1) eq "Pliku" ? strcol(2) : strcol(3))) nooutput
}
# The cell (s, t) of the table's column and row indices, and whether a
# message named it.
s_of(column) = column + 2
t_of(row) = (row + 1) * 5
no_value(column, row) = strstrt(marked, sprintf(" %d,%d ", s_of(column), t_of(row))) > 0

# Read before the picture is begun, so that a table that cannot be read, or
# is none of limity's, leaves no picture behind.
table_found = at_path(in_shell[1])
if (table_found eq "" || table_found eq "other" || table_found eq "empty") {
    print sprintf("%s %s: give the table that limity wrote, limity.dat", table, \
        table_found eq "" ? "is not there" : table_found eq "other" ? "is no file that can be read" : \
        "is not a table of limity's, as it holds nothing")
    exit status 1
}
# gnuplot's reading of a matrix stops, in words of its own, at a row longer
# or shorter than the others, and warns of a field that is no number: each
# row is first read whole, its words counted (the separator, a byte that no
# table holds, leaves the row one field), then field by field, each of its
# first 12 a number or not. Neither reading, nor the matrix's, takes a line
# for a comment, which limity never writes.
set datafile commentschars ""
set datafile separator "\001"
rows = 0
rows_of_12 = 0
note_words(row) = (rows = rows + 1, rows_of_12 = rows_of_12 + (words(row) == 12 ? 1 : 0), 0)
stats table using (note_words(strcol(1))) nooutput
set datafile separator whitespace
rows_of_numbers = 0
twelve_numbers(unused) = valid(1) && valid(2) && valid(3) && valid(4) && valid(5) && valid(6) && \
    valid(7) && valid(8) && valid(9) && valid(10) && valid(11) && valid(12)
note_numbers(unused) = (rows_of_numbers = rows_of_numbers + (twelve_numbers(unused) ? 1 : 0), 0)
stats table using (note_numbers(0)) nooutput
rows_said(count) = sprintf("%d %s", count, count == 1 ? "row" : "rows")
if (rows != 100 || rows_of_12 != 100 || rows_of_numbers != 100) {
    print sprintf("%s is not a table of limity's: %s, %d of 12 fields, %d of 12 numbers, where limity writes 100 rows of 12 numbers", \
        table, rows_said(rows), rows_of_12, rows_of_numbers)
    exit status 1
}
set table $cells
plot table matrix using 1:2:3 with table
unset table
stats $cells using 3 nooutput
if (STATS_records != 1200) {
    print sprintf("%s is not a table of limity's: %d fields where limity writes 12 in each of 100 rows", table, STATS_records)
    exit status 1
}
stats $cells using (no_value($1, $2) ? 1 : 0) nooutput
missing = int(STATS_sum)
if (missing == 1200) {
    print sprintf("%s has no value to draw: every cell's limit file is named in %s", table, messages)
    exit status 1
}

# The colour range runs from the least to the greatest value that lies
# within three interquartile ranges of the quartiles, so that a few outliers
# do not turn the rest of the map one colour. Values beyond it take the
# colour of its ends, and are marked: a triangle up above it, down below it.
drawn_value(column, row, field) = no_value(column, row) ? NaN : field
stats $cells using (drawn_value($1, $2, $3)) nooutput
spread = STATS_up_quartile - STATS_lo_quartile
lower_fence = STATS_lo_quartile - 3 * spread
upper_fence = STATS_up_quartile + 3 * spread
within(field) = field >= lower_fence && field <= upper_fence ? field : NaN
stats $cells using (within(drawn_value($1, $2, $3))) nooutput
low = STATS_min
high = STATS_max
if (low < high) { set cbrange [low:high] } else { set cbrange [low - 1:low + 1] }
is_above(column, row, field) = (v = drawn_value(column, row, field), v == v && v > high)
is_below(column, row, field) = (v = drawn_value(column, row, field), v == v && v < low)
stats $cells using (is_above($1, $2, $3) ? 1 : 0) nooutput
above = int(STATS_sum)
stats $cells using (is_below($1, $2, $3) ? 1 : 0) nooutput
below = int(STATS_sum)
cells(count) = sprintf("%d %s", count, count == 1 ? "cell" : "cells")
set cblabel sprintf("2 - limit, %g to %g", low, high)

# The table's own file name, without its folders, in the title.
name = table
while (strstrt(name, "/") > 0) { name = substr(name, strstrt(name, "/") + 1, strlen(name)) }
while (strstrt(name, "\\") > 0) { name = substr(name, strstrt(name, "\\") + 1, strlen(name)) }

set terminal pngcairo size 960,640 font "sans,11"
set output picture
set title sprintf("%s: 2 - limit by IS value and t", name) noenhanced
set xlabel "IS value s"
set ylabel "t"
# The plot and its colour box stand where they are whatever the fonts, so
# that two drawings can be compared cell by cell; the keys of the cells
# drawn apart stand below the colour box.
set lmargin at screen 0.09
set rmargin at screen 0.78
set bmargin at screen 0.10
set tmargin at screen 0.86
set colorbox user origin screen 0.82, screen 0.40 size screen 0.025, screen 0.46
set xrange [1.5:13.5]
set yrange [2.5:502.5]
set xtics 2, 1, 13
set ytics 0, 50, 500
set palette defined (0 "#30123b", 0.25 "#4686fb", 0.5 "#1be5b5", 0.75 "#fb8022", 1 "#7a0403")
set tics out nomirror
set key at screen 0.79, screen 0.36 left top Left reverse noautotitle samplen 1 spacing 2.3 font "sans,10"
no_value_colour = "#bdbdbd"
# A mark stands in the left part of its cell, clear of the middle, where the
# cell's colour shows (tools/heatmap_cells.py finds it there).
mark_at(column) = s_of(column) - 0.28
key_of(count, what, why) = count > 0 ? sprintf("%s: %s\n%s", what, cells(count), why) : ""
missing_key = key_of(missing, "no value", "file missing or no number")
above_key = key_of(above, "above the range", "drawn as its top")
below_key = key_of(below, "below the range", "drawn as its bottom")
plot table matrix using (s_of($1)):(t_of($2)):(drawn_value($1, $2, $3)) with image, \
     $cells using (no_value($1, $2) ? s_of($1) : NaN):(t_of($2)):(0.5):(2.5) with boxxyerror \
         fillstyle solid 1.0 noborder fillcolor rgb no_value_colour \
         title missing_key, \
     $cells using (is_above($1, $2, $3) ? mark_at($1) : NaN):(t_of($2)) with points pt 9 ps 1.8 lc rgb "white", \
     $cells using (is_above($1, $2, $3) ? mark_at($1) : NaN):(t_of($2)) with points pt 8 ps 1.8 lc rgb "black" \
         title above_key, \
     $cells using (is_below($1, $2, $3) ? mark_at($1) : NaN):(t_of($2)) with points pt 11 ps 1.8 lc rgb "white", \
     $cells using (is_below($1, $2, $3) ? mark_at($1) : NaN):(t_of($2)) with points pt 10 ps 1.8 lc rgb "black" \
         title below_key
