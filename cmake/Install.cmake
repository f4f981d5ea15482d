# Installed layout (cmake --install, and the Debian package of debian/, built by scripts/package.sh):
#   bin/velkoris                                   the game (games/velkoris in the Debian package)
#   share/velkoris/                                its data (courses); the game finds it from bin/../share
#                                                  (or games/../share)
#   share/applications/io.velkoris.Velkoris.desktop
#   share/metainfo/io.velkoris.Velkoris.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/velkoris.png  drawn by velkoris-icon at build time
include(GNUInstallDirs)

set(VELKORIS_APP_ID io.velkoris.Velkoris)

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
