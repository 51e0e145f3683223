# The engine a second time for x86-64-v3 (hardware FMA, AVX2), picked at
# load time when the processor has it. std::fma is exact either way, so both
# copies give the same bits; the wide one just does not call libm for it.
#
# The copy is the sources of every layer up to backtest compiled with
# -march=x86-64-v3 and the namespace velmor renamed velmor_v3. Linked into
# one object whose only global symbols are the entries in namespace
# velmor_wide (request.cpp): its inline and template functions (std::vector,
# std::sort, ...) stay its own, so none of its wide code can
# stand in for the baseline's, and the module still loads and runs on a
# processor without FMA. Section groups are dropped for that reason too: a
# group would let the linker keep the baseline's copy of a function for it
# or the other way round.
#
# Sets VELMOR_WIDE_OBJECT (the linked object, empty when the copy is off);
# programs wholly of the wide build link velmor_wide_objects.
set(VELMOR_WIDE_OBJECT "")
if(NOT VELMOR_WIDE)
  return()
endif()
if(NOT CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  message(STATUS "wide engine copy: off (not x86-64)")
  return()
endif()

# The engine is every layer up to the one holding its entry (backtest).
list(FIND VELMOR_LAYERS backtest top)
math(EXPR count "${top} + 1")
list(SUBLIST VELMOR_LAYERS 0 ${count} wide_layers)
set(wide_srcs)
foreach(layer ${wide_layers})
  file(GLOB_RECURSE s CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  list(APPEND wide_srcs ${s})
endforeach()
add_library(velmor_wide_objects OBJECT ${wide_srcs})
velmor_batch(velmor_wide_objects)
target_include_directories(velmor_wide_objects PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_options(velmor_wide_objects PUBLIC -march=x86-64-v3)
target_compile_definitions(velmor_wide_objects PUBLIC velmor=velmor_v3 VELMOR_WIDE_COPY=1)
target_link_libraries(velmor_wide_objects PUBLIC Threads::Threads)

set(wide_object ${CMAKE_CURRENT_BINARY_DIR}/velmor_wide.o)
add_custom_command(
  OUTPUT ${wide_object}
  COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/wide_link.sh ${wide_object} $<TARGET_OBJECTS:velmor_wide_objects>
  DEPENDS $<TARGET_OBJECTS:velmor_wide_objects> ${PROJECT_SOURCE_DIR}/cmake/wide_link.sh
  COMMAND_EXPAND_LISTS
  COMMENT "Linking the wide engine copy")
add_custom_target(velmor_wide DEPENDS ${wide_object})
# The object files are inputs of the link step, not only of the file rule:
# without this a parallel clean build may link before they exist.
add_dependencies(velmor_wide velmor_wide_objects)
set_source_files_properties(${wide_object} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
set(VELMOR_WIDE_OBJECT ${wide_object})

# Every indicator type's values bit for bit, from each build: the same bytes.
add_executable(indicator_digest ${PROJECT_SOURCE_DIR}/tests/wide/indicator_digest.cpp)
target_link_libraries(indicator_digest PRIVATE velmor_core)
add_executable(indicator_digest_wide ${PROJECT_SOURCE_DIR}/tests/wide/indicator_digest.cpp)
target_link_libraries(indicator_digest_wide PRIVATE velmor_wide_objects)
add_test(NAME wide.indicator_digest
         COMMAND sh -c "\"$0\" --can-run-wide; r=$?; [ $r -eq 77 ] && exit 77; [ $r -eq 0 ] || exit 1; \"$0\" > digest_baseline.txt && \"$1\" > digest_wide.txt && cmp digest_baseline.txt digest_wide.txt"
                 $<TARGET_FILE:indicator_digest> $<TARGET_FILE:indicator_digest_wide>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(wide.indicator_digest PROPERTIES SKIP_RETURN_CODE 77)
