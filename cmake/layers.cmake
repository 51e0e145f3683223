# velmor_batch(TARGET): compile the target's sources in batches of a few
# files each. Most of a file's compile time goes to the headers it shares
# with its neighbours; VELMOR_UNITY=OFF compiles every file alone, the
# quickest rebuild after editing one.
function(velmor_batch tgt)
  set_target_properties(${tgt} PROPERTIES UNITY_BUILD ${VELMOR_UNITY} UNITY_BUILD_BATCH_SIZE 12)
endfunction()

# velmor_layer(NAME): an object library of src/NAME/*.cpp, standing on
# every layer made before it. The core folder's target is velmor_layer_core,
# since velmor_core is the static library of everything.
function(velmor_target_name out layer)
  if(layer STREQUAL "core")
    set(${out} velmor_layer_core PARENT_SCOPE)
  else()
    set(${out} velmor_${layer} PARENT_SCOPE)
  endif()
endfunction()

function(velmor_layer layer)
  velmor_target_name(tgt ${layer})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${layer}/*.cpp)
  add_library(${tgt} OBJECT ${srcs} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  velmor_batch(${tgt})
  target_include_directories(${tgt} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${tgt} PUBLIC Threads::Threads)
  get_property(below GLOBAL PROPERTY velmor_layers_made)
  set_property(GLOBAL PROPERTY velmor_deps_${layer} ${layer} ${below})
  set_property(GLOBAL APPEND PROPERTY velmor_layers_made ${layer})
endfunction()

# velmor_layer_objects(OUT LAYERS...): the object files of those layers.
function(velmor_layer_objects out)
  set(objs)
  foreach(d ${ARGN})
    velmor_target_name(t ${d})
    list(APPEND objs $<TARGET_OBJECTS:${t}>)
  endforeach()
  set(${out} ${objs} PARENT_SCOPE)
endfunction()

# velmor_layer_tests(NAME): one GoogleTest program of tests/NAME/*_test.cpp,
# linked with the layer and every layer below it.
function(velmor_layer_tests layer)
  file(GLOB_RECURSE tsrcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${layer}/*_test.cpp)
  if(NOT tsrcs)
    return()
  endif()
  get_property(deps GLOBAL PROPERTY velmor_deps_${layer})
  velmor_layer_objects(objs ${deps})
  # The backtest layer calls into the wide engine copy when there is one.
  if(VELMOR_WIDE_OBJECT AND "backtest" IN_LIST deps)
    list(APPEND objs ${VELMOR_WIDE_OBJECT})
  endif()
  add_executable(${layer}_tests ${tsrcs} ${objs})
  velmor_batch(${layer}_tests)
  if(VELMOR_WIDE_OBJECT AND "backtest" IN_LIST deps)
    add_dependencies(${layer}_tests velmor_wide)  # one rule makes the object
  endif()
  target_include_directories(${layer}_tests PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${layer}_tests PRIVATE VELMOR_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")
  target_link_libraries(${layer}_tests PRIVATE GTest::gtest GTest::gtest_main)
  target_link_libraries(${layer}_tests PRIVATE Threads::Threads)
  velmor_test_pch(${layer}_tests)
  if(VELMOR_SANITIZE)
    # Randomized tests draw fewer cases here; Release keeps them all.
    target_compile_definitions(${layer}_tests PRIVATE VELMOR_SANITIZED=1)
    # Under the sanitizers a process costs more to start than most tests take
    # to run: the program runs once, every test in it.
    add_test(NAME ${layer}_tests COMMAND ${layer}_tests)
  else()
    gtest_discover_tests(${layer}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# The test framework header costs more to parse than most test files: one
# tiny program precompiles it with the standard headers the tests share, and
# every test program reuses that header (their flags are the same).
set(VELMOR_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <bit> <cmath> <cstdint> <expected> <functional>
    <limits> <memory> <optional> <span> <string> <string_view> <vector>)
function(velmor_test_pch tgt)
  if(NOT VELMOR_TEST_PCH)
    return()
  endif()
  if(NOT TARGET velmor_test_pch)
    add_executable(velmor_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
    target_compile_definitions(velmor_test_pch PRIVATE VELMOR_TESTS_DIR="${PROJECT_SOURCE_DIR}/tests")
    if(VELMOR_SANITIZE)
      target_compile_definitions(velmor_test_pch PRIVATE VELMOR_SANITIZED=1)
    endif()
    target_link_libraries(velmor_test_pch PRIVATE GTest::gtest GTest::gtest_main Threads::Threads)
    target_precompile_headers(velmor_test_pch PRIVATE ${VELMOR_TEST_PCH_HEADERS})
  endif()
  target_precompile_headers(${tgt} REUSE_FROM velmor_test_pch)
endfunction()
