# AddressSanitizer and UndefinedBehaviorSanitizer for the whole build, so every
# object linked into a program (ours and the moc's) is instrumented alike. Any
# undefined behaviour ends the program, so a test cannot pass over it.
# The run-time options and suppressions live in tests/sanitizers/.
option(TALLOWMARK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (Linux, GCC)" OFF)

if(TALLOWMARK_SANITIZE)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        message(FATAL_ERROR "TALLOWMARK_SANITIZE needs GCC on Linux")
    endif()
    set(flags -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${flags})
    add_link_options(${flags})
endif()
