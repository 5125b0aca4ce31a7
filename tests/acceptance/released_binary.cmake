# Fails when a released binary still holds debug sections, or the paths of the
# tree it was built in (which tell nothing to its users and leak the builder's
# folders).
cmake_minimum_required(VERSION 3.22)
execute_process(COMMAND ${OBJDUMP} -h ${BINARY} OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} could not read ${BINARY}")
endif()
string(REGEX MATCHALL "[ \t]\\.(z?debug|stab)[a-z_.]*" debug "${sections}")
if(debug)
  message(FATAL_ERROR "${BINARY} holds debug sections:${debug}")
endif()
string(REPLACE "|" ";" paths "${BUILD_PATHS}")
foreach(path IN LISTS paths)
  file(STRINGS ${BINARY} found LIMIT_COUNT 1 REGEX "${path}")
  if(found)
    message(FATAL_ERROR "${BINARY} holds the build path ${path}: ${found}")
  endif()
endforeach()
