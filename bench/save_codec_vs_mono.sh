#!/usr/bin/env bash
# Save and load of one 1,000-record table (mixed kinds, 4 ItemState arrays): our codec
# (bench_save_codec, Release) against Mono's BinaryFormatter (the tests' reference peer) on the
# same file: medians of 9 runs each of the processor time per operation, and the ratio (goal: at
# least 20 times faster both ways).
#   bench/save_codec_vs_mono.sh [BUILD_DIR]     (default build/bench-release, made as Release)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/bench-release}"
runs=9

bash "$root/scripts/setup"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target bench_save_codec save_peer >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
table="$work/table.snap"
"$build/bench/bench_save_codec" --write-table "$table"

"$build/bench/bench_save_codec" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$work/ours.csv"
# name,iterations,real_time,cpu_time,time_unit,...: the median processor time in microseconds
# (processor time on both sides: on a shared machine it varies less than wall time).
ours() { awk -F, -v n="\"$1_median\"" '$1 == n { print $4 }' "$work/ours.csv"; }
write_us="$(ours WriteSaveFileOf1000)"
read_us="$(ours ReadSaveFileOf1000)"

mono "$build/tests/save_peer/Stillhouse.exe" bench "$table" "$runs" >"$work/mono.txt"
mono_write_ms="$(awk '$1 == "mono" && $2 == "write_ms" { print $3 }' "$work/mono.txt")"
mono_read_ms="$(awk '$1 == "mono" && $2 == "read_ms" { print $3 }' "$work/mono.txt")"

echo "1,000-record table, $(stat -c %s "$table") bytes; processor time per operation, medians of $runs runs"
awk -v w="$write_us" -v r="$read_us" -v mw="$mono_write_ms" -v mr="$mono_read_ms" 'BEGIN {
  printf "%-6s %14s %14s %8s\n", "", "stillhouse", "mono", "ratio"
  printf "%-6s %11.1f us %11.1f us %7.1fx\n", "write", w, mw * 1000, mw * 1000 / w
  printf "%-6s %11.1f us %11.1f us %7.1fx\n", "read", r, mr * 1000, mr * 1000 / r
  if (mw * 1000 / w < 20 || mr * 1000 / r < 20) { print "below the goal of 20x"; exit 1 }
}'
