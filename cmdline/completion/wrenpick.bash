# bash completion for wrenpick: its options, as `wrenpick --help` lists them, and a folder
# after -C. (--help only prints; it reads and writes no file.)
_wrenpick() {
    local cur prev words cword split
    _init_completion -s || return
    case $prev in
        -C | --directory)
            _filedir -d
            return
            ;;
        -h | --help | -V | --version)
            return
            ;;
        --max-lines | --max-columns)
            return
            ;;
    esac
    $split && return
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '$(_parse_help "$1")' -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    fi
} && complete -F _wrenpick wrenpick
