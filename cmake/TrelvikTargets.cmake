# The two shapes of target that most folders of the project build.

# A Qt-free static library of every *.cpp in the calling folder:
#   trelvik_folder_library(NAME [LINK libs...] [INCLUDE dirs...])
function(trelvik_folder_library name)
  cmake_parse_arguments(ARG "" "" "LINK;INCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${ARG_INCLUDE})
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE trelvik_warnings)
endfunction()

# GoogleTest: every *_test.cpp of the calling folder in one executable NAME,
# linked with every Qt-free library and the test twins, labelled NAME:
#   trelvik_gtest_folder(NAME [LINK extra libs...])
# Sets TRELVIK_TEST_TARGET in the caller to the executable's name.
function(trelvik_gtest_folder name)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE trelvik_test_support trelvik_reference trelvik_batch
                        trelvik_app trelvik_plugins ${ARG_LINK} GTest::gtest_main GTest::gmock
                        trelvik_warnings)
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${name})
  set(TRELVIK_TEST_TARGET ${name}_tests PARENT_SCOPE)
endfunction()
