cmake_minimum_required(VERSION 3.25)
# Installs the build into a scratch prefix and checks that the program, its menu entry and
# its icon land where desktops look for them, and that the entry names them; that the
# installed command line writes a PDF through its helper and finds the shipped yield tables.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${status}")
endif()
foreach(file bin/vovazed-ider share/applications/vovazed-ider.desktop
             share/icons/hicolor/scalable/apps/vovazed-ider.svg
             share/icons/hicolor/64x64/apps/vovazed-ider.png)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# The command line finds its PDF helper where the installation put it.
foreach(file bin/vovazed-ider-cli libexec/vovazed-ider/vovazed-ider-pdf)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND env -u VOVAZED_IDER_PDF_HELPER "${PREFIX}/bin/vovazed-ider-cli"
                        --species Smrek --site-index 30 --periods 2 --pdf "${PREFIX}/smrek.pdf"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the installed command line wrote no PDF: ${errors}")
endif()
file(READ "${PREFIX}/smrek.pdf" head LIMIT 5)
if(NOT head MATCHES "^%PDF-")
    message(FATAL_ERROR "the installed command line's PDF is no PDF")
endif()
# The shipped yield tables, found by the installed command line beside itself.
if(NOT EXISTS "${PREFIX}/share/vovazed-ider/tables/fichte-bayern.csv")
    message(FATAL_ERROR "not installed: the yield tables in share/vovazed-ider/tables")
endif()
execute_process(COMMAND env -u XDG_DATA_HOME HOME=${PREFIX} XDG_DATA_DIRS=${PREFIX}/none
                        "${PREFIX}/bin/vovazed-ider-cli" tables list
                RESULT_VARIABLE status OUTPUT_VARIABLE tables ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT tables MATCHES "fichte-bayern" OR NOT errors STREQUAL "")
    message(FATAL_ERROR "the installed command line lists no shipped tables: ${tables}${errors}")
endif()
file(STRINGS "${PREFIX}/share/applications/vovazed-ider.desktop" entry)
foreach(line "Type=Application" "Name=Vovazed ider" "Exec=vovazed-ider" "Icon=vovazed-ider")
    if(NOT line IN_LIST entry)
        message(FATAL_ERROR "the menu entry lacks \"${line}\"")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
