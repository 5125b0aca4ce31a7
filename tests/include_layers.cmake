# Reads the module's #include lines and fails when a file includes one from a
# layer above its own, or when files use each other in a circle. A source
# file that includes a header uses the code behind it too, so a circle closed
# through a header's own source file is a circle all the same; a header that
# includes another uses only what that one declares.
#
#   cmake -DSOURCE_DIR=<tree> -P include_layers.cmake
#
cmake_minimum_required(VERSION 3.22)

# Layers, bottom first; folders on one line sit beside each other.
set(layers
  "host"
  "state"
  "render"
  "search chunks print"
  "panel plugin")

set(rank 0)
set(folders "")
foreach(line IN LISTS layers)
  string(REPLACE " " ";" line_folders "${line}")
  foreach(folder IN LISTS line_folders)
    set(rank_${folder} ${rank})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

set(faults "")
set(files "")
foreach(folder IN LISTS folders)
  file(GLOB sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
       "${SOURCE_DIR}/${folder}/*.cpp")
  list(APPEND files ${sources})
endforeach()
foreach(source IN LISTS files)
  string(REGEX REPLACE "/.*" "" folder "${source}")
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^#include \"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    string(REGEX REPLACE "/.*" "" included_folder "${included}")
    if(NOT DEFINED rank_${included_folder})
      list(APPEND faults "${source} includes ${included}, which is in no layer")
    elseif(rank_${included_folder} GREATER rank_${folder})
      list(APPEND faults "${source} includes ${included} from a layer above its own")
    endif()
    list(APPEND uses_${source} ${included})
    string(REGEX REPLACE "\\.h$" ".cpp" behind "${included}")
    if(source MATCHES "\\.cpp$" AND NOT behind STREQUAL source AND behind IN_LIST files)
      list(APPEND uses_${source} ${behind})
    endif()
  endforeach()
endforeach()

# Files that use nothing left are taken away, round after round, and so are
# files that nothing left uses: what remains lies on a circle.
set(left ${files})
set(taken_away TRUE)
while(taken_away)
  set(taken_away FALSE)
  set(used_by_left "")
  foreach(node IN LISTS left)
    foreach(used IN LISTS uses_${node})
      if(used IN_LIST left)
        list(APPEND used_by_left ${used})
        set(uses_left_${node} TRUE)
      endif()
    endforeach()
  endforeach()
  set(still_left "")
  foreach(node IN LISTS left)
    if(uses_left_${node} AND node IN_LIST used_by_left)
      list(APPEND still_left ${node})
    else()
      set(taken_away TRUE)
    endif()
    unset(uses_left_${node})
  endforeach()
  set(left ${still_left})
endwhile()
foreach(node IN LISTS left)
  set(on_circle "")
  foreach(used IN LISTS uses_${node})
    if(used IN_LIST left)
      list(APPEND on_circle ${used})
    endif()
  endforeach()
  list(JOIN on_circle ", " on_circle)
  list(APPEND faults "${node} is on an include circle, through ${on_circle}")
endforeach()

if(faults)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "Includes against the layers:\n  ${listed}")
endif()
list(LENGTH files count)
message(STATUS "${count} files of the module include only below or beside them, in no circle")
