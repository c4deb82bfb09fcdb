# Installing and packaging the editor: the desktop entry, the icon (drawn at build time), and
# a Debian package of everything `cmake --install` puts in place (kdsp-edit, kdsp, the udev
# rule, the desktop entry and the icon).
set(KDSP_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

if(KDSP_BUILD_GUI)
  # The icon is drawn by a small Qt program, so no binary picture is kept in the sources.
  add_executable(kdsp_draw_icon ${KDSP_PACKAGING_DIR}/draw_icon.cpp)
  target_link_libraries(kdsp_draw_icon PRIVATE Qt6::Gui)
  set(KDSP_ICON ${CMAKE_BINARY_DIR}/packaging/kdsp-edit.png)
  add_custom_command(OUTPUT ${KDSP_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:kdsp_draw_icon> ${KDSP_ICON} 256
    DEPENDS kdsp_draw_icon
    COMMENT "Drawing the application icon")
  add_custom_target(kdsp_icon ALL DEPENDS ${KDSP_ICON})

  install(FILES ${KDSP_PACKAGING_DIR}/kdsp-edit.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${KDSP_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
endif()

set(CPACK_PACKAGE_NAME "kdsp-editor")
set(CPACK_PACKAGE_VENDOR "KDSP Editor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Editor for the KDSP karaoke and home-theatre audio processor (USB HID)")
set(CPACK_PACKAGE_DESCRIPTION
    "KDSP Editor edits the settings of a USB-attached karaoke and home-theatre audio processor live, moves presets between the device's slots and preset files, and keeps preset groups. The package holds the editor (kdsp-edit), the command-line tool (kdsp) and the udev rule that lets the seat's user open the device.")
set(CPACK_PACKAGE_CONTACT "KDSP Editor developers <kdsp-editor@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "sound")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The libraries the programs link (Qt, hidapi, udev, the C++ runtime) found by dpkg-shlibdeps;
# the Qt platform plugins and a font with the skin's metrics are needed at run time only.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
include(CPack)
