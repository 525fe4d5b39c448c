# A Windows program built here is one exe that imports only what every Windows
# has: Qt (a static build, see scripts/windows/qt5-mingw) with its platform
# plugin and the windowsvista style linked in, and the MinGW runtime linked
# statically. Nothing of ours but that exe goes into the practice's folder.

get_target_property(qt_core_type Qt5::Core TYPE)
if(NOT qt_core_type STREQUAL "STATIC_LIBRARY")
    message(FATAL_ERROR "Windows programs are linked statically: ${Qt5_DIR} is not a static Qt")
endif()
# Every program of the build, the tests' helpers too, so none needs a runtime DLL beside it.
add_link_options(-static $<$<CONFIG:Release>:-s>)

# Qt's static build imports its plugins into every program that links QtGui:
# the windows platform and the windowsvista style are what the window needs;
# its icon is PNG, which QtGui reads itself, so no image format plugin.
function(tallowmark_qt_plugins target)
    qt5_import_plugins(${target} EXCLUDE_BY_TYPE imageformats)
endfunction()

# The practice's download: one zip (scripts/windows/package gathers both
# builds' installs) with each program in the folder named for its bitness,
# beside the instructions.
function(tallowmark_package program)
    math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
    set(TALLOWMARK_INSTRUCTIONS_TITLE "${PROJECT_NAME}: the HSP fee schedule of ${EDITION_scheduleDay} for Tarlow")
    string(LENGTH "${TALLOWMARK_INSTRUCTIONS_TITLE}" width)
    string(REPEAT "=" ${width} TALLOWMARK_INSTRUCTIONS_RULE)
    # The way back's names, as the program makes them.
    string(TOUPPER "${EDITION_program}" TALLOWMARK_TABLES)
    get_filename_component(TALLOWMARK_WAY_BACK "${EDITION_scriptCopy}" NAME_WE)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/instructions.txt
                   "${CMAKE_BINARY_DIR}/${TALLOWMARK_INSTRUCTIONS}" @ONLY NEWLINE_STYLE CRLF)
    install(TARGETS ${program} RUNTIME DESTINATION ${TALLOWMARK_PACKAGE_FOLDER_${bits}BIT})
    install(FILES "${CMAKE_BINARY_DIR}/${TALLOWMARK_INSTRUCTIONS}" DESTINATION .)
endfunction()
