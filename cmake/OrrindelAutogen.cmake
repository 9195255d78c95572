# orrindel_lean_autogen(<directory>): called once after every target is defined. Two costs of the Qt
# code generators that the build spends for nothing:
#
# - A target with AUTOMOC or AUTOUIC gets a generator step and a compiled file of moc output of its
#   own, also when none of its sources has a class for moc (all test programs but one, the tools):
#   those targets build without them. A target whose source gains a Q_OBJECT needs a new configure run
#   (a fresh build has one); until then its link fails on the class's missing meta-object.
# - moc reads every header a header includes, also the standard library through the toolkit's headers,
#   searching the compiler's own include folders; that took three quarters of each of the user-interface
#   library's hundred moc runs. Its output needs only the project's and the toolkit's headers (their
#   Q_MOC_INCLUDE lines and macros): moc runs through a wrapper that leaves the compiler's folders out.
#   Without them its output is the same, byte for byte.
set(ORRINDEL_MOC_MACROS "Q_OBJECT|Q_GADGET|Q_GADGET_EXPORT|Q_NAMESPACE|Q_NAMESPACE_EXPORT")

function(orrindel_moc_wrapper out_var)
  get_target_property(moc Qt6::moc LOCATION)
  set(patterns "")
  foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    string(APPEND patterns "    \"-I${dir}\") ;;\n")
  endforeach()
  set(wrapper ${PROJECT_BINARY_DIR}/orrindel_moc)
  file(CONFIGURE OUTPUT ${wrapper} CONTENT [=[#!/bin/sh
# moc without the compiler's own include folders (written by cmake/OrrindelAutogen.cmake).
for arg do
  shift
  case "$arg" in
@patterns@    *) set -- "$@" "$arg" ;;
  esac
done
exec "@moc@" "$@"
]=] @ONLY)
  file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
  set(${out_var} ${wrapper} PARENT_SCOPE)
endfunction()

# Whether a source of the target, or the header of the same name beside a source (which AUTOMOC also
# reads), declares a class for moc.
function(orrindel_target_needs_moc target out_var)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<" OR source MATCHES "\\.(qrc|rc|def)$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    list(APPEND files ${path})
    if(path MATCHES "\\.(cpp|cc|cxx)$")
      cmake_path(REPLACE_EXTENSION path LAST_ONLY .h OUTPUT_VARIABLE header)
      list(APPEND files ${header})
    endif()
  endforeach()
  foreach(file IN LISTS files)
    if(EXISTS ${file} AND NOT IS_DIRECTORY ${file})
      file(STRINGS ${file} hits REGEX "(^|[^A-Za-z0-9_])(${ORRINDEL_MOC_MACROS})([^A-Za-z0-9_]|$)" LIMIT_COUNT 1)
      if(hits)
        set(${out_var} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
  set(${out_var} FALSE PARENT_SCOPE)
endfunction()

function(orrindel_lean_autogen directory)
  if(NOT DEFINED ORRINDEL_MOC_WRAPPER)
    orrindel_moc_wrapper(wrapper)
    set(ORRINDEL_MOC_WRAPPER ${wrapper})
  endif()
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT automoc)
      continue()
    endif()
    orrindel_target_needs_moc(${target} needs_moc)
    if(needs_moc)
      set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${ORRINDEL_MOC_WRAPPER})
    else()
      # The project has no forms of the designer (.ui files); AUTOUIC alone would keep the step.
      set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    orrindel_lean_autogen(${subdirectory})
  endforeach()
endfunction()
