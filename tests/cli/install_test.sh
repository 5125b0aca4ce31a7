#!/usr/bin/env bash
# The command as installed: `cmake --install` into a prefix of its own, run
# from there, through a link on PATH and after the whole tree has moved; its
# man page and bash completion against what the command itself accepts.
# Arguments: the command, the platform, the build tree, the project's version,
# the module's folder under the prefix.
source "$(dirname "$0")/lib.sh"
build=${3:?the build tree}
version=${4:?the project version}
module_folder=${5:?the module folder}

prefix=$scratch/prefix
cmake -DCMAKE_INSTALL_PREFIX="$prefix" -P "$(scratch_install_script "$build")/cmake_install.cmake" \
  >"$scratch/install.log" 2>&1 || fail "the install ran: $(cat "$scratch/install.log")"
expect_equal "the installed files" "$(cd "$prefix" && find . -type f | sort)" \
  "./bin/hexlume
./$module_folder/hexlume.so
./share/bash-completion/completions/hexlume
./share/doc/hexlume/changelog.gz
./share/doc/hexlume/copyright
./share/man/man1/hexlume.1.gz"

data=$scratch/data.bin
awk 'BEGIN { for (i = 0; i < 3000; i++) printf "%c", 97 + i % 13 }' >"$data"
printf NEEDLE | dd of="$data" bs=1 seek=2000 conv=notrunc status=none
dump_expected=$("$hexlume" dump "$data" --type word)

mkdir "$scratch/on-path"
ln -s "$prefix/bin/hexlume" "$scratch/on-path/hexlume"
# name | how the command is run
while IFS='|' read -r name run; do
  expect_equal "$name: version" "$(eval "$run --version")" "hexlume $version"
  expect_equal "$name: dump" "$(eval "$run dump \"\$data\" --type word")" "$dump_expected"
  expect_equal "$name: find" "$(eval "$run find \"\$data\" NEEDLE")" 2000
done <<'CASES'
from the prefix's bin folder|"$prefix/bin/hexlume"
through a symbolic link on PATH|PATH="$scratch/on-path:$PATH" hexlume
CASES

mv "$prefix" "$scratch/moved"
expect_equal "the tree moved elsewhere finds its module" \
  "$("$scratch/moved/bin/hexlume" find "$data" NEEDLE)" 2000

# A copy of the command alone has no module to load, and says where it looked.
mkdir "$scratch/alone"
cp "$scratch/moved/bin/hexlume" "$scratch/alone/"
"$scratch/alone/hexlume" find "$data" NEEDLE >/dev/null 2>"$scratch/err"
expect_equal "a command without its module exits 2" "$?" 2
grep -q "cannot find the module file at $scratch/alone/hexlume.so nor at $scratch/alone/../$module_folder/hexlume.so" \
  "$scratch/err" || fail "a command without its module names both places: $(cat "$scratch/err")"

# The man page: well-formed, and naming every command, every option and every
# exit status the command has.
man_page=$scratch/hexlume.1
zcat "$scratch/moved/share/man/man1/hexlume.1.gz" >"$man_page"
warnings=$(groff -man -Tutf8 -ww -z "$man_page" 2>&1)
expect_equal "the man page renders without warnings" "$warnings" ""
page=$(groff -man -Tutf8 "$man_page" 2>/dev/null | sed 's/.\x08//g')
commands=$("$hexlume" --help | sed -n 's/^  hexlume \([a-z]*\) .*/\1/p')
expect_equal "the usage lists the five commands" "$(echo $commands)" "view shot dump find chunks"
options_of() { "$hexlume" "$1" --help | grep -oE -- '(^|[ [])(--[a-z]+|-o)\b' | tr -d ' [' | sort -u; }
for command in $commands; do
  grep -q "^       $command " <<<"$page" || fail "the man page has no entry for $command"
  for option in $(options_of "$command"); do
    grep -q -- "$option" <<<"$page" || fail "the man page does not name $command's $option"
  done
done
for status in 0 1 2 141; do
  grep -qE "^ +$status( |$)" <<<"$page" || fail "the man page does not explain exit status $status"
done

# The completion offers each command's own options, and the names its options take.
completion=$scratch/moved/share/bash-completion/completions/hexlume
complete_line() {  # the words offered after the words given, the last one being completed
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _hexlume
           printf "%s\n" "${COMPREPLY[@]}" | sort' - "$completion" hexlume "$@"
}
expect_equal "commands" "$(complete_line "")" "$(printf '%s\n' --help --version $commands | sort)"
for command in $commands; do
  expect_equal "$command's options" "$(complete_line "$command" -)" \
    "$( (options_of "$command"; echo --help) | sort -u)"
done
# command | words before | the values offered
while IFS='|' read -r command option values; do
  expect_equal "$command $option" "$(complete_line "$command" "$data" "$option" "")" \
    "$(printf '%s\n' $values | sort)"
done <<'CASES'
dump|--type|byte word long float double
find|--mode|text hex current
dump|--order|intel motorola little big
dump|--range|page file
CASES
expect_equal "a file name" "$(cd "$scratch" && complete_line dump dat)" "data.bin"

finish
