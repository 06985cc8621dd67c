#!/usr/bin/env bash
# Each option is made in one place, the table of app/options.cpp; the help lists exactly
# the table's options, and each shell completion and the manual page names every one of
# them. Then the bash completion, loaded after the system's bash-completion as an
# interactive shell loads it, completes words as a <TAB> would.
#   completion.sh PROG BASH [ZSH FISH]    (exit 77, skipped, without bash-completion)
# The table and the manual are read from the source tree this script stands in.
set -u
prog=$1
bashfile=$2
src=$(cd "$(dirname "$0")/.." && pwd)
fails=0

# The long names of the table's rows: {"--name", ...}
table=$(grep -oE '^ *\{"--[a-z][a-z-]*"' "$src/app/options.cpp" | grep -oE -- '--[a-z-]+' | sort -u)
# Each --name that heads an entry of the help's lists.
names=$("$prog" --help | grep -E '^ {2,6}(-[a-zA-Z], )?--' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
if [ -z "$table" ] || [ "$names" != "$table" ]; then
  echo "FAIL the help's options are not the table's:"
  diff <(echo "$table") <(echo "$names")
  fails=$((fails + 1))
fi
for f in "${@:2}"; do
  for n in $table; do
    # "--name" in bash's and zsh's, "-l name" in fish's, and not as the start of another
    if ! grep -qE -- "(--|-l )${n#--}([^a-z-]|\$)" "$f"; then
      echo "FAIL $f: no $n"; fails=$((fails + 1))
    fi
  done
done
# The manual writes --max-denominator as \-\-max\-denominator.
page=$src/man/ratapprox.1
for n in $table; do
  roff=${n//-/'\\-'}
  if ! grep -qE -- "${roff}(\$|[^a-z\\]|\\[^-])" "$page"; then
    echo "FAIL $page: no $n"; fails=$((fails + 1))
  fi
done

system=/usr/share/bash-completion/bash_completion
if [ ! -f "$system" ]; then
  echo "skip: no $system"
  [ "$fails" = 0 ] && exit 77
  exit 1
fi

# complete WORD...: what <TAB> offers after the words, the last one being completed,
# one a line, sorted.
complete() {
  bash --norc --noprofile -c '
    source "$1"; source "$2"; shift 2
    COMP_WORDS=(ratapprox "$@"); COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
    _ratapprox ratapprox "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}" | sort' _ "$system" "$bashfile" "$@"
}

# want NAME WANT WORD...: the offers after WORD... are WANT (lines joined by spaces).
want() {
  local name=$1 expect=$2
  shift 2
  local got
  got=$(complete "$@" | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$expect" ]; then
    echo "FAIL $name: offered '$got', want '$expect'"; fails=$((fails + 1))
  else
    echo "ok   $name"
  fi
}

want "--max-<TAB>" "--max-denominator --max-numerator" --max-
want "a value of the user's own" "" --accuracy ""
want "a negative number" "" -2
want "a short name" "-a" 3 -a
echo "$fails failed"
[ "$fails" = 0 ]
