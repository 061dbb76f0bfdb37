#!/usr/bin/env bash
# Save and load of one 1,000-record table (mixed kinds, 4 ItemState arrays): our codec
# (bench_save_codec) against Mono's BinaryFormatter (the tests' reference peer) on the same file,
# wall time per operation. The two take turns, five times, so that a change in the machine's load
# hits both alike; the figures are the medians over the turns (goal: at least 20 times faster
# both ways).
#   bench/save_codec_vs_mono.sh [BUILD_DIR]     (default build/bench-release, made as Release)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench-release}"
turns=5

bash "$root/scripts/setup"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_save_codec save_peer >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
table="$work/table.snap"
"$build/bench/bench_save_codec" --write-table "$table"

for turn in $(seq "$turns"); do
  # name,iterations,real_time,...: the median of 3 repetitions, in microseconds.
  "$build/bench/bench_save_codec" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 == "\"WriteSaveFileOf1000_median\"" { w = $3 } $1 == "\"ReadSaveFileOf1000_median\"" { r = $3 }
             END { print w, r }' >>"$work/ours.txt"
  # "mono write_ms CPU wall WALL": the wall time, in milliseconds.
  mono "$build/tests/save_peer/Stillhouse.exe" bench "$table" 3 |
    awk '$2 == "write_ms" { w = $5 } $2 == "read_ms" { r = $5 } END { print w * 1000, r * 1000 }' >>"$work/mono.txt"
done

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
ratio() { paste -d' ' "$work/ours.txt" "$work/mono.txt" | awk -v c="$1" '{ print $(c + 2) / $c }' | median; }

echo "1,000-record table, $(stat -c %s "$table") bytes; wall time per operation, medians of $turns turns"
printf "%-6s %12s %12s %8s\n" "" "stillhouse" "mono" "ratio"
printf "%-6s %9.0f us %9.0f us %7.1fx\n" write "$(column "$work/ours.txt" 1)" "$(column "$work/mono.txt" 1)" "$(ratio 1)"
printf "%-6s %9.0f us %9.0f us %7.1fx\n" read "$(column "$work/ours.txt" 2)" "$(column "$work/mono.txt" 2)" "$(ratio 2)"
