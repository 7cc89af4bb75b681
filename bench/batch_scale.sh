#!/usr/bin/env bash
# Whole-process timings of quardo-batch on large inputs: wall time and peak resident memory
# (the maximum resident set size /usr/bin/time -v reports) of
#   hal   10^6 rows: the table, the table with the reports, the table with the summary and the
#         summary alone, on every core; the table, and the table with the summary, on one core
#         (--jobs 1)
#   h2o   10^4 rows, Th 100 to 300 C: the table, and the table with the reports, on one core
# The outputs are files in a temporary folder. The inputs are made here, the same every
# time. Usage:
#   bench/batch_scale.sh [BUILD_DIR] [REPEATS]   (default build/release, 3; the best run)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
repeats=${2:-3}
batch=$(cd "$build" 2>/dev/null && pwd)/batch/quardo-batch
[ -x "$batch" ] || { echo "no $batch: build it first (scripts/build release)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian: time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# hal rows of every kind: ice melting (most), halite dissolving before and after the vapour,
# clathrate; temperatures varied over the modes' ranges.
awk 'BEGIN {
  print "label,solid,Tm,TH";
  for (i = 0; i < 1000000; i++) {
    k = i % 10;
    if (k < 7)       printf "i%d,ice,%.1f,%.1f\n", i, -0.5 - (i % 200) / 10.0, 100 + (i % 301);
    else if (k < 9)  printf "i%d,nacl,%.1f,%.1f\n", i, 150 + (i % 251), 120 + (i % 281);
    else             printf "i%d,clat,%.1f,%.1f\n", i, 1 + (i % 90) / 10.0, 150 + (i % 201);
  }
}' >"$work/hal.csv"
awk 'BEGIN {
  print "label,TH";
  for (i = 0; i < 10000; i++) printf "w%d,%.1f\n", i, 100 + (i % 2001) / 10.0;
}' >"$work/h2o.csv"

# One run of quardo-batch with the arguments given: "seconds MB" of the best of the repeats.
measure() {
  local best_s="" best_kb=""
  for ((r = 0; r < repeats; r++)); do
    rm -f "$work/t.csv" "$work/r.txt" "$work/s.csv"
    (cd "$work" && /usr/bin/time -v -o time.txt "$batch" "$@" 2>err.txt >/dev/null) ||
      { cat "$work/err.txt" >&2; exit 1; }
    local s kb
    s=$(awk -F': ' '/Elapsed \(wall clock\)/ {
          n = split($2, p, ":"); t = 0; for (j = 1; j <= n; j++) t = t * 60 + p[j]; print t }' \
          "$work/time.txt")
    kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")
    if [ -z "$best_s" ] || awk -v a="$s" -v b="$best_s" 'BEGIN {exit !(a < b)}'; then
      best_s=$s
      best_kb=$kb
    fi
  done
  awk -v s="$best_s" -v kb="$best_kb" 'BEGIN {printf "%6.2f s %6.1f MB", s, kb / 1024}'
}

echo "quardo-batch on $(nproc) processors, best of $repeats runs"
row() {
  local what=$1 result
  shift
  result=$(measure "$@") || exit 1
  printf '%-52s %s\n' "$what" "$result"
}
row "hal, 10^6 rows, --csv, every core:" hal hal.csv --csv t.csv
row "hal, 10^6 rows, --csv and --reports, every core:" hal hal.csv --csv t.csv --reports r.txt
row "hal, 10^6 rows, --csv and --summary, every core:" hal hal.csv --csv t.csv --summary s.csv
row "hal, 10^6 rows, --summary, every core:" hal hal.csv --summary s.csv
row "hal, 10^6 rows, --csv, --jobs 1:" hal hal.csv --csv t.csv --jobs 1
row "hal, 10^6 rows, --csv and --summary, --jobs 1:" hal hal.csv --csv t.csv --summary s.csv \
  --jobs 1
row "h2o, 10^4 rows, --csv, --jobs 1:" h2o h2o.csv --csv t.csv --jobs 1
row "h2o, 10^4 rows, --csv and --reports, --jobs 1:" h2o h2o.csv --csv t.csv --reports r.txt \
  --jobs 1
