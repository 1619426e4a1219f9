# bash completion for tavrinctl: commands, sub-commands, options, profile
# numbers, macro paths from the library, library profile names and file names.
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
        [[ $command == profile && ( $sub == save || $sub == load ) ]] && COMPREPLY+=($(compgen -W "--slot --replace" -- "$cur"))
        [[ $command == library && $sub == import ]] && COMPREPLY+=($(compgen -W "--name --replace" -- "$cur"))
        return
    fi
    case $command in
    "")
        COMPREPLY=($(compgen -W "profile settings library macro devices info status apply reset watch doctor autostart auto" -- "$cur"))
        ;;
    profile)
        case $sub in
        "") COMPREPLY=($(compgen -W "list switch export import reset save load" -- "$cur")) ;;
        load) [[ $prev == load ]] && _tavrinctl_library_names "${data_dir[@]}" ;;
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
        case $sub in
        "") COMPREPLY=($(compgen -W "show resync" -- "$cur")) ;;
        resync) [[ $prev == resync ]] && COMPREPLY=($(compgen -W "on off" -- "$cur")) ;;
        esac
        ;;
    library)
        case $sub in
        "") COMPREPLY=($(compgen -W "list rename delete import export" -- "$cur")) ;;
        rename | delete | export)
            if [[ $prev == "$sub" ]]; then _tavrinctl_library_names "${data_dir[@]}"
            elif [[ $sub == export ]]; then COMPREPLY=($(compgen -f -- "$cur"))
            fi
            ;;
        import) COMPREPLY=($(compgen -f -- "$cur")) ;;
        esac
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

# The profile library's names as completions.
_tavrinctl_library_names() {
    local IFS=$'\n'
    local names
    names=$(tavrinctl "$@" library list 2>/dev/null | sed -E 's/  \(cannot be read; left as it is\)$//')
    COMPREPLY=($(compgen -W "$names" -- "$cur"))
}

complete -o filenames -F _tavrinctl tavrinctl
