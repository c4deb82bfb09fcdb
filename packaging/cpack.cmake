# Installing and packaging the editor: the desktop entry, the icon (drawn at build time), and
# a Debian package of everything `cmake --install` puts in place (kdsp-edit, kdsp, the udev
# rule, the desktop entry and the icon).
set(KDSP_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

# Who answers for the package: distributors set their own address.
set(KDSP_PACKAGE_CONTACT "KDSP Editor developers <maintainers@kdsp-editor.org>"
    CACHE STRING "Maintainer of the Debian package (name <address>)")
set(KDSP_DEBIAN_REVISION 1)
set(KDSP_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kdsp-editor)
set(KDSP_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${KDSP_PACKAGING_OUT})

if(KDSP_BUILD_GUI)
  # The icon is drawn by a small Qt program, so no binary picture is kept in the sources; the
  # same drawing is written as SVG for the scalable theme folder.
  find_package(Qt6 REQUIRED COMPONENTS Svg)
  add_executable(kdsp_draw_icon ${KDSP_PACKAGING_DIR}/draw_icon.cpp)
  target_link_libraries(kdsp_draw_icon PRIVATE Qt6::Gui Qt6::Svg)
  set(KDSP_ICONS)
  foreach(size 16 22 24 32 48 64 128 256)
    set(icon ${KDSP_PACKAGING_OUT}/icons/${size}x${size}/kdsp-edit.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KDSP_PACKAGING_OUT}/icons/${size}x${size}
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kdsp_draw_icon> ${icon} ${size}
      DEPENDS kdsp_draw_icon
      COMMENT "Drawing the ${size} px application icon")
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND KDSP_ICONS ${icon})
  endforeach()
  set(KDSP_ICON_SVG ${KDSP_PACKAGING_OUT}/icons/scalable/kdsp-edit.svg)
  add_custom_command(OUTPUT ${KDSP_ICON_SVG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KDSP_PACKAGING_OUT}/icons/scalable
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kdsp_draw_icon> ${KDSP_ICON_SVG}
    DEPENDS kdsp_draw_icon
    COMMENT "Drawing the scalable application icon")
  add_custom_target(kdsp_icon ALL DEPENDS ${KDSP_ICONS} ${KDSP_ICON_SVG})
  install(FILES ${KDSP_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

  install(FILES ${KDSP_PACKAGING_DIR}/kdsp-edit.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KDSP_PACKAGING_DIR}/mime/kdsp-editor.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
endif()

# Shell completion: bash-completion loads completions/<command> on first use; Debian's zsh
# looks in vendor-completions.
install(FILES ${KDSP_PACKAGING_DIR}/completion/kdsp.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME kdsp)
install(FILES ${KDSP_PACKAGING_DIR}/completion/_kdsp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

# Manual pages, made from the programs' own --help and --version output (help2man), with the
# sections help cannot give (exit status, environment, files) from packaging/man/*.h2m.
find_program(KDSP_HELP2MAN help2man)
find_program(KDSP_GZIP gzip REQUIRED)
if(NOT KDSP_HELP2MAN)
  message(FATAL_ERROR "help2man not found: the manual pages are made with it (run tools/install-deps.sh)")
endif()
set(KDSP_MAN_PAGES)
foreach(program kdsp kdsp-edit)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(page ${KDSP_PACKAGING_OUT}/man/${program}.1)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KDSP_PACKAGING_OUT}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${KDSP_HELP2MAN} --no-info --no-discard-stderr --section=1
            --include=${KDSP_PACKAGING_DIR}/man/${program}.h2m --output=${page} $<TARGET_FILE:${program}>
    COMMAND ${KDSP_GZIP} -9nf ${page}
    DEPENDS ${program} ${KDSP_PACKAGING_DIR}/man/${program}.h2m
    COMMENT "Writing the manual page ${program}(1)")
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND KDSP_MAN_PAGES ${page}.gz)
endforeach()
add_custom_target(kdsp_man ALL DEPENDS ${KDSP_MAN_PAGES})

# Debian's copyright and changelog files, with the maintainer and version of this build.
configure_file(${KDSP_PACKAGING_DIR}/debian/copyright ${KDSP_PACKAGING_OUT}/copyright @ONLY)
configure_file(${KDSP_PACKAGING_DIR}/debian/changelog.in ${KDSP_PACKAGING_OUT}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${KDSP_PACKAGING_OUT}/changelog.Debian.gz
  COMMAND ${KDSP_GZIP} -9nkf ${KDSP_PACKAGING_OUT}/changelog.Debian
  DEPENDS ${KDSP_PACKAGING_OUT}/changelog.Debian)
add_custom_target(kdsp_changelog ALL DEPENDS ${KDSP_PACKAGING_OUT}/changelog.Debian.gz)
install(FILES ${KDSP_PACKAGING_OUT}/copyright ${KDSP_PACKAGING_OUT}/changelog.Debian.gz
        DESTINATION ${KDSP_DOC_DIR})

set(CPACK_PACKAGE_NAME "kdsp-editor")
set(CPACK_PACKAGE_VENDOR "KDSP Editor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Editor for the KDSP karaoke and home-theatre audio processor (USB HID)")
set(CPACK_PACKAGE_DESCRIPTION
    "KDSP Editor edits the settings of a USB-attached karaoke and home-theatre audio
processor live, moves presets between the device's slots and preset files, and
keeps preset groups. The package holds the editor (kdsp-edit), the command-line
tool (kdsp) and the udev rule that lets the seat's user open the device.")
set(CPACK_PACKAGE_CONTACT "${KDSP_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The Debian revision of this upstream version: the package is built from the upstream tree,
# so its changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${KDSP_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link (Qt, hidapi, udev, the C++ runtime) found by dpkg-shlibdeps;
# the Qt platform plugins and a font with the skin's metrics are needed at run time only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
include(CPack)
