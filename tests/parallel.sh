#!/usr/bin/env bash
# The batch split across processes as the README shows it, under GNU parallel --pipe -k,
# gives byte for byte what one process gives, but for the line numbers of the JSON
# records, which count within each block, and the empty line that sets a block's first
# report apart from the last before it, which each process leaves out as a run's first:
# each line's answer depends on that line alone, whichever process reads it and wherever
# its block begins.
#   parallel.sh PROG [COUNT]     (COUNT numbers, 200,000 unless given; exit 77, skipped,
#                                 without GNU parallel)
set -u
prog=$1
count=${2:-200000}
command -v parallel >/dev/null || { echo "skip: no GNU parallel"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0

# The numbers, of 0 to 8 decimals, from 0.1 to a million, a third of them negative.
awk -v count="$count" 'BEGIN { srand(1); for (i = 0; i < count; i++)
                               printf "%.*f\n", i % 9, (rand() - 0.3) * 10 ^ (i % 7) }' >"$tmp/in"

# same NAME OPTION...: one process and four, in blocks of 64 KiB (of 200,000 numbers
# some 28, of 20,000 three), agree and both succeed.
same() {
  local name=$1
  shift
  "$prog" --batch "$@" <"$tmp/in" >"$tmp/one"; local one=$?
  parallel --pipe -k -j 4 --block 64k -q "$prog" --batch "$@" <"$tmp/in" >"$tmp/many"
  local many=$?
  if [ "$one" != 0 ] || [ "$many" != 0 ]; then
    echo "FAIL $name: exit $one alone, $many under parallel"; fails=$((fails + 1))
  # a record's "line" counts within the block its process read, as the messages do
  elif ! cmp <(sed -E 's/"line":[0-9]+,//; /^$/d' "$tmp/one") \
             <(sed -E 's/"line":[0-9]+,//; /^$/d' "$tmp/many"); then
    echo "FAIL $name: the outputs differ"; fails=$((fails + 1))
  else
    echo "ok   $name ($(wc -l <"$tmp/one") lines)"
  fi
}

same report -a 0.1
same json --json --exact --max-denominator 1000
echo "$fails failed"
[ "$fails" = 0 ]
