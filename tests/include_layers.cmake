# Reads the module's #include lines and fails when a file includes one from a
# layer above its own, or when pieces of code use each other in a circle. A
# header and its source file are one piece: whatever either includes, the
# piece uses, so two pieces that include each other's headers, in any of
# their files, make a circle.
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
# A header and the source file of the same name are one piece of code: it
# uses what either of them includes.
set(pieces "")
foreach(source IN LISTS files)
  string(REGEX REPLACE "\\.(h|cpp)$" "" piece "${source}")
  list(APPEND pieces ${piece})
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
    string(REGEX REPLACE "\\.(h|cpp)$" "" used "${included}")
    if(NOT used STREQUAL piece)
      list(APPEND uses_${piece} ${used})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES pieces)
set(files ${pieces})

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
message(STATUS "${count} pieces of the module include only below or beside them, in no circle")
