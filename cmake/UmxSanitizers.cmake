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
