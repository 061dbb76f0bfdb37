#!/usr/bin/env bash
# Save and load of the peer tests' tables (mixed kinds, an ItemState array every 250 records) of
# 1,000 and 3,000 records: our codec (bench_save_codec) against Mono's BinaryFormatter (the
# tests' reference peer) on the same files, wall time per operation, each measured inside its own
# process after warming up. The two take turns, five times, so that a change in the machine's
# load hits both alike; the figures are the medians over the turns, and the ratios the medians
# of each turn's ratio (goal: at least 40 times faster both ways, on both tables).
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
for records in 1000 3000; do
  "$build/bench/bench_save_codec" --write-table "$work/table$records.snap" "$records"
done

for turn in $(seq "$turns"); do
  for records in 1000 3000; do
    # name,iterations,real_time,...: the median of 3 repetitions, in microseconds.
    "$build/bench/bench_save_codec" --benchmark_filter="^SaveFile(Write|Read)/$records\$" \
      --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
      --benchmark_format=csv 2>/dev/null |
      awk -F, -v n="$records" '
        $1 == "\"SaveFileWrite/" n "_median\"" { w = $3 }
        $1 == "\"SaveFileRead/" n "_median\"" { r = $3 }
        END { print w, r }' >>"$work/ours$records.txt"
    # "mono write_ms CPU wall WALL": the wall time, in milliseconds.
    mono "$build/tests/save_peer/Stillhouse.exe" bench "$work/table$records.snap" 3 |
      awk '$2 == "write_ms" { w = $5 } $2 == "read_ms" { r = $5 } END { print w * 1000, r * 1000 }' \
        >>"$work/mono$records.txt"
  done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
ratio() { paste -d' ' "$work/ours$1.txt" "$work/mono$1.txt" | awk -v c="$2" '{ print $(c + 2) / $c }' | median; }

echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
for records in 1000 3000; do
  echo "$records-record table, $(stat -c %s "$work/table$records.snap") bytes; wall time per operation, medians of $turns turns"
  printf "%-6s %12s %12s %8s\n" "" "stillhouse" "mono" "ratio"
  printf "%-6s %9.1f us %9.0f us %7.1fx\n" write "$(column "$work/ours$records.txt" 1)" "$(column "$work/mono$records.txt" 1)" "$(ratio "$records" 1)"
  printf "%-6s %9.1f us %9.0f us %7.1fx\n" read "$(column "$work/ours$records.txt" 2)" "$(column "$work/mono$records.txt" 2)" "$(ratio "$records" 2)"
done
