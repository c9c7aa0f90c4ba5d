#!/bin/sh
# Measures the command line's batch on a generated inventory: wall time and peak memory of
#   vovazed-ider-cli assess --input FILE --output FILE
# against the floor of only reading the input and writing as many bytes as the output has.
# On a machine shared with other work the wall time says little: the CPU time (user + system)
# of the batch is printed against the floor's wall time too, and both runs are repeated.
# With STANDS the rows are the species of that many stands, with stocking, share and area, and
# the batch writes the sums by stand too (--totals).
# Usage: bench/measure_batch.sh [BUILD_DIR] [ROWS] [REPEATS] [STANDS]
#        (defaults: build, 1000000, 3, none)
#
# On the project's 2-core machine (load average below 1), a million stands, 35 MB in and
# 183 MB out: the batch 0.86-0.91 s wall (1.4-1.5 s CPU), the floor 0.18-0.21 s, 4.1-4.9 times
# the floor (it was 7.6-8.9 times: 1.37-1.43 s wall, 2.4-2.6 s CPU). What is left is the work
# of every row, on both cores: the assessment itself (site index search, interpolation of the
# 23 columns, the plan) about 40 % of the CPU time, writing its 25 numbers about 15 %, reading
# the cells and their numbers about 13 %, the thread that cuts the records and writes the file
# about 9 %; then the one-time grids and tables (0.07 s CPU) and the fsync of the output, which
# the floor waits for too. With STANDS 10000 (totals by stand):
# 1.02-1.05 s, 6.0-6.2 times the floor (it was 1.43-1.48 s).
set -eu
build=${1:-build}
rows=${2:-1000000}
repeats=${3:-3}
stands=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_inventory" "$rows" "$work/in.csv" $stands
echo "input: $rows rows${stands:+ in $stands stands}, $(wc -c < "$work/in.csv") bytes; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

measure() {  # label, command...: wall, user and system seconds and the peak memory
    label=$1
    shift
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" 2> "$work/err" || true
    set -- $(tail -n 1 "$work/time")
    echo "$label: $1 s wall, $3 s user, $4 s system, peak $(($2 / 1024)) MB" \
        "(load $(cut -d' ' -f1 /proc/loadavg))"
    echo "$1 $3 $4" > "$work/$label.seconds"
}

i=0
while [ "$i" -lt "$repeats" ]; do
    i=$((i + 1))
    measure batch "$build/cli/vovazed-ider-cli" assess --input "$work/in.csv" \
        --output "$work/out.csv" --language en ${stands:+--totals "$work/totals.csv"}
    [ "$i" -eq 1 ] && sed 's/^/  /' "$work/err" | head -n 1
    bytes=$(wc -c < "$work/out.csv")
    [ -n "$stands" ] && bytes=$((bytes + $(wc -c < "$work/totals.csv")))
    rm -f "$work/out.csv" "$work/totals.csv"
    measure floor "$build/bench/batch_floor" "$work/in.csv" "$work/copy.csv" "$bytes"
    rm -f "$work/copy.csv"
    set -- $(cat "$work/batch.seconds") $(cat "$work/floor.seconds")
    awk -v bw="$1" -v bu="$2" -v bs="$3" -v fw="$4" \
        'BEGIN { printf "ratio batch / floor: %.1f wall, %.1f CPU time against the floor'"'"'s wall\n", bw / fw, (bu + bs) / fw }'
done
echo "output: $bytes bytes"
