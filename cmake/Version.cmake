# The program's version is written once, in project(... VERSION ...) of the
# top CMakeLists.txt. configure_file puts it into everything else that
# names it:
#   - trelvik_version.h (target trelvik_version) for the programs' own texts;
#   - include/trelvik/plugin.h, the plug-in authors' header, made from
#     plugin.h.in into TRELVIK_PUBLIC_INCLUDE_DIR, which the build uses and
#     which is installed;
#   - the manual pages, the AppStream metainfo and the Debian changelog
#     (TRELVIK_DATA_OUT, used by cmake/Install.cmake and tests/install).

set(TRELVIK_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
configure_file(${PROJECT_SOURCE_DIR}/cmake/trelvik_version.h.in
               ${TRELVIK_GENERATED_DIR}/trelvik_version.h @ONLY)
add_library(trelvik_version INTERFACE)
target_include_directories(trelvik_version INTERFACE ${TRELVIK_GENERATED_DIR})

set(TRELVIK_PUBLIC_INCLUDE_DIR ${PROJECT_BINARY_DIR}/include)
configure_file(${PROJECT_SOURCE_DIR}/include/trelvik/plugin.h.in
               ${TRELVIK_PUBLIC_INCLUDE_DIR}/trelvik/plugin.h @ONLY)

set(TRELVIK_DATA_OUT ${PROJECT_BINARY_DIR}/data)
foreach(file man/trelvik.1 man/trelvik-cli.1 de.trelvik.Trelvik.metainfo.xml debian/changelog)
  configure_file(${PROJECT_SOURCE_DIR}/data/${file}.in ${TRELVIK_DATA_OUT}/${file} @ONLY)
endforeach()
