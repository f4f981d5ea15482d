# The browser build (emcmake): header-only libraries come from the Debian packages through a folder of
# links that scripts/build-web.sh makes (the web compiler must not see the rest of /usr/include); Bullet,
# FreeType and GoogleTest are built for the web by that script into VELKORIS_WEB_PREFIX.
set(VELKORIS_WEB_PREFIX "${CMAKE_BINARY_DIR}/../web-deps/prefix" CACHE PATH "Libraries built for the web")
set(VELKORIS_WEB_HEADERS "${CMAKE_BINARY_DIR}/../web-deps/headers" CACHE PATH "Links to header-only libraries")

add_library(velkoris_web_headers INTERFACE)
target_include_directories(velkoris_web_headers SYSTEM INTERFACE ${VELKORIS_WEB_HEADERS})
add_library(glm::glm ALIAS velkoris_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS velkoris_web_headers)

add_library(velkoris_web_stb INTERFACE)
target_include_directories(velkoris_web_stb SYSTEM INTERFACE ${VELKORIS_WEB_HEADERS}/stb)
add_library(velkoris::stb ALIAS velkoris_web_stb)

add_library(velkoris_web_bullet INTERFACE)
target_include_directories(velkoris_web_bullet SYSTEM INTERFACE ${VELKORIS_WEB_PREFIX}/include/bullet)
target_link_libraries(velkoris_web_bullet INTERFACE ${VELKORIS_WEB_PREFIX}/lib/libBulletDynamics.a
                      ${VELKORIS_WEB_PREFIX}/lib/libBulletCollision.a ${VELKORIS_WEB_PREFIX}/lib/libLinearMath.a)
add_library(velkoris::bullet ALIAS velkoris_web_bullet)

# FreeType, built for the web from the Debian source by scripts/build-web.sh (cmake/web-freetype/ lists
# the modules it keeps). fontconfig is desktop-only: the browser reads the faces it ships at their paths.
add_library(velkoris_web_freetype INTERFACE)
target_include_directories(velkoris_web_freetype SYSTEM INTERFACE ${VELKORIS_WEB_PREFIX}/include/freetype2)
target_link_libraries(velkoris_web_freetype INTERFACE ${VELKORIS_WEB_PREFIX}/lib/libfreetype.a)
add_library(velkoris::freetype ALIAS velkoris_web_freetype)
add_library(velkoris_web_fontconfig INTERFACE)
add_library(velkoris::fontconfig ALIAS velkoris_web_fontconfig)

# WebGL 2 through emscripten's GL ES 3 headers; cmake/web-epoxy answers the renderer's epoxy include.
add_library(velkoris_web_gles INTERFACE)
target_include_directories(velkoris_web_gles INTERFACE ${PROJECT_SOURCE_DIR}/cmake/web-epoxy)
target_link_options(velkoris_web_gles INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_library(velkoris::gles ALIAS velkoris_web_gles)

# Emscripten's OpenAL over Web Audio.
add_library(velkoris_web_openal INTERFACE)
target_link_options(velkoris_web_openal INTERFACE -lopenal)
add_library(velkoris::openal ALIAS velkoris_web_openal)

if(VELKORIS_TESTS)
    set(GTest_DIR ${VELKORIS_WEB_PREFIX}/lib/cmake/GTest CACHE PATH "GoogleTest built for the web")
endif()

# Test programs run under node and read the source tree (courses, fonts) from the real file system. They
# link at -O1: the whole-program wasm optimiser of -O2 and up costs far more time than it saves them.
function(velkoris_web_test_options)
    get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "EXECUTABLE" AND t MATCHES "^test_")
            target_link_options(${t} PRIVATE -O1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
        endif()
    endforeach()
endfunction()
