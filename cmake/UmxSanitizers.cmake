# `make sanitize` builds the whole tree with AddressSanitizer and
# UndefinedBehaviorSanitizer in its own build folder and runs every test
# there; the run's options and suppressions live in tests/sanitizers.
option(UMX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(UMX_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # Tests that exhaust memory on purpose ask for it: the sanitizer's
    # allocator neither honours an address-space limit nor fails softly.
    add_compile_definitions(UMX_SANITIZE=1)
endif()

# OpenCASCADE and the OpenCL runtime are built without frame pointers: the
# fast unwinder stops at their first frame, so a leak's stack never shows
# the library function that tests/sanitizers/lsan.supp names. The test
# cases that run those libraries (umx_add_test's DEEP_LEAK_STACKS) unwind
# each allocation slowly instead, which costs them several times their time.
set(UMX_DEEP_LEAK_STACKS)
if(UMX_SANITIZE)
    set(UMX_DEEP_LEAK_STACKS ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::fast_unwind_on_malloc=0")
endif()

# A ThreadSanitizer build of its own (it cannot be combined with the address
# sanitizer): the kernel window's runs side by side, whose shared state a
# race would corrupt. tests/sanitizers/run-tsan.sh runs its tests with the
# suppressions for the system's Qt.
option(UMX_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
if(UMX_SANITIZE_THREAD)
    if(UMX_SANITIZE)
        message(FATAL_ERROR "UMX_SANITIZE_THREAD and UMX_SANITIZE cannot be combined")
    endif()
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(UMX_SANITIZE_THREAD=1)
    # Every access is checked: the kernel window's runs and the stop tables'
    # large set-ups take five to ten times as long, more on a shared machine.
    set(UMX_TEST_TIMEOUT 1800)
endif()

# A program or test under ThreadSanitizer leaves the threads Qt starts for
# its own work unchecked (tests/sanitizers/qtownthreads.cpp); nothing in
# other builds.
function(umx_thread_checker_program target)
    if(UMX_SANITIZE_THREAD)
        target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/sanitizers/qtownthreads.cpp)
        target_link_libraries(${target} PRIVATE Qt6::Core ${CMAKE_DL_LIBS})
    endif()
endfunction()
