# The Debian package: `cpack -G DEB` in the build tree (or the `package`
# target) makes trelvik_<version>_<arch>.deb from the install rules, with
# its dependencies worked out from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME trelvik)
set(CPACK_PACKAGE_VENDOR Trelvik-Team)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Trelvik-Team <team@trelvik.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "clean up and reformat HTML files in batches")
# The long description, one line a line of the control file (CPack indents
# them and turns the empty line into the paragraph mark).
string(JOIN "\n" CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Trelvik rewrites HTML files in place and keeps a backup beside each file."
  "It replaces German umlauts by entities, removes line breaks, blanks, tabs"
  "and comments, and indents the text tag by tag. Its interface is German."
  ""
  "The package holds the desktop program trelvik and the command-line"
  "program trelvik-cli, and for plug-in authors the C header with a sample.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
