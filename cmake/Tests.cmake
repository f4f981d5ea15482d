find_package(GTest REQUIRED)
include(GoogleTest)

# Shared test support: an assert handler that throws, log capture, headless fixtures.
file(GLOB_RECURSE support_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
add_library(test_support STATIC ${support_sources})
target_include_directories(test_support PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(test_support PUBLIC engine_headless GTest::gtest GTest::gmock)
velkoris_warnings(test_support)

# One test program per folder of tests/engine and tests/game: test_engine_physics, test_game_shell, ...
# Suites that open windows share one display: a window that takes the focus pauses the game in another
# (as losing focus does on a desktop), so they never run at the same time. A build without a window has
# no display to share, and runs them side by side.
set(velkoris_window_suites test_engine_sdl test_engine_gl test_game_window test_app)

function(velkoris_test_suite name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE test_support ${ARGN})
    velkoris_warnings(${name})
    set(lock "")
    if(name IN_LIST velkoris_window_suites AND VELKORIS_WINDOW)
        set(lock RESOURCE_LOCK display)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES LABELS ${name} TIMEOUT 300 ${lock})
endfunction()

file(GLOB engine_test_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/engine/*)
foreach(d IN LISTS engine_test_dirs)
    if(IS_DIRECTORY ${d})
        get_filename_component(leaf ${d} NAME)
        # Each engine folder's tests link that module alone, so a module can be tested while others change.
        set(deps engine)
        if(TARGET engine_${leaf})
            set(deps engine_${leaf})
        endif()
        if(leaf STREQUAL "device" AND NOT TARGET engine_device)
            continue() # shared by the window and browser back ends: built with them
        endif()
        if(leaf STREQUAL "sdl" OR leaf STREQUAL "gl")
            if(NOT VELKORIS_WINDOW)
                continue()
            endif()
            set(deps engine engine_sdl)
        endif()
        velkoris_test_suite(test_engine_${leaf} tests/engine/${leaf} ${deps})
    endif()
endforeach()

# The window benchmarks' failed-window path is tested against the benchmark library itself.
find_package(benchmark QUIET)
if(TARGET test_engine_gl)
    target_link_libraries(test_engine_gl PRIVATE render_showcase)
endif()
if(TARGET test_engine_gl AND benchmark_FOUND)
    target_link_libraries(test_engine_gl PRIVATE benchmark::benchmark)
    target_compile_definitions(test_engine_gl PRIVATE VELKORIS_HAS_BENCHMARK=1)
endif()

file(GLOB game_test_dirs LIST_DIRECTORIES true ${PROJECT_SOURCE_DIR}/tests/game/*)
foreach(d IN LISTS game_test_dirs)
    if(IS_DIRECTORY ${d})
        get_filename_component(leaf ${d} NAME)
        if(leaf STREQUAL "window")
            # Plays the game in a real window: needs the SDL back end.
            if(VELKORIS_WINDOW)
                velkoris_test_suite(test_game_window tests/game/window game engine_sdl)
                target_compile_definitions(test_game_window PRIVATE
                                           VELKORIS_SCREENS_DIR_DEFAULT="${CMAKE_BINARY_DIR}/screens")
            endif()
        else()
            velkoris_test_suite(test_game_${leaf} tests/game/${leaf} game)
        endif()
    endif()
endforeach()

velkoris_test_suite(test_app tests/app velkoris_app)

# Without a window the font reader's tests on damaged faces still run (the sanitizer build).
if(TARGET engine_fonts)
    add_executable(test_engine_fonts ${PROJECT_SOURCE_DIR}/tests/engine/gl/FontFaceTest.cpp)
    target_link_libraries(test_engine_fonts PRIVATE test_support engine_fonts)
    velkoris_warnings(test_engine_fonts)
    gtest_discover_tests(test_engine_fonts DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES LABELS test_engine_fonts TIMEOUT 300)
endif()

# Every include of engine/, game/ and app/ against the module table of README.md.
if(Python3_Interpreter_FOUND)
    add_test(NAME layers COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/layers/check_includes.py
                                 ${PROJECT_SOURCE_DIR})
    # The check itself, on small trees: it names upward includes, back ends that meet, cycles in the table.
    add_test(NAME layers.check COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/layers/check_includes_test.py)
    set_tests_properties(layers layers.check PROPERTIES LABELS test_layers)
endif()

# The installed game: layout, menu entry and metainfo, and a run from another folder.
if(VELKORIS_WINDOW)
    add_test(NAME Install.LaysOutTheGameAndItRunsFromAnotherFolder
             COMMAND ${PROJECT_SOURCE_DIR}/tests/install/InstallTest.sh ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR}
                     ${PROJECT_VERSION} ${CMAKE_INSTALL_BINDIR})
    set_tests_properties(Install.LaysOutTheGameAndItRunsFromAnotherFolder
                         PROPERTIES LABELS test_install TIMEOUT 300)
endif()

# The app tests also run the game as a player would: the executable itself.
if(EMSCRIPTEN)
    # The browser build's test_app runs the headless game under node through its launcher (cmake/Web.cmake).
    add_dependencies(test_app velkoris_node)
    target_compile_definitions(test_app PRIVATE VELKORIS_EXE="${VELKORIS_NODE_LAUNCHER}")
else()
    add_dependencies(test_app velkoris)
    target_compile_definitions(test_app PRIVATE VELKORIS_EXE="$<TARGET_FILE:velkoris>")
endif()

# The kill test's subject: the game's load and save in a loop, killed by the test at random moments.
add_executable(velkoris_save_loop tests/tools/SaveLoop.cpp)
target_link_libraries(velkoris_save_loop PRIVATE game)
velkoris_warnings(velkoris_save_loop)
if(TARGET test_game_shell)
    add_dependencies(test_game_shell velkoris_save_loop)
    target_compile_definitions(test_game_shell PRIVATE
                               VELKORIS_SAVE_LOOP_EXE="$<TARGET_FILE:velkoris_save_loop>")
endif()
