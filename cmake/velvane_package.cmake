# cpack -G DEB: one Debian package of what `cmake --install` puts in place
# (the library, its header and build files, the velvane program and its man
# page), under /usr, with its dependencies found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAMRO")
set(CPACK_PACKAGE_CONTACT "Velvane developers <velvane@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "YUV 4:2:0 to 4:2:2 conversion: library and command-line tool")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Turns planar YUV 4:2:0 frames into 4:2:2 (packed YUY2, packed UYVY or\n"
  "planar), copying luma and upsampling chroma vertically: progressive,\n"
  "interlaced, or chosen per sample by a comb detector. The velvane program\n"
  "converts YUV4MPEG2 streams; libvelvane offers the same conversion through\n"
  "a C interface.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file, and the ldconfig trigger, for libvelvane.so.1.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
include(CPack)
