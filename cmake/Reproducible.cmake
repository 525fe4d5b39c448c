# The practice's download is built so that anyone building the same commit
# gets the same bytes, wherever and whenever they build it: no build folder in
# the objects (__FILE__ in assertions and Qt's messages), no link time in the
# exe's header, no file times in the compiled-in resources (rcc's format 1
# carries none; the program never asks for them).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
add_link_options(-Wl,--no-insert-timestamp)
set(CMAKE_AUTORCC_OPTIONS --format-version 1)
