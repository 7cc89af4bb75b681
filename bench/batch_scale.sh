#!/usr/bin/env bash
# Whole-process timings of quardo-batch on large inputs: wall time and peak resident memory
# (VmHWM, as /usr/bin/time -v reports it) of
#   hal   10^6 rows, table and reports, every core and one core (--jobs 1)
#   h2o   10^4 rows, table and reports, one core
# The inputs are made here, the same every time. Usage:
#   bench/batch_scale.sh [BUILD_DIR] [REPEATS]   (default build/release, 3; the best run)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build/release}
repeats=${2:-3}
batch=$build/batch/quardo-batch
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
  for (i = 0; i < 10000; i++) printf "w%d,%.1f\n", i, 100 + (i % 2400) / 10.0;
}' >"$work/h2o.csv"

# One run: "seconds MB" of the best of the repeats.
measure() {
  local best_s="" best_kb=""
  for ((r = 0; r < repeats; r++)); do
    rm -f "$work/t.csv" "$work/r.txt"
    /usr/bin/time -v -o "$work/time.txt" "$batch" "$@" --csv "$work/t.csv" \
      --reports "$work/r.txt" 2>"$work/err.txt" >/dev/null ||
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
  awk -v s="$best_s" -v kb="$best_kb" 'BEGIN {printf "%6.2f s %7.1f MB", s, kb / 1024}'
}

echo "quardo-batch on $(nproc) processors, best of $repeats runs"
printf '%-44s %s\n' "hal, 10^6 rows, every core:" "$(measure hal "$work/hal.csv")"
printf '%-44s %s\n' "hal, 10^6 rows, --jobs 1:" "$(measure hal "$work/hal.csv" --jobs 1)"
printf '%-44s %s\n' "h2o, 10^4 rows, --jobs 1:" "$(measure h2o "$work/h2o.csv" --jobs 1)"
