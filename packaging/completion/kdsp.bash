# bash completion for kdsp. The words come from the program itself (kdsp complete ...), so
# new commands, fields and options need no change here.

_kdsp_words() {
    command kdsp complete "$@" 2>/dev/null
}

# The command the line already names: the first word that is neither an option nor the value
# of --trace, --device or --simulate.
_kdsp_command() {
    local i word commands
    commands=" $(_kdsp_words commands | tr '\n' ' ') "
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            --trace|--device) ((i++)) ;;
            -*) ;;
            *) [[ $commands == *" $word "* ]] && { echo "$word"; return; } ;;
        esac
    done
}

# How many plain words (not options) follow the command before the one being completed.
_kdsp_position() {
    local i word count=0 seen=
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        if [[ -z $seen ]]; then
            [[ $word == "$1" ]] && seen=1
            continue
        fi
        [[ $word == -* ]] || ((count++))
    done
    echo "$count"
}

_kdsp() {
    local cur prev cmd pos IFS=$'\n'  # one word a line: file names may hold spaces
    COMPREPLY=()
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}

    cmd=$(_kdsp_command)
    case $prev in
        --trace|-o|--output) COMPREPLY=($(compgen -f -- "$cur")); return ;;
        --device) COMPREPLY=($(compgen -G '/dev/hidraw*' -- "$cur")); return ;;
        --page) if [[ $cmd == show ]]; then COMPREPLY=($(compgen -W "$(_kdsp_words show-pages)" -- "$cur"))
                else COMPREPLY=($(compgen -W "$(_kdsp_words pages)" -- "$cur")); fi
                return ;;
        --compare) COMPREPLY=($(compgen -f -X '!*.aex' -- "$cur") $(compgen -d -- "$cur")); return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$(_kdsp_words options "$cmd")" -- "$cur"))
        return
    fi
    if [[ -z $cmd ]]; then
        COMPREPLY=($(compgen -W "$(_kdsp_words commands)" -- "$cur"))
        return
    fi

    pos=$(_kdsp_position "$cmd")
    local presets files dirs
    presets=$(compgen -f -X '!*.aex' -- "$cur"; compgen -d -S / -- "$cur")
    case $cmd in
        help) [[ $pos == 0 ]] && COMPREPLY=($(compgen -W "$(_kdsp_words commands)" -- "$cur")) ;;
        new|diff) COMPREPLY=($presets) ;;
        show) if [[ $pos == 0 ]]; then COMPREPLY=($presets)
              else COMPREPLY=($(compgen -W "$(_kdsp_words fields)" -- "$cur")); fi ;;
        set) if [[ $pos == 0 ]]; then COMPREPLY=($presets)
             else
                 compopt -o nospace 2>/dev/null
                 COMPREPLY=($(compgen -W "$(_kdsp_words fields | sed 's/$/=/')" -- "$cur"))
             fi ;;
        response|plot|eq)
            if [[ $pos == 0 && $cmd != eq ]] || [[ $cmd == eq && $pos == 1 ]]; then COMPREPLY=($presets)
            elif [[ $cmd == eq && $pos == 0 ]]; then COMPREPLY=($(compgen -W $'import\nexport' -- "$cur"))
            elif [[ $cmd == eq && $pos == 3 ]]; then COMPREPLY=($(compgen -f -- "$cur"))
            else COMPREPLY=($(compgen -W "$(_kdsp_words pages)" -- "$cur")); fi ;;
        read) if [[ $pos == 0 ]]; then COMPREPLY=($(compgen -W "$(_kdsp_words slots)" -- "$cur"))
              else COMPREPLY=($presets); fi ;;
        write) if [[ $pos == 0 ]]; then COMPREPLY=($presets)
               else COMPREPLY=($(compgen -W "$(_kdsp_words slots)" -- "$cur")); fi ;;
        read-all) COMPREPLY=($(compgen -d -- "$cur")) ;;
        write-all) COMPREPLY=($(compgen -f -X '!*.set' -- "$cur"; compgen -d -S / -- "$cur")) ;;
        *) COMPREPLY=($(compgen -f -- "$cur")) ;;
    esac
}

complete -F _kdsp kdsp
