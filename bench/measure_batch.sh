#!/bin/sh
# Measures the command line's batch on a generated inventory: wall time and peak memory of
#   vovazed-ider-cli assess --input FILE --output FILE
# against the floor of only reading the input and writing as many bytes as the output has.
# Usage: bench/measure_batch.sh [BUILD_DIR] [ROWS]   (defaults: build, 1000000)
set -eu
build=${1:-build}
rows=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/make_inventory" "$rows" "$work/in.csv"
echo "input: $rows stands, $(wc -c < "$work/in.csv") bytes; load average: $(cut -d' ' -f1-3 /proc/loadavg)"

measure() {  # label, command...: wall, user and system seconds and the peak memory
    label=$1
    shift
    /usr/bin/time -f '%e %M %U %S' -o "$work/time" "$@" 2> "$work/err" || true
    set -- $(tail -n 1 "$work/time")
    echo "$label: $1 s wall, $3 s user, $4 s system, peak $(($2 / 1024)) MB"
    echo "$1" > "$work/$label.seconds"
}

measure batch "$build/cli/vovazed-ider-cli" assess --input "$work/in.csv" --output "$work/out.csv"
sed 's/^/  /' "$work/err" | head -n 1
bytes=$(wc -c < "$work/out.csv")
echo "output: $bytes bytes"
rm -f "$work/out.csv"
measure floor "$build/bench/batch_floor" "$work/in.csv" "$work/copy.csv" "$bytes"
awk -v b="$(cat "$work/batch.seconds")" -v f="$(cat "$work/floor.seconds")" \
    'BEGIN { printf "ratio batch / floor: %.1f\n", b / f }'
