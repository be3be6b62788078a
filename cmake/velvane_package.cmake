# SPDX-License-Identifier: MIT
# cpack -G DEB: Debian packages of what `cmake --install` puts in place,
# under /usr, with their dependencies found by dpkg-shlibdeps: velvane (the
# library, its header and build files, the velvane program and its man page)
# and, as GStreamer's plug-ins are packaged, gstreamer1.0-velvane (the
# plug-in module, which needs the library of the same version).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "TAMRO")
set(CPACK_PACKAGE_CONTACT "Velvane developers <velvane@example.invalid>")
# Each package's description starts with its summary line (with components,
# cpack would otherwise put one summary above every package's text).
string(CONCAT CPACK_DEBIAN_VELVANE_DESCRIPTION
  "YUV 4:2:0 to 4:2:2 conversion: library and command-line tool\n"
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

# One package per install component.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL velvane)
set(CPACK_DEBIAN_VELVANE_PACKAGE_NAME velvane)
if(VELVANE_BUILD_GST)
  list(APPEND CPACK_COMPONENTS_ALL gst)
  set(CPACK_DEBIAN_GST_PACKAGE_NAME gstreamer1.0-velvane)
  set(CPACK_DEBIAN_GST_PACKAGE_DEPENDS "velvane (= ${PROJECT_VERSION})")
  string(CONCAT CPACK_DEBIAN_GST_DESCRIPTION
    "GStreamer element for YUV 4:2:0 to 4:2:2 conversion\n"
    "The velvane element turns planar YUV 4:2:0 frames (I420, YV12) into\n"
    "4:2:2 (YUY2, UYVY or Y42B) through libvelvane: progressive,\n"
    "interlaced, or chosen per sample or block, by default from the caps'\n"
    "interlace-mode and, in mixed streams, from each buffer's flags.")
  # The module links libvelvane.so.1 of the other package, found here for
  # dpkg-shlibdeps; the dependency on it is the one declared above.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/api)
endif()
include(CPack)
