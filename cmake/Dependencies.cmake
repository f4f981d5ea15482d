# Everything here comes from Debian packages (scripts/install-deps.sh installs them).
if(EMSCRIPTEN)
    # The browser build finds its libraries elsewhere (scripts/build-web.sh builds them).
    include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
    return()
endif()
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(velkoris::bullet ALIAS PkgConfig::BULLET)

# Faces are read with FreeType and found through fontconfig (engine/gl/FontFace, engine/ui/Fonts).
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
add_library(velkoris::freetype ALIAS PkgConfig::FREETYPE)
add_library(velkoris_fontconfig INTERFACE)
target_link_libraries(velkoris_fontconfig INTERFACE PkgConfig::FONTCONFIG)
target_compile_definitions(velkoris_fontconfig INTERFACE VELKORIS_HAS_FONTCONFIG=1)
add_library(velkoris::fontconfig ALIAS velkoris_fontconfig)

if(VELKORIS_WINDOW)
    pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
    pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
    pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
    add_library(velkoris::sdl2 ALIAS PkgConfig::SDL2)
    add_library(velkoris::epoxy ALIAS PkgConfig::EPOXY)
    add_library(velkoris::openal ALIAS PkgConfig::OPENAL)
    # stb is header-only: libstb-dev puts the headers in /usr/include/stb.
    find_path(STB_INCLUDE_DIR stb_image_write.h PATH_SUFFIXES stb REQUIRED)
    add_library(velkoris_stb INTERFACE)
    target_include_directories(velkoris_stb INTERFACE ${STB_INCLUDE_DIR})
    add_library(velkoris::stb ALIAS velkoris_stb)
endif()
