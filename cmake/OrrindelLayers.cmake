# The layers of src/ run one way: a folder may include its own layer and those below it, never one
# above. From the bottom up: platform, modules, render, panels, tools, editor, mainwindow, launcher.
# Other folders (src/forms, the resources) are no layer and are not checked.
#
# Included by src/CMakeLists.txt, whose configuration then fails on an include that runs back up; run
# as a script (cmake -DORRINDEL_LAYERS_ROOT=<tree> -P OrrindelLayers.cmake) it checks any tree laid out
# as src/ is.

set(ORRINDEL_LAYERS platform modules render panels tools editor mainwindow launcher)

# Fails naming every file under `root` (a .h or .cpp) that includes "<layer>/..." of a layer above its
# own, with the include.
function(orrindel_check_include_layers root)
  string(JOIN " -> " order ${ORRINDEL_LAYERS})
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*.h" "${root}/*.cpp")
  list(SORT files)
  set(problems "")
  foreach(file IN LISTS files)
    string(REGEX MATCH "^[^/]+" layer "${file}")
    list(FIND ORRINDEL_LAYERS "${layer}" rank)
    if(rank EQUAL -1)
      continue()
    endif()
    # Only the include lines are read; a layer's name is the first part of the included path.
    file(STRINGS "${root}/${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "[\"<]([a-z]+/[^\">]*)" path "${line}")
      set(path "${CMAKE_MATCH_1}")
      string(REGEX MATCH "^[^/]+" included "${path}")
      list(FIND ORRINDEL_LAYERS "${included}" included_rank)
      if(included_rank GREATER rank)
        string(APPEND problems "\n  ${file} includes \"${path}\" (${layer} lies below ${included})")
      endif()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Includes run back up the layers (${order}):${problems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT ORRINDEL_LAYERS_ROOT)
    message(FATAL_ERROR "usage: cmake -DORRINDEL_LAYERS_ROOT=<tree> -P OrrindelLayers.cmake")
  endif()
  orrindel_check_include_layers("${ORRINDEL_LAYERS_ROOT}")
endif()
