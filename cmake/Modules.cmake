# velkoris_module(name [EXCLUDE file...] [LIBS target...])
# A static library made of every .cpp below the module's folder (new files are picked up at the next
# build), linked to the modules its row of the README's module table names and to the outside LIBS.
# The table is the one place the module order is written; tests/layers/check_includes.py checks every
# include against the same rows.
include(GNUInstallDirs)

file(STRINGS ${PROJECT_SOURCE_DIR}/README.md velkoris_module_rows REGEX "^\\| `[a-z_]+` \\| `[a-z/]+` \\|")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
foreach(row IN LISTS velkoris_module_rows)
    string(REGEX MATCH "^\\| `([a-z_]+)` \\| `([a-z/]+)` \\|([^|]*)\\|" matched "${row}")
    set(module ${CMAKE_MATCH_1})
    set(VELKORIS_MODULE_DIR_${module} ${CMAKE_MATCH_2})
    string(REGEX MATCHALL "`[a-z_]+`" deps "${CMAKE_MATCH_3}")
    string(REPLACE "`" "" deps "${deps}")
    set(VELKORIS_MODULE_DEPS_${module} "${deps}")
endforeach()
if(NOT velkoris_module_rows)
    message(FATAL_ERROR "README.md has no module table")
endif()

# The build reads every include against the table before it compiles a module: an include across the
# layers stops it with the file, the line and the edge (the same check runs as the ctest "layers").
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
    file(GLOB_RECURSE velkoris_layered_sources CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/engine/*.h ${PROJECT_SOURCE_DIR}/engine/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h
         ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp)
    add_custom_command(
        OUTPUT ${CMAKE_BINARY_DIR}/layers.stamp
        COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tests/layers/check_includes.py --quiet ${PROJECT_SOURCE_DIR}
        COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/layers.stamp
        DEPENDS ${velkoris_layered_sources} ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/tests/layers/check_includes.py
        COMMENT "Checking every include against the module table of README.md"
        VERBATIM)
    add_custom_target(velkoris_layers DEPENDS ${CMAKE_BINARY_DIR}/layers.stamp)
else()
    # Only a package build on a machine without Python comes here (scripts/install-deps.sh installs it).
    message(STATUS "No Python: this build does not check the includes against the module table")
    add_custom_target(velkoris_layers)
endif()

# The version, in one generated header (#include "generated/Version.h"): rewritten only when it changes,
# so a new version rebuilds only the files that show it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/Version.h.in ${CMAKE_BINARY_DIR}/include/generated/Version.h @ONLY)
add_library(velkoris_version INTERFACE)
target_include_directories(velkoris_version INTERFACE ${CMAKE_BINARY_DIR}/include)

function(velkoris_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers)
    if(VELKORIS_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # In a batch every file but the first is compiled as if included, so GCC takes a test fixture in an
        # anonymous namespace for a header's type with internal linkage. Only the batching makes it; a
        # build without batches still warns where it means it.
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(VELKORIS_WARNINGS_AS_ERRORS)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

function(velkoris_module name)
    cmake_parse_arguments(ARG "" "" "EXCLUDE;LIBS" ${ARGN})
    if(NOT DEFINED VELKORIS_MODULE_DIR_${name})
        message(FATAL_ERROR "${name} has no row in the module table of README.md")
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${VELKORIS_MODULE_DIR_${name}}/*.cpp)
    foreach(ex IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "/${ex}$")
    endforeach()
    # A module this build leaves out (the window back end's in a build without a window) is not linked;
    # the modules of its own row stand in for it.
    set(deps "")
    set(todo ${VELKORIS_MODULE_DEPS_${name}})
    while(todo)
        list(POP_FRONT todo dep)
        if(TARGET ${dep})
            list(APPEND deps ${dep})
        else()
            list(APPEND todo ${VELKORIS_MODULE_DEPS_${dep}})
        endif()
    endwhile()
    list(REMOVE_DUPLICATES deps)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${deps} ${ARG_LIBS})
    velkoris_warnings(${name})
    add_dependencies(${name} velkoris_layers)
endfunction()

# A build tree's executables find the game's data the way an installed game does, beside themselves:
# assets/ in the build folder is a link to the source tree's. No source path goes into a binary.
if(NOT EMSCRIPTEN)
    file(REMOVE ${CMAKE_BINARY_DIR}/assets)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets SYMBOLIC)
endif()
