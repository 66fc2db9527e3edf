# The shapes of target that most folders of the project build, and the
# include roots that keep the layers of src/ apart.

# Gives TARGET the include root of the src/ folder FOLDER, PUBLIC, so that
# whatever links TARGET sees that folder too: a directory in the build tree
# that holds nothing but a link named FOLDER to src/FOLDER. Includes keep
# their spelling ("batch/text_file.h"), and a folder that is not a link
# dependency is not found at all: a header of a higher layer, included from a
# lower one, fails to compile.
#   trelvik_include_root(TARGET FOLDER)
function(trelvik_include_root target folder)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# A Qt-free static library of every *.cpp in the calling folder of src/, seeing
# its own headers and those of the libraries it links:
#   trelvik_folder_library(NAME [LINK libs...] [INCLUDE dirs...])
function(trelvik_folder_library name)
  cmake_parse_arguments(ARG "" "" "LINK;INCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${sources})
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  trelvik_include_root(${name} ${folder})
  if(ARG_INCLUDE)
    target_include_directories(${name} PUBLIC ${ARG_INCLUDE})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_LINK} PRIVATE trelvik_warnings)
endfunction()

# GoogleTest: every *_test.cpp of the calling folder in one executable NAME,
# linked with the libraries it tests and the test helpers, labelled NAME:
#   trelvik_gtest_folder(NAME LINK libs... [EXCEPT gtest-filter])
# EXCEPT names tests (a GoogleTest filter such as "Differential.*") that the
# caller adds to ctest its own way; they are left out of the discovered ones.
# Sets TRELVIK_TEST_TARGET in the caller to the executable's name.
function(trelvik_gtest_folder name)
  cmake_parse_arguments(ARG "" "EXCEPT" "LINK" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  add_executable(${name}_tests ${tests})
  target_link_libraries(${name}_tests PRIVATE trelvik_test_support ${ARG_LINK} GTest::gtest_main
                        GTest::gmock trelvik_warnings)
  set(filter)
  if(ARG_EXCEPT)
    set(filter TEST_FILTER "-${ARG_EXCEPT}")
  endif()
  gtest_discover_tests(${name}_tests DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES LABELS ${name})
  set(TRELVIK_TEST_TARGET ${name}_tests PARENT_SCOPE)
endfunction()
