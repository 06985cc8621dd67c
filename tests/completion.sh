#!/usr/bin/env bash
# The shell completions against the program: every option the help names is offered by
# each of them, and the bash one, loaded after the system's bash-completion as an
# interactive shell loads it, completes words as a <TAB> would.
#   completion.sh PROG BASH [ZSH FISH]    (exit 77, skipped, without bash-completion)
set -u
prog=$1
bashfile=$2
fails=0

# Each --name that heads an entry of the help's lists, in every file given.
names=$("$prog" --help | grep -E '^ {2,6}(-[a-zA-Z], )?--' | grep -oE -- '--[a-z][a-z-]*' | sort -u)
for f in "${@:2}"; do
  for n in $names; do
    # "--name" in bash's and zsh's, "-l name" in fish's, and not as the start of another
    if ! grep -qE -- "(--|-l )${n#--}([^a-z-]|\$)" "$f"; then
      echo "FAIL $f: no $n"; fails=$((fails + 1))
    fi
  done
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
