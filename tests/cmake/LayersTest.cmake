# The include check of the layers (cmake/OrrindelLayers.cmake) over a small tree written here: only the
# include that runs back up is refused, by file and include; an include of the same layer, of a lower
# one, of no layer, a commented-out include and the files of a folder that is no layer all pass.
#   cmake -DORRINDEL_LAYERS_SCRIPT=<OrrindelLayers.cmake> -DWORK_DIR=<scratch folder> -P LayersTest.cmake

set(tree "${WORK_DIR}/layers")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/platform/Text.h" "#pragma once\n#include \"platform/Bytes.h\"\n#include <QString>\n")
file(WRITE "${tree}/editor/widgets/Form.cpp" [[
#include "editor/widgets/Form.h"

#include "panels/widgets/View.h"
#include "forms/resources.h"
// #include "mainwindow/widgets/Commented.h"
#include "mainwindow/widgets/window/Main.h"
]])
file(WRITE "${tree}/forms/Resource.cpp" "#include \"mainwindow/widgets/window/Main.h\"\n")

function(run_check expected_result)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DORRINDEL_LAYERS_ROOT=${tree} -P "${ORRINDEL_LAYERS_SCRIPT}"
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(output "${out}${err}" PARENT_SCOPE)
  if(expected_result EQUAL 0 AND NOT result EQUAL 0)
    message(FATAL_ERROR "a tree that keeps the layers was refused:\n${out}${err}")
  elseif(NOT expected_result EQUAL 0 AND result EQUAL 0)
    message(FATAL_ERROR "a tree with an include that runs back up passed:\n${out}${err}")
  endif()
endfunction()

run_check(1)
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
set(refusal [[editor/widgets/Form.cpp includes "mainwindow/widgets/window/Main.h" (editor lies below mainwindow)]])
string(FIND "${output}" "${refusal}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the refusal does not name the file and the include: ${output}")
endif()
foreach(allowed IN ITEMS "platform/Bytes.h" "panels/widgets/View.h" "forms/resources.h" "Commented.h"
                         "forms/Resource.cpp")
  string(FIND "${output}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${allowed} was refused: ${output}")
  endif()
endforeach()

# Without the back-running include the same tree passes.
file(WRITE "${tree}/editor/widgets/Form.cpp" "#include \"panels/widgets/View.h\"\n")
run_check(0)
