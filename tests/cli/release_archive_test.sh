#!/usr/bin/env bash
# The archive artists receive, made by CPack from the Windows build tree as
# scripts/release-archive makes it: one folder named after the version holding
# exactly the plug-in, the command, the text and the licence, the texts
# readable in Notepad, and the plug-in loaded from the unpacked folder under
# Wine.
# Arguments: the command, the platform, the build tree, the project's version,
# and the emulator that runs a Windows program.
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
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

top=hexlume-$version
expect_equal "the archive's files, in one folder" "$(unzip -Z1 "$archive" | grep -v '/$' | sort)" \
  "$top/LICENSE.txt
$top/README.txt
$top/hexlume.exe
$top/hexlume.p"
expect_equal "nothing outside the folder" "$(unzip -Z1 "$archive" | grep -v "^$top/")" ""
unzip -q "$archive" -d "$scratch/unpacked"
unpacked=$scratch/unpacked/$top
cmp -s "$unpacked/hexlume.p" "$build/hexlume.p" || fail "the archive's hexlume.p is not the built one"

for text in "$unpacked/README.txt" "$unpacked/LICENSE.txt"; do
  expect_equal "every line of $(basename "$text") ends in CR LF" "$(grep -vc $'\r$' "$text")" 0
done
expect_equal "LICENSE.txt is the repository's licence" "$(tr -d '\r' <"$unpacked/LICENSE.txt")" \
  "$(cat "$root/LICENSE")"

text=$unpacked/README.txt
# what the text must tell | a line that tells it
while IFS='|' read -r what line; do
  grep -qF "$line" "$text" || fail "the text does not tell $what ('$line')"
done <<CASES
the version|Hexlume $version
how to add the plug-in|Add Plugins
where the viewer appears|"Hexlume" among the generic plug-ins of Layout
the keys|b w l f d
the folder it is in|The folder hexlume-$version holds
the licence|LICENSE.txt
which LightWave the plug-in is meant for|meant for 64-bit LightWave 3D on Windows, from 9.x
where it was tested|tested in a stand-in host
that it was not tested in LightWave|but not inside LightWave itself
that the viewed file is never written|never writes to the file you view
that no settings are stored|stores no settings on disk
CASES

# The unpacked command loads the unpacked plug-in beside it and draws.
printf 'Hexlume in an archive' >"$scratch/data.bin"
shown=$("${emulator[@]}" "$unpacked/hexlume.exe" shot "$scratch/data.bin" --text | head -1)
grep -q "Hexlume in an ar" <<<"$shown" || fail "the unpacked plug-in drew '$shown'"
expect_equal "the unpacked command's version" \
  "$("${emulator[@]}" "$unpacked/hexlume.exe" --version | tr -d '\r')" "hexlume $version"

finish
