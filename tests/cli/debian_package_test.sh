#!/usr/bin/env bash
# `cpack -G DEB` from this build tree: the package holds what the install
# lays out, under /usr, names its version and the libraries it needs, and its
# command runs from the unpacked tree.
# Arguments: the command, the platform, the build tree, the project's version.
source "$(dirname "$0")/lib.sh"
build=${3:?the build tree}
version=${4:?the project version}

# CPack's own install step, run from a copy that keeps its manifest here.
sed "s|^set(CPACK_INSTALL_CMAKE_PROJECTS .*|set(CPACK_INSTALL_CMAKE_PROJECTS \"$(scratch_install_script "$build");Hexlume;ALL;/\")|" \
  "$build/CPackConfig.cmake" >"$scratch/CPackConfig.cmake"
cpack --config "$scratch/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack made no package: $(cat "$scratch/cpack.log")"
package=$scratch/package/hexlume_${version}_amd64.deb
[ -f "$package" ] || fail "no $package"

expect_equal "the package's files" "$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sort)" \
  "./usr/bin/hexlume
./usr/lib/hexlume/hexlume.so
./usr/share/bash-completion/completions/hexlume
./usr/share/man/man1/hexlume.1"
expect_equal "the package's name and version" "$(dpkg-deb -f "$package" Package Version)" \
  "Package: hexlume
Version: $version"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libncursesw6 libpng16-16; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done

dpkg-deb -x "$package" "$scratch/root"
printf 'abcNEEDLE' >"$scratch/data.bin"
expect_equal "the unpacked command finds" "$("$scratch/root/usr/bin/hexlume" find "$scratch/data.bin" NEEDLE)" 3

finish
