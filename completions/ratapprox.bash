# bash completion for ratapprox: its options, and files for the operands of --batch.
# Installed as share/bash-completion/completions/ratapprox, where bash-completion loads
# it on the first <TAB> after the command's name.

_ratapprox()
{
    local cur prev words cword split=false
    if declare -F _init_completion >/dev/null; then
        _init_completion -s || return  # -s: "--within=0.1" as option and value
    else
        cur=${COMP_WORDS[COMP_CWORD]}
        prev=${COMP_WORDS[COMP_CWORD - 1]}
    fi

    case $prev in
        # a value of the user's own: nothing to offer
        -a | --accuracy | --max-denominator | --denominator | --max-numerator | --within | \
            --format | --precision | --min-numerator | --min-denominator | --teeth | \
            --train | --gears | --top)
            return
            ;;
    esac
    $split && return

    # A word of '-' and then a digit or a point is a negative number, not an option.
    if [[ $cur == -* && $cur != -[0-9.]* ]]; then
        local opts='-h --help --version -a --accuracy --batch --json --json-strings
            --skip-header --format --precision --max-denominator --max-numerator
            --simplest --denominator --within --below --above --convergents -x --exact
            --inches --min-numerator --min-denominator --teeth --train --gears --top'
        COMPREPLY=($(compgen -W "$opts" -- "$cur"))
        return
    fi

    # the operands of --batch are files; the number of a run is the user's own
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        COMPREPLY=($(compgen -f -- "$cur"))
    fi
}
complete -F _ratapprox ratapprox
