# What users receive. On Linux: `cmake --install` and `cpack -G DEB` lay out
# the command, the module it loads, its man page and its bash completion. On
# Windows: `cpack -G ZIP` makes the archive handed to artists, the plug-in file
# with the command and a short text beside it.

install(TARGETS hexlume_cli RUNTIME DESTINATION ${HEXLUME_COMMAND_FOLDER})
install(TARGETS hexlume_module LIBRARY DESTINATION ${HEXLUME_MODULE_FOLDER})
if(WIN32)
  # Notepad and the other Windows tools read CR LF text.
  configure_file(docs/artists.txt ${PROJECT_BINARY_DIR}/README.txt @ONLY NEWLINE_STYLE WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME hexlume-${PROJECT_VERSION}-windows-x64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  install(FILES sim/cli/hexlume.1 DESTINATION share/man/man1)
  install(FILES sim/cli/hexlume.bash DESTINATION share/bash-completion/completions
          RENAME hexlume)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
  # The package depends on the curses and libpng the command links.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

set(CPACK_PACKAGE_NAME hexlume)
set(CPACK_PACKAGE_VENDOR "The Hexlume developers")
set(CPACK_PACKAGE_CONTACT "The Hexlume developers <hexlume@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "File viewer for LightWave 3D, run from the command line in a stand-in host")
include(CPack)
