# One static library per source folder, gathered by glob so that adding a file needs no edit here.
# Files already built into a library of their own are named after EXCLUDE.
function(ht_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
  if(arg_EXCLUDE)
    list(REMOVE_ITEM sources ${arg_EXCLUDE})
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
  endif()
endfunction()

# One test binary per test folder; every *_test.cpp in it is part of that binary.
function(ht_test_folder name dir)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ht_test_support ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  if(name IN_LIST HT_GL_TEST_BINARIES)
    # Mesa's software GL keeps worker threads alive to the very end, and LeakSanitizer's exit-time
    # scan of them sometimes crashes; address and undefined-behaviour checks stay on.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120
                         ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# Folders whose code calls each other link as one group: each library links every other one.
function(ht_link_group)
  foreach(a ${ARGN})
    foreach(b ${ARGN})
      if(NOT a STREQUAL b AND TARGET ht_${a} AND TARGET ht_${b})
        target_link_libraries(ht_${a} PUBLIC ht_${b})
      endif()
    endforeach()
  endforeach()
endfunction()
