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
set cblabel "2 - limit"
set xrange [1.5:13.5]
set yrange [2.5:502.5]
set xtics 2, 1, 13
set ytics 0, 50, 500
set palette defined (0 "#30123b", 0.25 "#4686fb", 0.5 "#1be5b5", 0.75 "#fb8022", 1 "#7a0403")
set tics out nomirror
plot ARG1 matrix using ($1 + 2):(($2 + 1) * 5):3 with image notitle
