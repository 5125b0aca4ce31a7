# What a released binary carries: no debug sections and no build paths (they
# move to a .debug file beside it, which gdb finds through the debug link),
# and on Windows a version resource that Explorer shows under Properties.

option(HEXLUME_STRIP "Move debug information out of the released binaries" ON)

function(hexlume_release_binary target description)
  if(HEXLUME_STRIP)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
              $<TARGET_FILE:${target}>.debug
      COMMAND ${CMAKE_STRIP} --strip-all $<TARGET_FILE:${target}>
      COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
              $<TARGET_FILE:${target}>
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
      VERBATIM)
  endif()
  if(WIN32)
    get_target_property(output_name ${target} OUTPUT_NAME)
    get_target_property(suffix ${target} SUFFIX)
    get_target_property(type ${target} TYPE)
    set(HEXLUME_FILE_TYPE VFT_DLL)
    if(type STREQUAL "EXECUTABLE")
      set(HEXLUME_FILE_TYPE VFT_APP)
      set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
    endif()
    set(HEXLUME_FILE_DESCRIPTION ${description})
    set(HEXLUME_FILE_NAME ${output_name}${suffix})
    string(REPLACE "." "," HEXLUME_VERSION_NUMBERS "${PROJECT_VERSION}.0")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in
                   ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  endif()
endfunction()
