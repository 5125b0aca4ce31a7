# What users receive. On Linux: `cmake --install` and `cpack -G DEB` lay out
# the command, the module it loads, its man page, its bash completion and the
# licence. On Windows: `cpack -G ZIP` makes the archive handed to artists, one
# folder holding the plug-in file with the command, a short text and the
# licence beside it.

set(HEXLUME_MAINTAINER "Hexlume developers <hexlume@users.noreply.example.org>")

install(TARGETS hexlume_cli RUNTIME DESTINATION ${HEXLUME_COMMAND_FOLDER})
install(TARGETS hexlume_module LIBRARY DESTINATION ${HEXLUME_MODULE_FOLDER})
if(WIN32)
  # Notepad and the other Windows tools read CR LF text.
  configure_file(docs/artists.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
  configure_file(LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
          DESTINATION ${HEXLUME_COMMAND_FOLDER})
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME hexlume-${PROJECT_VERSION}-windows-x64)
  # The install already puts everything in one folder named after the version.
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  # Debian's copyright file is the licence in its machine-readable form: the
  # licence's text after its copyright line, each line indented, blank lines
  # as " .".
  file(READ LICENSE licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n\n(.*)" licence "${licence}")
  set(HEXLUME_COPYRIGHT ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" HEXLUME_LICENSE_TEXT)
  string(REPLACE "\n\n" "\n.\n" HEXLUME_LICENSE_TEXT "${HEXLUME_LICENSE_TEXT}")
  string(REPLACE "\n" "\n " HEXLUME_LICENSE_TEXT " ${HEXLUME_LICENSE_TEXT}")
  configure_file(cmake/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE)

  # Man pages and changelogs are installed gzipped, without a name or time in
  # the header, so the same sources give the same package.
  set(gzipped)
  foreach(source sim/cli/hexlume.1 docs/changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}.gz
      COMMAND sh -c "gzip -9n <\"$0\" >\"$1\"" ${PROJECT_SOURCE_DIR}/${source}
              ${PROJECT_BINARY_DIR}/${name}.gz
      DEPENDS ${source} VERBATIM)
    list(APPEND gzipped ${PROJECT_BINARY_DIR}/${name}.gz)
  endforeach()
  add_custom_target(hexlume_gzipped_docs ALL DEPENDS ${gzipped})

  install(FILES ${PROJECT_BINARY_DIR}/hexlume.1.gz DESTINATION share/man/man1)
  install(FILES sim/cli/hexlume.bash DESTINATION share/bash-completion/completions
          RENAME hexlume)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
          DESTINATION share/doc/hexlume)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # The package depends on the curses and libpng the command links.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "The viewer is a plug-in for LightWave 3D (hexlume.p, built for Windows).\n"
      "This package holds the same viewer built for Linux and the hexlume\n"
      "command, which runs it in a stand-in host: it shows any file as a typed\n"
      "dump (bytes, words, longs, floats or doubles, in either byte order) in\n"
      "the terminal, walks the chunks of LightWave objects and other chunked\n"
      "files (IFF, RIFF, PNG, GLB), searches, and prints text dumps.")
endif()

set(CPACK_PACKAGE_NAME hexlume)
set(CPACK_PACKAGE_VENDOR "The Hexlume developers")
set(CPACK_PACKAGE_CONTACT ${HEXLUME_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "File viewer for LightWave 3D, run from the command line in a stand-in host")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
