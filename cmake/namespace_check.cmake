# cmake -DTESTS=<tests dir> -P namespace_check.cmake
cmake_minimum_required(VERSION 3.25)
# The test programs compile their files in batches, so one file's helpers
# meet every other file's: each <name>_test.cpp keeps its helpers in a
# namespace <name>_test, never in an anonymous one (the anonymous namespaces
# of a batch are one namespace).
set(faults "")
file(GLOB_RECURSE files ${TESTS}/*_test.cpp)
foreach(f ${files})
  get_filename_component(stem ${f} NAME_WE)
  file(RELATIVE_PATH rel ${TESTS} ${f})
  file(STRINGS ${f} anonymous REGEX "^[ \t]*namespace[ \t]*{")
  if(anonymous)
    string(APPEND faults "  ${rel}: an anonymous namespace\n")
  endif()
  file(STRINGS ${f} own REGEX "^namespace ([A-Za-z0-9_]+::)*${stem} {")
  if(NOT own)
    string(APPEND faults "  ${rel}: no namespace ${stem}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "test helpers outside a namespace named for their file:\n${faults}")
endif()
