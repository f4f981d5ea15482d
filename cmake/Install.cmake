# Installed layout (cmake --install, and the Debian package built from it):
#   bin/velkoris                                   the game
#   share/velkoris/                                its data (courses); the game finds it from bin/../share
#   share/applications/io.velkoris.Velkoris.desktop
#   share/metainfo/io.velkoris.Velkoris.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/velkoris.png  drawn by velkoris-icon at build time
include(GNUInstallDirs)

set(VELKORIS_APP_ID io.velkoris.Velkoris)
set(VELKORIS_RELEASE_DATE 2026-12-25) # of the version in project(); change both together

install(TARGETS velkoris RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# OPTIONAL: looked for when installing, so data that arrives later needs no new configure run.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/velkoris OPTIONAL
        PATTERN "README.md" EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${VELKORIS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/${VELKORIS_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${VELKORIS_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${VELKORIS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon at the icon theme's usual sizes, drawn by the same code as the window's icon.
set(icon_sizes 16 24 32 48 64 128 256 512)
set(icon_dir ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files "")
foreach(size IN LISTS icon_sizes)
    list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/velkoris.png)
endforeach()
add_executable(velkoris_icon app/IconMain.cpp)
set_target_properties(velkoris_icon PROPERTIES OUTPUT_NAME velkoris-icon)
target_link_libraries(velkoris_icon PRIVATE game_content engine_gl)
velkoris_warnings(velkoris_icon)
add_custom_command(OUTPUT ${icon_files}
                   COMMAND velkoris_icon ${icon_dir} ${icon_sizes}
                   DEPENDS velkoris_icon
                   COMMENT "Drawing the icon at ${icon_sizes} pixels")
add_custom_target(velkoris_icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${icon_dir} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The Debian package: velkoris_<version>_<arch>.deb. Depends: the shared libraries' packages, found by
# dpkg-shlibdeps, and the font packages the game reads its fonts and icons from at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velkoris)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The VELKORIS developers")
set(CPACK_PACKAGE_CONTACT "The VELKORIS developers <velkoris@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "casual racing game: draw your road, then race along it")
set(CPACK_PACKAGE_DESCRIPTION
    "No car has a road of its own: you draw the road in front of your car with a finger or the mouse,\n\
and your car drives along it against two or three rivals. Twelve courses, items, obstacles and traffic.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(VELKORIS_FONT_PACKAGES
    fonts-dejavu-core fonts-league-spartan fonts-bebas-neue fonts-quicksand fonts-leckerli-one
    fonts-open-sans fonts-font-awesome fonts-material-design-icons-iconfont fonts-materialdesignicons-webfont)
list(JOIN VELKORIS_FONT_PACKAGES ", " font_depends)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${font_depends}")
# Mesa's drivers give the GL context on most desktops; a vendor driver does as well.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
