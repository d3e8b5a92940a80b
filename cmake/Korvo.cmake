# Shared target settings: warnings and string rules.

# Warnings are errors: the tree builds without any, and every build (the CI build included)
# keeps it so. -DKORVO_WERROR=OFF only for trying out a new compiler.
option(KORVO_WERROR "Treat compiler warnings as errors" ON)

function(korvo_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KORVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_FOREACH
                                                 QT_NO_KEYWORDS)
endfunction()

# korvo_library(<name> SOURCES ... [LIBS ...])
# A static library for one folder; its folder is on the include path of its users, so headers
# are included by path from the source root ("platform/data/decimal.h").
# No precompiled headers: a precompiled <QtWidgets> (370 MB with debug info) made each compile
# slower than parsing the headers it really uses, and a copy restored by ccache in another
# checkout sent gcc into a runaway of several GB per file. ccache alone does the saving.
function(korvo_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PCH" ${ARGN})
    if(ARG_PCH)
        message(FATAL_ERROR "${name}: korvo_library takes no PCH (see cmake/Korvo.cmake)")
    endif()
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    korvo_target_defaults(${name})
endfunction()

# korvo_test(<name> SOURCES ... LIBS ... [GUI] [NETWORK] [QTTEST])
# One test executable. GoogleTest executables link korvo_testsupport, which brings main();
# QTTEST executables are QtTest programs with their own main (QTEST_MAIN). GUI tests run on the
# offscreen platform; NETWORK tests use the running local server network.
function(korvo_test name)
    cmake_parse_arguments(ARG "GUI;NETWORK;QTTEST" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    korvo_target_defaults(${name})
    if(ARG_QTTEST)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} korvo_testsupport_core Qt6::Test)
    elseif(ARG_GUI)
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} korvo_testsupport_gui)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_LIBS} korvo_testsupport)
    endif()
    add_test(NAME ${name} COMMAND ${name})
    set(env "KORVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "QT_QPA_PLATFORM=offscreen")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    if(ARG_NETWORK)
        set_property(TEST ${name} APPEND PROPERTY LABELS network)
    endif()
endfunction()
