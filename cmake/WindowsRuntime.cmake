# What a Windows program built here needs beside it: the Qt DLLs, the windows
# platform plugin and the windowsvista style (in platforms/ and styles/), and
# the MinGW runtime that all of them import. Copied beside the program and
# the tests at build time, and installed into the practice's package.

set(mingw_runtime libstdc++-6.dll libwinpthread-1.dll)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    list(APPEND mingw_runtime libgcc_s_seh-1.dll)
else()
    list(APPEND mingw_runtime libgcc_s_dw2-1.dll)
endif()
set(TALLOWMARK_RUNTIME_DLLS "")
foreach(dll ${mingw_runtime})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "The MinGW runtime ${dll} was not found")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND TALLOWMARK_RUNTIME_DLLS "${path}")
endforeach()

# Copies the runtime and the given Qt libraries beside the target after each build.
function(tallowmark_deploy_beside target)
    set(dlls ${TALLOWMARK_RUNTIME_DLLS})
    foreach(qt ${ARGN})
        list(APPEND dlls $<TARGET_FILE:${qt}>)
    endforeach()
    set(dir $<TARGET_FILE_DIR:${target}>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} ${dir}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt5::QWindowsIntegrationPlugin> ${dir}/platforms
        COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt5::QWindowsVistaStylePlugin> ${dir}/styles
        VERBATIM)
endfunction()

# The practice's package: a zip to unpack into the Tarlow folder, beside
# Firebird.ini, named for its bitness, with a README that names both zips.
function(tallowmark_package program)
    math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/README.txt ${CMAKE_CURRENT_BINARY_DIR}/README.txt @ONLY)
    install(TARGETS ${program} RUNTIME DESTINATION .)
    install(FILES ${TALLOWMARK_RUNTIME_DLLS} $<TARGET_FILE:Qt5::Core> $<TARGET_FILE:Qt5::Gui>
                  $<TARGET_FILE:Qt5::Widgets> ${CMAKE_CURRENT_BINARY_DIR}/README.txt
            DESTINATION .)
    install(FILES $<TARGET_FILE:Qt5::QWindowsIntegrationPlugin> DESTINATION platforms)
    install(FILES $<TARGET_FILE:Qt5::QWindowsVistaStylePlugin> DESTINATION styles)
    set(CPACK_PACKAGE_FILE_NAME ${TALLOWMARK_PACKAGE_${bits}BIT} PARENT_SCOPE)
endfunction()
