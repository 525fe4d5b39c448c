# Warnings for our own code only: each of our targets links tallowmark_warnings
# PRIVATE, so nothing reaches a consumer or third-party code built beside ours
# (GoogleTest's sources in the Windows build).
option(TALLOWMARK_WERROR "Treat warnings in our own code as errors (the test run turns it on)" OFF)

add_library(tallowmark_warnings INTERFACE)
if(MSVC)
    target_compile_options(tallowmark_warnings INTERFACE /W4 /utf-8 $<$<BOOL:${TALLOWMARK_WERROR}>:/WX>)
else()
    target_compile_options(tallowmark_warnings INTERFACE -Wall -Wextra $<$<BOOL:${TALLOWMARK_WERROR}>:-Werror>)
endif()
