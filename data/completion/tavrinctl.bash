# bash completion for tavrinctl: commands, sub-commands, options, profile
# numbers, macro paths from the library and file names.
_tavrinctl() {
    local cur prev word command="" sub="" i
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    local -a data_dir=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
        --data-dir) data_dir=(--data-dir "${COMP_WORDS[i + 1]}"); ((i++)) ;;
        -*) ;;
        *)
            if [[ -z $command ]]; then command=$word
            elif [[ -z $sub ]]; then sub=$word
            fi
            ;;
        esac
    done
    case $prev in
    --data-dir)
        COMPREPLY=($(compgen -d -- "$cur"))
        return
        ;;
    --select | --into)
        _tavrinctl_macro_paths "${data_dir[@]}"
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "--help --help-all --version --data-dir --virtual --trace --json" -- "$cur"))
        [[ $command == macro ]] && COMPREPLY+=($(compgen -W "--select --into" -- "$cur"))
        [[ $command == auto && $sub == add ]] && COMPREPLY+=($(compgen -W "--process --window --profile" -- "$cur"))
        return
    fi
    case $command in
    "")
        COMPREPLY=($(compgen -W "profile settings macro devices info status apply reset watch doctor autostart auto" -- "$cur"))
        ;;
    profile)
        case $sub in
        "") COMPREPLY=($(compgen -W "list switch export import reset" -- "$cur")) ;;
        switch | reset) [[ $prev == "$sub" ]] && COMPREPLY=($(compgen -W "1 2 3 4 5" -- "$cur")) ;;
        export | import)
            if [[ $prev == "$sub" ]]; then
                COMPREPLY=($(compgen -W "1 2 3 4 5" -- "$cur"))
            else
                COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        esac
        ;;
    settings)
        [[ -z $sub ]] && COMPREPLY=($(compgen -W "show" -- "$cur"))
        ;;
    auto)
        [[ -z $sub ]] && COMPREPLY=($(compgen -W "list add remove up down on off notify" -- "$cur"))
        ;;
    autostart)
        [[ -z $sub ]] && COMPREPLY=($(compgen -W "on off status" -- "$cur"))
        ;;
    macro)
        case $sub in
        "") COMPREPLY=($(compgen -W "list export export-all import import-all" -- "$cur")) ;;
        export)
            if [[ $prev == export ]]; then _tavrinctl_macro_paths "${data_dir[@]}"
            else COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        export-all | import | import-all) COMPREPLY=($(compgen -f -- "$cur")) ;;
        esac
        ;;
    esac
}

# The library's paths as completions (one per line, spaces kept).
_tavrinctl_macro_paths() {
    local IFS=$'\n'
    local paths
    paths=$(tavrinctl "$@" macro list 2>/dev/null | sed -E 's/^[0-9]+ +//; s/  (\(folder\)|id=.*)$//')
    COMPREPLY=($(compgen -W "$paths" -- "$cur"))
}

complete -o filenames -F _tavrinctl tavrinctl
