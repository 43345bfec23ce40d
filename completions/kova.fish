# fish completion for kova and kovacfg.
#
# kova's options are DOS ones, a slash and a letter ("/-d", "/o"), which
# fish cannot declare as options: they are offered as words, with their
# meanings, while the word being typed is a slash and up to two more
# characters. Paths complete as fish completes files.

function __kova_typing_option
    string match -qr '^/.{0,2}$' -- (commandline -ct)
end

complete -c kova -n __kova_typing_option -a '/n' -d 'sort by name (the default)'
complete -c kova -n __kova_typing_option -a '/-n' -d 'sort by name in reverse'
complete -c kova -n __kova_typing_option -a '/e' -d 'sort by extension'
complete -c kova -n __kova_typing_option -a '/-e' -d 'sort by extension in reverse'
complete -c kova -n __kova_typing_option -a '/d' -d 'sort by date, oldest first'
complete -c kova -n __kova_typing_option -a '/-d' -d 'sort by date, newest first'
complete -c kova -n __kova_typing_option -a '/s' -d 'sort by size, smallest first'
complete -c kova -n __kova_typing_option -a '/-s' -d 'sort by size, largest first'
complete -c kova -n __kova_typing_option -a '/1' -d 'one column, with sizes, attributes, dates and times'
complete -c kova -n __kova_typing_option -a '/2' -d 'two columns, with sizes, attributes, dates and times'
complete -c kova -n __kova_typing_option -a '/3' -d 'three columns, with sizes'
complete -c kova -n __kova_typing_option -a '/4' -d 'four columns (the default)'
complete -c kova -n __kova_typing_option -a '/6' -d 'six columns of names'
complete -c kova -n __kova_typing_option -a '/l' -d 'entries across the rows'
complete -c kova -n __kova_typing_option -a '/p' -d 'no pause after each screenful'
complete -c kova -n __kova_typing_option -a '/t' -d 'plain text, for a file or a printer'
complete -c kova -n __kova_typing_option -a '/o' -d 'scrolling viewer for a long listing'
complete -c kova -n __kova_typing_option -a '/c' -d 'clear the screen first'
complete -c kova -n __kova_typing_option -a '/h' -d 'the help screen'
complete -c kova -n __kova_typing_option -a '/\?' -d 'the help screen'
complete -c kova -l help -d 'show the help screen'
complete -c kova -l version -d 'show the version'

complete -c kovacfg -f
complete -c kovacfg -l help -d 'show the help screen'
complete -c kovacfg -l version -d 'show the version'
