# Installation and the Debian package.
#
#   cmake --install build --prefix /usr/local     installs the program for this machine
#   (cd build && cpack -G DEB)                     builds inscribed-angle-worksheet_<version>-1_<arch>.deb
include(GNUInstallDirs)

# Reverse-DNS id of the AppStream component; the metadata file in data/ carries it in its name.
set(WORKSHEET_APP_ID "io.github.torvane.inscribed_angle_worksheet")
set(worksheet_data_dir ${PROJECT_SOURCE_DIR}/data)
set(worksheet_metainfo ${worksheet_data_dir}/${WORKSHEET_APP_ID}.metainfo.xml)

# Software centres show the newest (first) release of the metadata as the program's version, so a
# new project version must come with its release entry.
file(READ ${worksheet_metainfo} worksheet_metainfo_text)
string(REGEX MATCH "<release version=\"([^\"]*)\"" worksheet_release_match "${worksheet_metainfo_text}")
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "The newest release in ${worksheet_metainfo} is '${CMAKE_MATCH_1}', "
    "the project version is '${PROJECT_VERSION}': add a <release> entry for this version.")
endif()
# A rebuild re-checks when the release list is edited.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${worksheet_metainfo})

install(TARGETS inscribed-angle-worksheet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The desktop entry is named after the executable: desktops tie an open window to its menu entry
# and icon through that name (the window class on X11, the app id on Wayland).
install(FILES ${worksheet_data_dir}/inscribed-angle-worksheet.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${worksheet_data_dir}/inscribed-angle-worksheet.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${worksheet_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(WORKSHEET_PACKAGE_MAINTAINER
  "Inscribed Angle Worksheet maintainers <maintainers@inscribed-angle-worksheet.invalid>"
  CACHE STRING "Maintainer field of the Debian package: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME inscribed-angle-worksheet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "t.Orvane")
set(CPACK_PACKAGE_CONTACT "${WORKSHEET_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "geometry worksheet: a proof with the inscribed angle theorem")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "円周角の定理を使った証明 - a desktop worksheet for one pupil.\n"
  "Three step buttons lead through the figure of a proof that uses the inscribed\n"
  "angle theorem: a point P, two lines through P that cut a fixed circle, and the\n"
  "auxiliary lines. The figure follows when P, A or C is dragged. A memo pen, up\n"
  "to five straight lines and printing of the window under the pupil's name\n"
  "complete it. The worksheet's texts are Japanese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${WORKSHEET_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Named by hand, not only found by dpkg-shlibdeps: fonts and plugins are loaded at run time and
# appear in no ELF dependency of the program.
#   qt6-qpa-plugins        the window-system plugins beyond xcb, which libqt6gui6 only recommends
#   fonts-ipafont-*        the faces that stand in for "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝"
#   libcups2               the client library through which the print jobs reach the server
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6core6 (>= 6.2), libqt6gui6 (>= 6.2), libqt6widgets6 (>= 6.2), qt6-qpa-plugins, fonts-ipafont-gothic, fonts-ipafont-mincho, libcups2")
# Adds the exact library versions of the build machine (libc6, libstdc++6, Qt) where
# dpkg-shlibdeps is installed; without it the list above stands alone.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Recommended: native Wayland windows instead of XWayland, and Japanese buttons in the
# worksheet's boxes ("キャンセル"). Suggested: a local print server for a printer on this machine.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")

# `make package_source`: the sources without the build folders that sit in the tree.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build[^/]*/" "/_CPack_Packages/" "\\.swp$" "~$")

include(CPack)
