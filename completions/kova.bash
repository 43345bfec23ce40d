# bash completion for kova and kovacfg.
#
# kova's options are DOS ones, a slash and a letter ("/-d", "/o"), and so
# look like absolute paths: a word of a slash and up to two more characters
# gets the options that begin with it and the host entries that do too
# ("/u" may be heading for /usr). Every other word completes as a path.

_kova_options=(/n /-n /e /-e /d /-d /s /-s /1 /2 /3 /4 /6 /l /p /t /o /c /h "/?")

# The word as the shell will pass it: a leading quote dropped, a backslash
# taken as escaping the character after it, so "my\ d" looks for "my d".
_kova_dequote() {
    local word=$1 plain="" i
    case $word in
        \'*) plain=${word#\'} plain=${plain%\'} ;;
        \"*) plain=${word#\"} plain=${plain%\"} ;;
        *)
            for ((i = 0; i < ${#word}; i++)); do
                if [[ ${word:i:1} == \\ ]]; then
                    ((i++))
                fi
                plain+=${word:i:1}
            done
            ;;
    esac
    printf '%s' "$plain"
}

# Host entries that begin with the word; filenames quoting and the slash
# after a directory come from compopt.
_kova_paths() {
    local line
    while IFS= read -r line; do
        COMPREPLY+=("$line")
    done < <(compgen -f -- "$1")
    compopt -o filenames 2>/dev/null
}

_kova() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    case $cur in
        --*)
            COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
            return
            ;;
    esac
    local word
    word=$(_kova_dequote "$cur")
    if [[ $word == /* && ${#word} -le 3 ]]; then
        local option
        for option in "${_kova_options[@]}"; do
            [[ $option == "$word"* ]] && COMPREPLY+=("$option")
        done
    fi
    _kova_paths "$word"
}

_kovacfg() {
    COMPREPLY=($(compgen -W "--help --version" -- "${COMP_WORDS[COMP_CWORD]}"))
}

complete -F _kova kova
complete -F _kovacfg kovacfg
