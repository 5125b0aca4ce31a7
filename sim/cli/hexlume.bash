# bash completion for hexlume: its commands, each command's options, the
# values of the options that take names, and file names elsewhere.

_hexlume() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD - 1]}
  local command=${COMP_WORDS[1]} options
  if [[ $COMP_CWORD -eq 1 ]]; then
    mapfile -t COMPREPLY < <(compgen -W "view shot dump find chunks --help --version" -- "$current")
    return
  fi
  case $command in
    view) options="--plugin" ;;
    shot) options="--jump --search --keys -o --text --plugin" ;;
    dump)
      options="--type --unsigned --order --columns --at --range --fields --append --comment -o"
      options+=" --plugin"
      ;;
    find) options="--mode --type --unsigned --order --at --all --plugin" ;;
    chunks) options="--check --plugin" ;;
    *) return ;;
  esac
  options+=" --help"
  local values=""
  case $previous in
    --type) values="byte word long float double" ;;
    --order) values="intel motorola little big" ;;
    --range) values="page file" ;;
    --mode) values="text hex current" ;;
    --fields) values="pos,buf,text pos,buf pos,text buf,text pos buf text" ;;
    --keys) values="Left Right Up Down PgUp PgDn Home End" ;;
    --jump | --search | --columns | --at | --comment) return ;;
    --plugin | -o)
      compopt -o filenames 2>/dev/null
      mapfile -t COMPREPLY < <(compgen -f -- "$current")
      return
      ;;
  esac
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$values" -- "$current")
  elif [[ $current == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$current")
  else
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "$current")
  fi
}
complete -F _hexlume hexlume
