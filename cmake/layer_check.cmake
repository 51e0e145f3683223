# cmake -DSRC=<src dir> -DLAYERS="json;core;..." -P layer_check.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when a file of one layer (a folder of src/) includes a header of a
# layer above it: LAYERS lists them lowest first.
set(exceptions
  # A registry file includes the backtest error type: removed when the error
  # type moves to core.
  "registry -> backtest/error.hpp")
list(LENGTH LAYERS count)
set(faults "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET LAYERS ${i} layer)
  file(GLOB_RECURSE files ${SRC}/${layer}/*.cpp ${SRC}/${layer}/*.hpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" top "${header}")
      list(FIND LAYERS "${top}" j)
      if(j GREATER i AND NOT "${layer} -> ${header}" IN_LIST exceptions)
        file(RELATIVE_PATH rel ${SRC} ${f})
        string(APPEND faults "  ${rel} includes ${header} (${top} stands above ${layer})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes against the layer order ${LAYERS}:\n${faults}")
endif()
