# One warning set for every target of the project.
add_library(trelvik_warnings INTERFACE)
target_compile_options(trelvik_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra>
  $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
