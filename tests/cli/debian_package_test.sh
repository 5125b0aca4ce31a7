#!/usr/bin/env bash
# `cpack -G DEB` from this build tree: the package holds what the install
# lays out, under /usr, names its version and the libraries it needs, carries
# the licence and a changelog as Debian wants them, passes lintian without an
# error or a warning, and its command runs from the unpacked tree.
# Arguments: the command, the platform, the build tree, the project's version,
# the module's folder under the prefix, and 1 when the tree strips its binaries
# as a release does.
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${3:?the build tree}
version=${4:?the project version}
module_folder=${5:?the module folder}
strips=${6:?whether the binaries are stripped}

# CPack's own install step, run from a copy that keeps its manifest here.
sed "s|^set(CPACK_INSTALL_CMAKE_PROJECTS .*|set(CPACK_INSTALL_CMAKE_PROJECTS \"$(scratch_install_script "$build");Hexlume;ALL;/\")|" \
  "$build/CPackConfig.cmake" >"$scratch/CPackConfig.cmake"
cpack --config "$scratch/CPackConfig.cmake" -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack made no package: $(cat "$scratch/cpack.log")"
package=$scratch/package/hexlume_${version}_amd64.deb
[ -f "$package" ] || { fail "no $package"; finish; }

expect_equal "the package's files" "$(dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sort)" \
  "./usr/bin/hexlume
./usr/$module_folder/hexlume.so
./usr/share/bash-completion/completions/hexlume
./usr/share/doc/hexlume/changelog.gz
./usr/share/doc/hexlume/copyright
./usr/share/man/man1/hexlume.1.gz"
expect_equal "the package's name and version" "$(dpkg-deb -f "$package" Package Version)" \
  "Package: hexlume
Version: $version"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libncursesw6 libpng16-16; do
  grep -q "$library" <<<"$depends" || fail "the package does not depend on $library: $depends"
done
# The module is private to the command: nothing for ldconfig to do.
expect_equal "the package runs no script when installed or removed" \
  "$(dpkg-deb --ctrl-tarfile "$package" | tar -t | grep -E 'post|pre' || true)" ""

dpkg-deb -x "$package" "$scratch/root"
doc=$scratch/root/usr/share/doc/hexlume
licence_text=$(sed '1,/^Copyright/d' "$root/LICENSE" | sed '1{/^$/d}')
copyright_text=$(sed -n '/^License: Expat$/,$p' "$doc/copyright" | sed '1d; s/^ //; s/^\.$//')
expect_equal "the copyright file holds the repository's licence" "$copyright_text" "$licence_text"
grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$root/LICENSE")" "$doc/copyright" ||
  fail "the copyright file does not name the licence's holder"
expect_equal "the changelog's latest entry is this version" \
  "$(zcat "$doc/changelog.gz" | head -1 | cut -d' ' -f1,2)" "hexlume ($version)"
zcat "$scratch/root/usr/share/man/man1/hexlume.1.gz" | grep -q '^\.TH HEXLUME 1' ||
  fail "the gzipped man page is not the man page"

# lintian judges the package users get; a tree that keeps its debug
# information in the binaries (the sanitizer build) makes no such package.
if [ "$strips" = 1 ]; then
  if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --no-tag-display-limit "$package" >"$scratch/lintian.log" 2>&1 ||
      fail "lintian finds errors or warnings: $(grep -E '^[EW]:' "$scratch/lintian.log")"
  else
    fail "lintian is missing (scripts/install-packages installs it)"
  fi
fi

printf 'abcNEEDLE' >"$scratch/data.bin"
expect_equal "the unpacked command finds" "$("$scratch/root/usr/bin/hexlume" find "$scratch/data.bin" NEEDLE)" 3

finish
