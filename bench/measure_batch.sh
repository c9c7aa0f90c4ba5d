#!/bin/sh
# Measures the command line's batch on a generated inventory: wall time and peak memory of
#   vovazed-ider-cli assess --input FILE --output FILE
# against the floor of only reading the input and writing as many bytes as the output has.
# On a machine shared with other work the wall time says little: the CPU time (user + system)
# of the batch is printed against the floor's wall time too, and both runs are repeated.
# Usage: bench/measure_batch.sh [BUILD_DIR] [ROWS] [REPEATS]   (defaults: build, 1000000, 3)
set -eu
build=${1:-build}
rows=${2:-1000000}
repeats=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_inventory" "$rows" "$work/in.csv"
echo "input: $rows stands, $(wc -c < "$work/in.csv") bytes; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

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
        --output "$work/out.csv" --language en
    [ "$i" -eq 1 ] && sed 's/^/  /' "$work/err" | head -n 1
    bytes=$(wc -c < "$work/out.csv")
    rm -f "$work/out.csv"
    measure floor "$build/bench/batch_floor" "$work/in.csv" "$work/copy.csv" "$bytes"
    rm -f "$work/copy.csv"
    set -- $(cat "$work/batch.seconds") $(cat "$work/floor.seconds")
    awk -v bw="$1" -v bu="$2" -v bs="$3" -v fw="$4" \
        'BEGIN { printf "ratio batch / floor: %.1f wall, %.1f CPU time against the floor'"'"'s wall\n", bw / fw, (bu + bs) / fw }'
done
echo "output: $bytes bytes"
