#!/usr/bin/env bash
# Run each fuzz target for SECONDS seconds (0: only replay its corpus) and fail if any of
# them finds a fault.
#   fuzz/run.sh BUILD SECONDS TARGET...
# Each target reads its committed corpus fuzz/corpus/TARGET, which it never writes, and
# keeps what it finds new in BUILD/corpus/TARGET. A finding is saved under BUILD/findings;
# replay it with BUILD/fuzz/TARGET FILE, and keep it as a regression case by copying it
# into fuzz/corpus/TARGET once the fault is mended.
set -u
build=$1
seconds=$2
shift 2
src=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/findings" "$build/logs"

if [ "$seconds" = 0 ]; then
  length=-runs=0           # libFuzzer reads -max_total_time=0 as "no limit"
else
  length=-max_total_time=$seconds
fi

failed=
for t in "$@"; do
  mkdir -p "$build/corpus/$t"
  log=$build/logs/$t.log
  echo "== $t ($seconds s)"
  UBSAN_OPTIONS=print_stacktrace=1 "$build/fuzz/$t" "$length" -max_len=4096 -timeout=5 \
    -detect_leaks="${LEAKS:-1}" -print_final_stats=1 -artifact_prefix="$build/findings/$t-" \
    "$build/corpus/$t" "$src/corpus/$t" >"$log" 2>&1
  status=$?
  if [ "$status" = 0 ]; then
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log"
  else
    # the report is at the end; the whole log stays in $log
    tail -n 120 "$log"
    echo "FAIL $t: exit $status (log $log)"
    failed="$failed $t"
  fi
done

if [ -n "$failed" ]; then
  echo "fuzz findings in:$failed; the inputs are in $build/findings"
  exit 1
fi
