# The browser build's game: velkoris.js + velkoris.wasm + velkoris.data (fonts, courses) next to the
# page from web/, all in VELKORIS_WEB_OUT.
set(VELKORIS_WEB_OUT "${CMAKE_BINARY_DIR}/../web" CACHE PATH "Where the page and the game go")

add_executable(velkoris app/WebMain.cpp)
target_link_libraries(velkoris PRIVATE velkoris_app engine_web)
velkoris_warnings(velkoris)
set_target_properties(velkoris PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VELKORIS_WEB_OUT} SUFFIX ".js")

# The files the game opens, at the same paths as on the desktop: the fonts the code names and the
# source tree's assets folder.
set(font_sources ${PROJECT_SOURCE_DIR}/game/ui/Resources.cpp ${PROJECT_SOURCE_DIR}/engine/gl/FontLibrary.h)
set(preload "")
# The icon fonts hold thousands of pictograms of which the game draws a few dozen: the page carries only
# the code points that the game's sources name (hex literals in the private use area, where these fonts
# keep their pictograms), at the same path, so nothing else changes.
set(icon_font_dirs font-awesome material-design-icons-iconfont materialdesignicons-webfont)
# The text faces keep the Latin letters with their accents (Latin-1, Extended-A and B), general
# punctuation, currency and letter-like signs and arrows: every text the game shows is built in, and a
# character outside these draws as '?' as in a face that lacks it. Every layout feature stays, so the
# kerning the text layout reads from GPOS is the same; hinting goes, as the game renders unhinted.
set(text_unicodes "U+0020-007E,U+00A0-024F,U+02C6-02DD,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+FFFD")
find_program(VELKORIS_PYFTSUBSET pyftsubset)
file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h)
set(icon_points "")
foreach(src IN LISTS game_sources)
    file(STRINGS ${src} lines REGEX "0x[eEfF][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "0x[eEfF][0-9a-fA-F][0-9a-fA-F][0-9a-fA-F]([0-9a-fA-F]?)" found "${line}")
        list(APPEND icon_points ${found})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES icon_points)
list(SORT icon_points)
string(REPLACE ";" "," icon_unicodes "${icon_points}")
set(subset_fonts "")
foreach(src IN LISTS font_sources)
    file(STRINGS ${src} lines REGEX "/usr/share/fonts/")
    foreach(line IN LISTS lines)
        string(REGEX MATCHALL "/usr/share/fonts/[^\"]+" paths "${line}")
        foreach(p IN LISTS paths)
            if(NOT EXISTS ${p})
                message(WARNING "font ${p} is not installed; the web build runs without it")
                continue()
            endif()
            get_filename_component(dir ${p} DIRECTORY)
            get_filename_component(dir ${dir} NAME)
            get_filename_component(leaf ${p} NAME)
            set(subset ${CMAKE_BINARY_DIR}/fonts/${leaf})
            if(VELKORIS_PYFTSUBSET AND icon_unicodes AND dir IN_LIST icon_font_dirs)
                add_custom_command(OUTPUT ${subset}
                                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
                                   COMMAND ${VELKORIS_PYFTSUBSET} ${p} --unicodes=${icon_unicodes}
                                           --output-file=${subset} --no-hinting --layout-features=
                                   DEPENDS ${p} ${game_sources}
                                   COMMENT "Keeping the game's pictograms of ${leaf}")
                list(APPEND subset_fonts ${subset})
                list(APPEND preload "--preload-file=${subset}@${p}")
            elseif(VELKORIS_PYFTSUBSET)
                add_custom_command(OUTPUT ${subset}
                                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
                                   COMMAND ${VELKORIS_PYFTSUBSET} ${p} --unicodes=${text_unicodes}
                                           --output-file=${subset} --no-hinting --desubroutinize
                                           --layout-features=*
                                   DEPENDS ${p}
                                   COMMENT "Keeping the Latin letters of ${leaf}")
                list(APPEND subset_fonts ${subset})
                list(APPEND preload "--preload-file=${subset}@${p}")
            else()
                list(APPEND preload "--preload-file=${p}@${p}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(NOT VELKORIS_PYFTSUBSET)
    message(STATUS "pyftsubset (Debian: fonttools) is missing: the web build carries the fonts whole")
endif()
if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/assets)
    list(APPEND preload "--preload-file=${PROJECT_SOURCE_DIR}/assets@${PROJECT_SOURCE_DIR}/assets")
endif()
list(REMOVE_DUPLICATES preload)

set(web_storage ${PROJECT_SOURCE_DIR}/engine/web/WebStorage.js)
target_link_options(velkoris PRIVATE
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    --pre-js=${web_storage}
    -fexceptions
    ${preload})
# A new font or asset means a new data file.
set_property(TARGET velkoris APPEND PROPERTY LINK_DEPENDS ${font_sources} ${web_storage} ${subset_fonts})
if(subset_fonts)
    add_custom_target(velkoris_web_fonts DEPENDS ${subset_fonts})
    add_dependencies(velkoris velkoris_web_fonts)
endif()

# The icons and the install manifests (one per edition, in its menu's colours), drawn by the game's own
# icon code run under node at build time.
add_executable(velkoris_web_assets app/WebAssetsMain.cpp)
target_link_libraries(velkoris_web_assets PRIVATE game_content engine_gl)
velkoris_warnings(velkoris_web_assets)
target_link_options(velkoris_web_assets PRIVATE -O1 -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sEXIT_RUNTIME=1 -fexceptions)
set(web_asset_files ${VELKORIS_WEB_OUT}/icon-192.png ${VELKORIS_WEB_OUT}/icon-512.png
    ${VELKORIS_WEB_OUT}/icon-maskable-512.png ${VELKORIS_WEB_OUT}/manifest.webmanifest)
add_custom_command(OUTPUT ${web_asset_files}
                   COMMAND node --no-experimental-fetch $<TARGET_FILE_DIR:velkoris_web_assets>/velkoris_web_assets.js
                           ${VELKORIS_WEB_OUT}
                   DEPENDS velkoris_web_assets
                   COMMENT "Drawing the web icons and manifests")
add_custom_target(velkoris_web_asset_files ALL DEPENDS ${web_asset_files})

# The page itself.
file(GLOB page_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
foreach(f IN LISTS page_files)
    get_filename_component(leaf ${f} NAME)
    configure_file(${f} ${VELKORIS_WEB_OUT}/${leaf} COPYONLY)
endforeach()

# The floor page for bench/web_load.py: the same page with a program that only clears the canvas.
set(VELKORIS_WEB_FLOOR_OUT "${VELKORIS_WEB_OUT}-floor")
add_executable(velkoris_floor_web bench/floor/FloorWeb.cpp)
set_target_properties(velkoris_floor_web PROPERTIES OUTPUT_NAME velkoris RUNTIME_OUTPUT_DIRECTORY ${VELKORIS_WEB_FLOOR_OUT})
target_compile_options(velkoris_floor_web PRIVATE -O2)
target_link_options(velkoris_floor_web PRIVATE -O2 -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
configure_file(${PROJECT_SOURCE_DIR}/web/index.html ${VELKORIS_WEB_FLOOR_OUT}/index.html COPYONLY)

# The desktop program's headless half under node, for the tests that run the game as a player would:
# a launcher script stands where they expect the executable.
if(VELKORIS_TESTS)
    add_executable(velkoris_node app/main.cpp)
    target_link_libraries(velkoris_node PRIVATE velkoris_app)
    velkoris_warnings(velkoris_node)
    target_link_options(velkoris_node PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                        -sEXIT_RUNTIME=1 -fexceptions)
    set(VELKORIS_NODE_LAUNCHER ${CMAKE_BINARY_DIR}/velkoris-node)
    file(WRITE ${CMAKE_BINARY_DIR}/launcher/velkoris-node
         "#!/bin/sh\nexec node --no-experimental-fetch \"${CMAKE_BINARY_DIR}/velkoris_node.js\" \"$@\"\n")
    file(COPY ${CMAKE_BINARY_DIR}/launcher/velkoris-node DESTINATION ${CMAKE_BINARY_DIR}
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
