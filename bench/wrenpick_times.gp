# wrenpick's time against the size of the database, beside the floor, fortune, shuf and cat.
# bench/compare --write runs it: gnuplot -e "data='FILE'; out='SVG'" bench/wrenpick_times.gp
set terminal svg size 720,440 dynamic font "sans,12" background "white"
set output out
set title "One random sig written: median time of one run (log scales)"
set xlabel "sigs in the database (about 207 bytes each)"
set ylabel "ms"
set logscale xy
set format x "%.0s%c"
set xrange [700:1400000]
set key top left
set grid
plot data using 1:2 with linespoints lw 2 pt 7 title "wrenpick", \
     data using 1:3 with linespoints lw 2 pt 5 dt 2 title "floor (whole job, best thread count)", \
     data using 1:4 with linespoints pt 9 title "fortune", \
     data using 1:5 with linespoints pt 11 title "shuf -z -n 1", \
     data using 1:6 with linespoints pt 13 title "cat (read only)"
