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

# Tests: one GoogleTest executable per library, cases discovered by CTest.
# TIMEOUT (seconds) bounds each case of an executable whose cases run other
# programs; the others keep CTest's default.
function(umx_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Committed fixtures, reachable however the test is started.
    target_compile_definitions(${name} PRIVATE UMX_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_TIMEOUT)
        list(APPEND properties TIMEOUT ${ARG_TIMEOUT})
    endif()
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        PROPERTIES ${properties}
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
