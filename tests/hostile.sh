#!/usr/bin/env bash
# Inputs that a pipe or a shell can hand the program but a transcript file cannot hold:
# each must end in bounded time with its defined status and output.
#   hostile.sh PROG E2EDIR BUILD     (BUILD: plain, or sanitized for a sanitizer build)
set -u
prog=$1
e2e=$2
build=${3:-plain}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0

# check NAME STATUS WANT: compare the status of the last run and, unless WANT is "-",
# its standard output with the file WANT.
check() {
  local name=$1 want_status=$2 want=$3
  if [ "$status" != "$want_status" ]; then
    echo "FAIL $name: exit $status, want $want_status"; cat "$tmp/err"; fails=$((fails + 1)); return
  fi
  if [ "$want" != - ] && ! cmp -s "$tmp/out" "$want"; then
    echo "FAIL $name: standard output differs"; diff "$want" "$tmp/out" | head -20; fails=$((fails + 1)); return
  fi
  echo "ok   $name"
}

# Standard input closed, not merely empty: both prompts take their defaults.
timeout 10 "$prog" >"$tmp/out" 2>"$tmp/err" <&-; status=$?
check stdin-closed 0 "$e2e/eof.out"

# A report that cannot be written is an error, not a success.
timeout 10 "$prog" 3.14159 </dev/null >/dev/full 2>"$tmp/err"; status=$?
check output-full 1 -
if [ "$(wc -l <"$tmp/err")" != 1 ]; then
  echo "FAIL output-full: want one line on standard error"; fails=$((fails + 1))
fi

# So is a batch's: it stops at the first write that fails, and says why.
head -c 4000000 /dev/zero | tr '\0' '\n' | sed 's/^/1.5/' |
  timeout 10 "$prog" --batch >/dev/full 2>"$tmp/err"; status=$?
check batch-output-full 1 -
if [ "$(cat "$tmp/err")" != "ratapprox: cannot write the report: No space left on device" ]; then
  echo "FAIL batch-output-full: want the reason on standard error"; cat "$tmp/err"; fails=$((fails + 1))
fi

# Under --exact a line is kept up to 4 MiB, which holds the longest number with room
# to spare: one past 64 KiB is read whole, and one longer than 4 MiB cannot be, so it is
# refused by a message that names the cap, not read as its first 4 MiB.
{ head -c 65534 /dev/zero | tr '\0' ' '; printf '2.5\n'; } |
  timeout 10 "$prog" --exact --batch >"$tmp/out" 2>"$tmp/err"; status=$?
check "exact batch line past 64 KiB" 0 -
grep -q '^2 & 1/2 = 5/2 = 2.5$' "$tmp/out" || { echo "FAIL exact batch line past 64 KiB: no 5/2"; fails=$((fails + 1)); }
{ head -c 4194304 /dev/zero | tr '\0' ' '; printf '2.5\n1.5\n'; } |
  timeout 10 "$prog" --exact --batch >"$tmp/out" 2>"$tmp/err"; status=$?
check "exact batch line past 4 MiB" 1 -
want="ratapprox: line 1: '...': longer than 4,194,304 bytes, past what --exact reads"
[ "$(cat "$tmp/err")" = "$want" ] || { echo "FAIL exact batch line past 4 MiB: message"; cat "$tmp/err"; fails=$((fails + 1)); }
grep -q '^1 & 1/2 = 3/2 = 1.5$' "$tmp/out" || { echo "FAIL exact batch line past 4 MiB: no 3/2 after it"; fails=$((fails + 1)); }

# A number of 1,000,000 digits, the most --exact reads, in a batch, at the prompt and
# grouped by commas (1,333,333 characters); one digit more, and a period past 100,000
# digits, are refused by messages that name the limit.
third="0.$(head -c 999999 /dev/zero | tr '\0' 3)"
printf '%s\n1.5\n' "$third" | timeout 20 "$prog" --exact --batch >"$tmp/out" 2>"$tmp/err"; status=$?
check "1,000,000 digits in a batch" 0 -
[ "$(grep -c '^0 & 1/3 = 1/3 = 0.333333333$\|^1 & 1/2 = 3/2 = 1.5$' "$tmp/out")" = 2 ] ||
  { echo "FAIL 1,000,000 digits in a batch: want 1/3 and 3/2"; fails=$((fails + 1)); }
printf '%s\n0.01\n' "$third" | timeout 20 "$prog" --exact >"$tmp/out" 2>"$tmp/err"; status=$?
check "1,000,000 digits at the prompt" 0 -
grep -q '^0 & 1/3 = 1/3 = 0.333333333$' "$tmp/out" || { echo "FAIL 1,000,000 digits at the prompt: no 1/3"; fails=$((fails + 1)); }
grouped="9$(yes ,999 | head -n 333333 | tr -d '\n')"
printf '%s\n' "$grouped" | timeout 20 "$prog" --exact --batch >"$tmp/out" 2>"$tmp/err"; status=$?
check "1,000,000 digits grouped" 0 -
grep -q '^Approximation Error = 0 %$' "$tmp/out" ||
  { echo "FAIL 1,000,000 digits grouped: no report"; fails=$((fails + 1)); }
{ printf '%s3\n' "$third"; printf '0.(%s)\n' "$(head -c 100001 /dev/zero | tr '\0' 7)"; printf '1e-1000001\n'; } |
  timeout 20 "$prog" --exact --batch >"$tmp/out" 2>"$tmp/err"; status=$?
check "past the limits" 1 /dev/null
sed "s/'.*'/''/" "$tmp/err" >"$tmp/why"
printf '%s\n' "ratapprox: line 1: '': more than 1,000,000 digits, past what --exact reads" \
  "ratapprox: line 2: '': a period of more than 100,000 digits, past what --exact reads" \
  "ratapprox: line 3: '': an exponent beyond 1,000,000 in magnitude, past what --exact reads" |
  cmp -s - "$tmp/why" || { echo "FAIL past the limits: messages"; cat "$tmp/err" | cut -c1-200; fails=$((fails + 1)); }

# Arguments with no numeric prefix at all, or no text at all.
for a in "" "abc" " " "--5"; do
  timeout 10 "$prog" "$a" </dev/null >"$tmp/out" 2>"$tmp/err"; status=$?
  check "argument '$a'" 2 -
  [ -s "$tmp/out" ] && { echo "FAIL argument '$a': wrote to standard output"; fails=$((fails + 1)); }
done

# A 10,000-character argument: as a number it overflows to infinity and is refused; as
# a fraction of 10,000 digits it is read like any other (0.555... is 5/9).
timeout 10 "$prog" "$(head -c 10000 /dev/zero | tr '\0' 9)" </dev/null >"$tmp/out" 2>"$tmp/err"; status=$?
check "10,000 nines" 2 -
timeout 10 "$prog" "0.$(head -c 9998 /dev/zero | tr '\0' 5)" </dev/null >"$tmp/out" 2>"$tmp/err"; status=$?
check "10,000-character fraction" 0 -
grep -q '^0 & 5/9 = 5/9 = 0.555555556$' "$tmp/out" || { echo "FAIL 10,000-character fraction: no 5/9"; fails=$((fails + 1)); }

# A 100,000-character line is one answer: the first answer is 0.5 and the second, on the
# next line, is 1; nothing of the long line leaks into the accuracy prompt.
{ printf '0.5'; head -c 100000 /dev/zero | tr '\0' ' '; printf '100\n1\n'; } >"$tmp/in"
timeout 10 "$prog" <"$tmp/in" >"$tmp/out" 2>"$tmp/err"; status=$?
check "100,000-character line" 0 "$e2e/half.out"

# A line of 300,000,000 bytes, under a memory limit of 100 MiB (the program needs some
# 20): held whole, the line would not fit. Its first 65,536 bytes are the answer, 0.5,
# and the rest is read to the newline and dropped. The sanitizers reserve memory of their
# own, far beyond any such limit, so a sanitized build skips the case.
if [ "$build" = sanitized ]; then
  echo "skip 300,000,000-byte line: the sanitizers' own memory is beyond the limit"
else
  { printf '0.5'; head -c 300000000 /dev/zero | tr '\0' ' '; printf '100\n1\n'; } |
    (ulimit -v 102400; exec timeout 60 "$prog") >"$tmp/out" 2>"$tmp/err"; status=$?
  check "300,000,000-byte line" 0 "$e2e/half.out"
  # A batch line is data, not an answer typed at a prompt: one past the cap is not known
  # whole, so it is named as too long and skipped, in flat memory, and the line after it
  # is still read as a line of its own.
  printf 'Number = 2.75\n2 & 3/4 = 11/4 = 2.75\nApproximation Error = 0 %%\n' >"$tmp/want"
  { printf '0.5'; head -c 300000000 /dev/zero | tr '\0' ' '; printf '\n2.75\n'; } |
    (ulimit -v 102400; exec timeout 60 "$prog" --batch) >"$tmp/out" 2>"$tmp/err"; status=$?
  check "300,000,000-byte batch line" 1 "$tmp/want"
  if ! grep -q "^ratapprox: line 1: '0.5 *\.\.\.': longer than the line cap of 65536 bytes$" "$tmp/err"; then
    echo "FAIL 300,000,000-byte batch line: not named as too long"; cat "$tmp/err"; fails=$((fails + 1))
  fi

  # Memory that runs out ends that line alone: a number of a million digits, the most
  # --exact reads, needs far more than the 30 MB left here, while the lines around it
  # need little. What was answered before it is written, the line after it answered,
  # and no abort.
  digits='BEGIN { srand(7); printf "0."; for (i = 0; i < 999990; i++) printf "%d", int(rand() * 10); print "" }'
  { seq 1.5 1 10.5; awk "$digits"; echo 11.5; } >"$tmp/in"
  { seq 1.5 1 10.5; echo 11.5; } | "$prog" --batch -x -a 0 >"$tmp/want"
  (ulimit -v 30000; exec timeout 20 "$prog" --batch -x -a 0 "$tmp/in") \
    >"$tmp/out" 2>"$tmp/err"; status=$?
  check "batch line out of memory" 1 "$tmp/want"
  if [ "$(cat "$tmp/err")" != "ratapprox: $tmp/in:11: out of memory" ]; then
    echo "FAIL batch line out of memory: want the line named"; cat "$tmp/err"; fails=$((fails + 1))
  fi
  # A template of many long fields goes out as its pieces are made: a hundred {unicode}
  # of a 100,000-digit fraction are 60 MB, twice the memory left, and written whole.
  awk 'BEGIN { srand(3); printf "0."; for (i = 0; i < 100000; i++) printf "%d", int(rand() * 10); print "" }' >"$tmp/long"
  one=$("$prog" --batch -x -a 0 --format '{unicode}' "$tmp/long")
  want=$(for i in $(seq 100); do printf '%s' "$one"; done; echo)
  want=$(printf '%s\n' "$want" | md5sum)
  got=$( (ulimit -v 30000; exec timeout 20 "$prog" --batch -x -a 0 --format "$(printf '{unicode}%.0s' $(seq 100))" "$tmp/long") 2>"$tmp/err" | md5sum)
  if [ "$got" = "$want" ] && [ ! -s "$tmp/err" ]; then
    echo "ok   template of long fields"
  else
    echo "FAIL template of long fields: not written whole"; cat "$tmp/err"; fails=$((fails + 1))
  fi
  # A line that memory cannot hold while it is read, 4,000,000 digits under --exact
  # (within its line cap), with 2 MB left over what the program needs to answer a short
  # line: read to its newline and dropped, named, and the batch goes on.
  { seq 1.5 1 10.5; head -c 4000000 /dev/zero | tr '\0' 7; echo; echo 11.5; } >"$tmp/held"
  limit=1000
  while [ $limit -lt 100000 ] &&
    ! (ulimit -v $limit; echo 1.5 | exec "$prog" --batch -x) >/dev/null 2>&1; do
    limit=$((limit + 500))
  done
  limit=$((limit + 2000))
  { seq 1.5 1 10.5; echo 11.5; } | "$prog" --batch -x >"$tmp/want"
  (ulimit -v $limit; exec timeout 20 "$prog" --batch -x "$tmp/held") >"$tmp/out" 2>"$tmp/err"
  status=$?
  check "batch line that memory cannot hold" 1 "$tmp/want"
  if [ "$(cat "$tmp/err")" != "ratapprox: $tmp/held:11: out of memory" ]; then
    echo "FAIL batch line that memory cannot hold: want the line named"; cat "$tmp/err"
    fails=$((fails + 1))
  fi
  # The dialogue's number alike, at the prompt: the message, exit 1, the screen given back.
  sed -n 11p "$tmp/in" >"$tmp/number"
  (ulimit -v 30000; exec timeout 20 "$prog" -x -a 0 <"$tmp/number") >"$tmp/out" 2>"$tmp/err"
  status=$?
  check "prompted number out of memory" 1 -
  [ "$(cat "$tmp/err")" = "ratapprox: out of memory" ] ||
    { echo "FAIL prompted number out of memory"; cat "$tmp/err"; fails=$((fails + 1)); }
fi

# A signal mid-batch: a thousand quick lines, then one that takes far longer (40 s at this
# precision), then SIGTERM. Every answer finished before it is written whole, as the
# thousand alone give them, none cut, and the status is the signal's.
seq 1.5 1 1000.5 >"$tmp/quick"
{ cat "$tmp/quick"; echo 'sin(1)-sin(1)'; echo 2.5; } >"$tmp/slow"
for mode in --format --json --report; do
  case $mode in
    --format) opts=(--format '{fraction}') ;;
    --json) opts=(--json) ;;
    *) opts=() ;;
  esac
  "$prog" --batch -x "${opts[@]}" <"$tmp/quick" >"$tmp/want"
  timeout --preserve-status -s TERM 2 "$prog" --batch -x --precision 10000000 "${opts[@]}" \
    <"$tmp/slow" >"$tmp/out" 2>"$tmp/err"; status=$?
  check "signal mid-batch $mode" 143 "$tmp/want"
done

# A read error is no end of input: standard input a directory, or closed, is named and
# the run fails.
for how in dir closed; do
  if [ $how = dir ]; then
    timeout 10 "$prog" --batch </ >"$tmp/out" 2>"$tmp/err"; status=$?
    why="Is a directory"
  else
    timeout 10 "$prog" --batch <&- >"$tmp/out" 2>"$tmp/err"; status=$?
    why="Bad file descriptor"
  fi
  check "batch input $how" 1 /dev/null
  [ "$(cat "$tmp/err")" = "ratapprox: cannot read standard input: $why" ] ||
    { echo "FAIL batch input $how: want the reason"; cat "$tmp/err"; fails=$((fails + 1)); }
done

echo "$fails failed"
[ "$fails" = 0 ]
