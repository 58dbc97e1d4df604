# The two kernels are one source built twice: X mode (6 values a node) for
# umx_qzx and H mode (2 values a node) for umx_qzh. Mode-specific code asks
# umxkernelmode.h, never a private #ifdef.
function(umx_add_kernel_library base)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;INCLUDES" ${ARGN})
    foreach(mode x h)
        set(target ${base}_${mode})
        add_library(${target} STATIC ${ARG_SOURCES})
        if(mode STREQUAL "h")
            target_compile_definitions(${target} PUBLIC UMX_KERNEL_MODE_H=1)
        else()
            target_compile_definitions(${target} PUBLIC UMX_KERNEL_MODE_H=0)
        endif()
        target_include_directories(${target} PUBLIC ${ARG_INCLUDES})
        set(mode_libs)
        foreach(lib ${ARG_LIBS})
            if(lib MATCHES "^umxk_")
                list(APPEND mode_libs ${lib}_${mode})
            else()
                list(APPEND mode_libs ${lib})
            endif()
        endforeach()
        target_link_libraries(${target} PUBLIC ${mode_libs})
    endforeach()
endfunction()

# Every test has a time limit of its own, well below a CI job's, so that a
# hang fails fast under its name instead of holding up the whole run; a test
# that needs longer says why where it is registered.
set(UMX_TEST_TIMEOUT 300)

# Tests run as from a bare CI shell wherever ctest is started: a script that
# ctest reads before it lists or runs the tests of a folder takes the desktop
# session's variables (tests/support/desktop-variables.txt) out of its own
# environment, which every test inherits, and names the offscreen platform.
# Tests that need pixels start an Xvfb of their own (run_under_xvfb.sh).
file(STRINGS ${CMAKE_SOURCE_DIR}/tests/support/desktop-variables.txt umx_desktop_variables REGEX "^[A-Z_]+$")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/desktop-variables.txt)
set(UMX_TEST_SESSION_SCRIPT ${CMAKE_BINARY_DIR}/tests/leave_desktop.cmake)
set(umx_script "# Written by UmxBuild.cmake: read by ctest before the tests of a folder.\n")
foreach(umx_variable ${umx_desktop_variables})
    string(APPEND umx_script "unset(ENV{${umx_variable}})\n")
endforeach()
string(APPEND umx_script "set(ENV{QT_QPA_PLATFORM} offscreen)\n")
file(CONFIGURE OUTPUT ${UMX_TEST_SESSION_SCRIPT} CONTENT "${umx_script}" @ONLY)

function(umx_tests_leave_desktop)
    get_property(includes DIRECTORY PROPERTY TEST_INCLUDE_FILES)
    if(NOT UMX_TEST_SESSION_SCRIPT IN_LIST includes)
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${UMX_TEST_SESSION_SCRIPT})
    endif()
endfunction()

# Tests: one GoogleTest executable per library, cases discovered by CTest.
# TIMEOUT (seconds) overrides the limit of each case. DEEP_LEAK_STACKS takes
# a GoogleTest filter ("*" for all) of the cases that run OpenCASCADE or the
# OpenCL runtime (UmxSanitizers.cmake); only a sanitizer build treats them
# apart.
function(umx_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT;DEEP_LEAK_STACKS" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT ${UMX_TEST_TIMEOUT})
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    umx_thread_checker_program(${name})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Committed fixtures, reachable however the test is started.
    target_compile_definitions(${name} PRIVATE UMX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    if(NOT UMX_SANITIZE OR NOT ARG_DEEP_LEAK_STACKS)
        umx_discover_tests(${name} "" ${ARG_TIMEOUT})
    elseif(ARG_DEEP_LEAK_STACKS STREQUAL "*")
        umx_discover_tests(${name} "" ${ARG_TIMEOUT} ${UMX_DEEP_LEAK_STACKS})
    else()
        umx_discover_tests(${name} "-${ARG_DEEP_LEAK_STACKS}" ${ARG_TIMEOUT})
        umx_discover_tests(${name} "${ARG_DEEP_LEAK_STACKS}" ${ARG_TIMEOUT} ${UMX_DEEP_LEAK_STACKS})
    endif()
endfunction()

# The cases of a test program that a GoogleTest filter picks (all for an
# empty one), with the time limit and any further test properties.
function(umx_discover_tests name filter timeout)
    set(picked)
    if(filter)
        set(picked TEST_FILTER "${filter}")
    endif()
    umx_tests_leave_desktop()
    # Listing the cases starts the program once; on a loaded machine that
    # can take longer than the default five seconds.
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        ${picked}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT ${timeout} ${ARGN}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# Every child folder with a CMakeLists.txt is part of the build, so adding a
# subsystem touches no shared list.
function(umx_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
