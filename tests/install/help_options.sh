# Sourced: help_options KOVA prints the options kova's help screen names,
# one a line, as a user types them: "/[-]n" is /n and /-n, "/#" each column
# count it lists.
help_options() {
    local help token rest n
    help=$("$1" /? </dev/null)
    while read -r token rest; do
        case $token in
            /\[-\]?) printf '%s\n' "/${token:4:1}" "/-${token:4:1}" ;;
            /\#) for n in $(grep -o '([0-9,]*)' <<<"$rest" | head -1 | tr -d '()' | tr ',' ' '); do echo "/$n"; done ;;
            /?) printf '%s\n' "$token" ;;
        esac
    done < <(grep -E '^ +/' <<<"$help")
}
