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
