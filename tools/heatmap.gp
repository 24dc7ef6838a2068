# Draws a table that limity wrote as a heat map, in a PNG:
#     gnuplot -c heatmap.gp TABLE PNG [MESSAGES]
# Columns of the table are the IS values 2..13, rows the t values 5..500.
# MESSAGES is limity's output of the same run, saved (limity > messages.txt):
# every cell that a message names holds a 0 that is no value, and is drawn
# apart, in grey, outside the colours of the values and their range.
if (ARGC < 2 || ARGC > 3) {
    print "usage: gnuplot -c heatmap.gp TABLE PNG [MESSAGES]"
    exit status 2
}
table = ARG1
picture = ARG2

# The cells named by messages, each as " s,t ", in one string. A message
# names its limit file's path after "Pliku" (one that cannot be opened) or
# after "W pliku" (one with no number); the table's own messages name none.
after(text, mark) = strstrt(text, mark) ? substr(text, strstrt(text, mark) + strlen(mark), strlen(text)) : ""
before(text, mark) = strstrt(text, mark) ? substr(text, 1, strstrt(text, mark) - 1) : ""
cell_named(path) = (s_text = before(after(path, "/IS"), "_t"), t_text = before(after(path, "_t"), "/"), \
    s_text ne "" && t_text ne "" ? sprintf("%d,%d ", int(real(s_text)), int(real(t_text))) : "")
note_message(path) = (marked = marked . cell_named(path), 0)
marked = " "
if (ARGC == 3) {
    stats ARG3 using (note_message(strcol(1) eq "Pliku" ? strcol(2) : strcol(3))) nooutput
}
# The cell (s, t) of the table's column and row indices, and whether a
# message named it.
s_of(column) = column + 2
t_of(row) = (row + 1) * 5
no_value(column, row) = strstrt(marked, sprintf(" %d,%d ", s_of(column), t_of(row))) > 0

# Read before the picture is begun, so that a table that cannot be read, or
# is none of limity's, leaves no picture behind.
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
    print sprintf("%s has no value to draw: every cell's limit file is named in %s", table, ARG3)
    exit status 1
}

# The colour range runs from the least to the greatest value that lies
# within three interquartile ranges of the quartiles, so that a few outliers
# do not turn the rest of the map one colour. Values beyond it take the
# colour of its ends, and the key says how many there are.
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
stats $cells using ((v = drawn_value($1, $2, $3), v == v && (v < low || v > high)) ? 1 : 0) nooutput
beyond = int(STATS_sum)
cells(count) = sprintf("%d %s", count, count == 1 ? "cell" : "cells")
if (beyond > 0) {
    set cblabel sprintf("2 - limit, %g to %g: %s beyond drawn at the ends", low, high, cells(beyond))
} else {
    set cblabel "2 - limit"
}

# The table's own file name, without its folders, in the title.
name = table
while (strstrt(name, "/") > 0) { name = substr(name, strstrt(name, "/") + 1, strlen(name)) }
while (strstrt(name, "\\") > 0) { name = substr(name, strstrt(name, "\\") + 1, strlen(name)) }

set terminal pngcairo size 900,640 font "sans,11"
set output picture
set title sprintf("%s: 2 - limit by IS value and t", name) noenhanced
set xlabel "IS value s"
set ylabel "t"
# The plot and its colour box stand where they are whatever the fonts, so
# that two drawings can be compared cell by cell.
set lmargin at screen 0.09
set rmargin at screen 0.78
set bmargin at screen 0.10
set tmargin at screen 0.86
set colorbox user origin screen 0.82, screen 0.10 size screen 0.025, screen 0.76
set xrange [1.5:13.5]
set yrange [2.5:502.5]
set xtics 2, 1, 13
set ytics 0, 50, 500
set palette defined (0 "#30123b", 0.25 "#4686fb", 0.5 "#1be5b5", 0.75 "#fb8022", 1 "#7a0403")
set tics out nomirror
set key at screen 0.5, screen 0.99 center top noautotitle samplen 1
no_value_colour = "#bdbdbd"
plot table matrix using (s_of($1)):(t_of($2)):(drawn_value($1, $2, $3)) with image, \
     $cells using (no_value($1, $2) ? s_of($1) : NaN):(t_of($2)):(0.5):(2.5) with boxxyerror \
         fillstyle solid 1.0 noborder fillcolor rgb no_value_colour \
         title missing > 0 ? sprintf("no value, file missing or without a number: %s", cells(missing)) : ""
