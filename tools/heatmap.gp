# Draws limity.dat as a heat map:
#     gnuplot -c tools/heatmap.gp limity.dat limity.png
# Columns of the table are the IS values 2..13, rows the t values 5..500.
if (ARGC < 2) {
    print "usage: gnuplot -c heatmap.gp TABLE PNG"
    exit status 2
}
set terminal pngcairo size 900,640 font "sans,11"
set output ARG2
set title "limity.dat: 2 - limit by IS value and t"
set xlabel "IS value s"
set ylabel "t"
# The colour range runs from the least to the greatest cell that lies within
# three interquartile ranges of the quartiles, so that a few outliers do not
# turn the rest of the map one colour. Cells beyond it take the colour of its
# ends, and the key says how many there are.
set table $cells
plot ARG1 matrix using 1:2:3 with table
unset table
stats $cells using 3 nooutput
spread = STATS_up_quartile - STATS_lo_quartile
lower_fence = STATS_lo_quartile - 3 * spread
upper_fence = STATS_up_quartile + 3 * spread
stats $cells using (($3 >= lower_fence && $3 <= upper_fence) ? $3 : 1/0) nooutput
low = STATS_min
high = STATS_max
if (low < high) { set cbrange [low:high] } else { set cbrange [low - 1:low + 1] }
stats $cells using (($3 < low || $3 > high) ? 1 : 0) nooutput
beyond = int(STATS_sum)
if (beyond > 0) {
    set cblabel sprintf("2 - limit, %g to %g: %d %s beyond drawn at the ends", low, high, beyond, beyond == 1 ? "cell" : "cells")
} else {
    set cblabel "2 - limit"
}
set xrange [1.5:13.5]
set yrange [2.5:502.5]
set xtics 2, 1, 13
set ytics 0, 50, 500
set palette defined (0 "#30123b", 0.25 "#4686fb", 0.5 "#1be5b5", 0.75 "#fb8022", 1 "#7a0403")
set tics out nomirror
plot ARG1 matrix using ($1 + 2):(($2 + 1) * 5):3 with image notitle
