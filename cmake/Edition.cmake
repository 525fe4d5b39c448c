# The edition this build makes: the folder named by TALLOWMARK_EDITION, else
# the newest under editions/. cmake/edition.py checks its definition and rows
# and writes generated/: Edition.h and ScheduleRows.cpp for the code,
# edition.cmake (read here) and edition.env for the scripts. A change to any
# of the edition's files makes the next build configure again.
set(TALLOWMARK_EDITION "" CACHE PATH "The edition folder to build; empty for the newest under editions/")
if(TALLOWMARK_EDITION)
    get_filename_component(TALLOWMARK_EDITION_FOLDER ${TALLOWMARK_EDITION} ABSOLUTE
                           BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
else()
    file(GLOB editions LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/editions/*)
    list(SORT editions COMPARE NATURAL)
    list(GET editions -1 TALLOWMARK_EDITION_FOLDER)
endif()

find_program(TALLOWMARK_PYTHON NAMES python3 REQUIRED)
execute_process(COMMAND ${TALLOWMARK_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/edition.py
                        ${TALLOWMARK_EDITION_FOLDER} ${CMAKE_CURRENT_BINARY_DIR}/generated
                RESULT_VARIABLE unfit ERROR_VARIABLE why)
if(unfit)
    message(FATAL_ERROR "The edition in ${TALLOWMARK_EDITION_FOLDER} does not fit:\n${why}")
endif()
include(${CMAKE_CURRENT_BINARY_DIR}/generated/edition.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${EDITION_FILES}
                                                               ${CMAKE_CURRENT_SOURCE_DIR}/cmake/edition.py)
