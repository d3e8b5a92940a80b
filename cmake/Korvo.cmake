# Shared target settings: warnings and string rules, and what keeps the build cheap.

# Build cost. The settings below are made for every target of the tree, whatever function made
# it, so a new folder or test program gets them without a line of its own.
#
# Unity builds: the sources of one target are compiled in batches of KORVO_UNITY_BATCH files,
# each batch one compiler run, so that the Qt headers are parsed once per batch instead of once
# per file (they are most of the time of a file). File-local names (anonymous namespaces,
# statics) therefore share a batch with the other files of the target and must not repeat
# within one target: every build, CI's included, compiles this way, so a repeat within a batch
# fails to compile, and the test test_unity_names (.ci/unity-names) finds repeats that sit in
# different batches today, before a new file moves them into one. A file that cannot share a
# batch sets SKIP_UNITY_BUILD_INCLUSION on itself.
option(KORVO_UNITY "Compile each target in unity batches" ON)
set(KORVO_UNITY_BATCH 16 CACHE STRING "Source files per unity batch")
set(CMAKE_UNITY_BUILD ${KORVO_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KORVO_UNITY_BATCH})

# Linking: mold, else lld, else the default linker. The test programs link the large static
# libraries with their debug info, which takes GNU ld several seconds each.
find_program(KORVO_MOLD mold)
find_program(KORVO_LLD ld.lld)
if(KORVO_MOLD)
    add_link_options(-fuse-ld=mold)
elseif(KORVO_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# Debug info: on for developers' builds; a CI build (./run with CI set) turns it off, since
# nobody debugs its programs and writing it is a good part of the compile and link time.
option(KORVO_DEBUG_INFO "Compile with debug info" ON)
if(NOT KORVO_DEBUG_INFO)
    add_compile_options(-g0)
endif()

# Warnings are errors: the tree builds without any, and every build (the CI build included)
# keeps it so. -DKORVO_WERROR=OFF only for trying out a new compiler.
option(KORVO_WERROR "Treat compiler warnings as errors" ON)

# Sanitizers: -DKORVO_SANITIZE=ON compiles and links every target with AddressSanitizer and
# UndefinedBehaviorSanitizer, for the separate build of ./run sanitize. Undefined behaviour stops
# the program (no recovery), so a test that meets it fails instead of printing and passing.
option(KORVO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KORVO_SANITIZE)
    set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=undefined
                 -fno-omit-frame-pointer)
    add_compile_options(${sanitize})
    add_link_options(${sanitize})
endif()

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
# Measured again for the test programs, with one shared set of only the Qt classes the window
# tests parse (200 MB with debug info, 165 MB without): with debug info a unity file compiled
# no faster with it than without, without debug info about a tenth faster, and every target's
# moc file, next to empty, would load the whole set; and gcc refuses the file in a compile
# that lacks a macro defined when it was made (the Qt module macros, QT_TESTCASE_BUILDDIR), so
# its maker must define no more than any user. Not worth it with gcc 12.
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

# korvo_test(<name> SOURCES ... LIBS ... [GUI] [NETWORK] [DEFINES ...] [DEPENDS ...])
# One test, as ctest knows it. Its sources join the test program of its folder: one program for
# the widget tests of a folder (GUI: a QApplication on the offscreen platform) and one for the
# rest (a QCoreApplication). A program per test made each test file parse Qt and GoogleTest on
# its own and link the libraries once more; a folder's program compiles its files in unity
# batches and links once. ctest runs the folder's program with this test's sources in
# KORVO_TEST_SOURCES, and its main() (tests/support/gtest_main.cpp) runs the tests written in
# those files only, so each test runs, fails and times out on its own as before. DEFINES and
# DEPENDS go to the folder's program. NETWORK tests use the running local server network.
function(korvo_test name)
    cmake_parse_arguments(ARG "GUI;NETWORK" "" "SOURCES;LIBS;DEFINES;DEPENDS" ${ARGN})
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" program ${folder})
    if(ARG_GUI)
        string(APPEND program "_ui")
    endif()
    if(NOT TARGET ${program})
        add_executable(${program})
        korvo_target_defaults(${program})
        # A fixture in an anonymous namespace is the base of its TEST_F classes, which are not;
        # gcc lets that pass in a main file only, and a unity batch is the main file of none.
        target_compile_options(${program} PRIVATE -Wno-subobject-linkage)
        if(ARG_GUI)
            target_link_libraries(${program} PRIVATE korvo_testsupport_gui)
        else()
            target_link_libraries(${program} PRIVATE korvo_testsupport)
        endif()
    endif()
    target_sources(${program} PRIVATE ${ARG_SOURCES})
    target_link_libraries(${program} PRIVATE ${ARG_LIBS})
    if(ARG_DEFINES)
        target_compile_definitions(${program} PRIVATE ${ARG_DEFINES})
    endif()
    if(ARG_DEPENDS)
        add_dependencies(${program} ${ARG_DEPENDS})
    endif()

    # The test's own sources, from the source root, as the program's main() matches them.
    set(own)
    foreach(source IN LISTS ARG_SOURCES)
        if(source MATCHES "\\.cpp$")
            get_filename_component(path ${source} ABSOLUTE)
            file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${path})
            list(APPEND own ${path})
        endif()
    endforeach()
    list(JOIN own "," own)
    add_test(NAME ${name} COMMAND ${program})
    set(env "KORVO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "QT_QPA_PLATFORM=offscreen"
            "KORVO_TEST_SOURCES=${own}")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    if(ARG_NETWORK)
        set_property(TEST ${name} APPEND PROPERTY LABELS network)
    endif()
endfunction()

# korvo_alone(<test>)
# A test that stops servers of the network or holds what every other test needs (all links of a
# pool, a server's connections) runs on a network of its own, which `./run test` starts beside
# the suite's (KORVO_NET_ALONE_DIR; tests/support/gtest_main.cpp and the shell tests switch to
# it): one such test at a time, while the other tests go on beside it. Without that network
# (a test run by hand) it works on the suite's network. ctest starts them before the others
# (their COST, which outweighs its record of earlier runs), so that they follow each other on
# one core from the start and leave none of them to run alone at the end.
function(korvo_alone name)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT KORVO_NET_ALONE=1)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK korvo_net_alone)
    set_property(TEST ${name} PROPERTY COST 100000)
endfunction()
