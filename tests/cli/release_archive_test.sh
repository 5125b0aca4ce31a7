#!/usr/bin/env bash
# The archive artists receive, made by CPack from the Windows build tree as
# scripts/release-archive makes it: exactly the plug-in, the command and the
# text, the text readable in Notepad, and the plug-in loaded from the unpacked
# folder under Wine.
# Arguments: the command, the platform, the build tree, the project's version,
# and the emulator that runs a Windows program.
source "$(dirname "$0")/lib.sh"
build=${3:?the build tree}
version=${4:?the project version}
shift 4
emulator=("$@")

sed "s|^set(CPACK_INSTALL_CMAKE_PROJECTS .*|set(CPACK_INSTALL_CMAKE_PROJECTS \"$(scratch_install_script "$build");Hexlume;ALL;/\")|" \
  "$build/CPackConfig.cmake" >"$scratch/CPackConfig.cmake"
cpack --config "$scratch/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack made no archive: $(cat "$scratch/cpack.log")"
archive=$scratch/package/hexlume-$version-windows-x64.zip
[ -f "$archive" ] || fail "no archive named $(basename "$archive")"

expect_equal "the archive's files" "$(unzip -Z1 "$archive" | sort)" "README.txt
hexlume.exe
hexlume.p"
unzip -q "$archive" -d "$scratch/unpacked"
cmp -s "$scratch/unpacked/hexlume.p" "$build/hexlume.p" || fail "the archive's hexlume.p is not the built one"

text=$scratch/unpacked/README.txt
expect_equal "every line of the text ends in CR LF" "$(grep -vc $'\r$' "$text")" 0
# what the text must tell | a line that tells it
while IFS='|' read -r what line; do
  grep -qF "$line" "$text" || fail "the text does not tell $what ('$line')"
done <<CASES
the version|Hexlume $version
how to add the plug-in|Add Plugins
where the viewer appears|"Hexlume" among the generic plug-ins of Layout
the keys|b w l f d
that the viewed file is never written|never writes to the file you view
that no settings are stored|stores no settings on disk
CASES

# The unpacked command loads the unpacked plug-in beside it and draws.
printf 'Hexlume in an archive' >"$scratch/data.bin"
shown=$("${emulator[@]}" "$scratch/unpacked/hexlume.exe" shot "$scratch/data.bin" --text | head -1)
grep -q "Hexlume in an ar" <<<"$shown" || fail "the unpacked plug-in drew '$shown'"
expect_equal "the unpacked command's version" \
  "$("${emulator[@]}" "$scratch/unpacked/hexlume.exe" --version | tr -d '\r')" "hexlume $version"

finish
