# What the program's main knows of itself: its version, where the installed
# program finds its shipped catalogue (first beside itself, bin/../share/corvalen,
# so that an unpacked or moved installation uses its own copy, then in the data
# folder it was configured for), where its documents are, and where users
# report problems. Shared by the native program and the web page.
include(GNUInstallDirs)
set(CORVALEN_BUG_ADDRESS ""
  CACHE STRING "Where users report problems (--help, the manual page, the package)")

function(corvalen_program_definitions target)
  file(RELATIVE_PATH data_from_program ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/corvalen)
  target_compile_definitions(${target} PRIVATE
    CORVALEN_VERSION="${PROJECT_VERSION}"
    CORVALEN_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/corvalen"
    CORVALEN_DATA_FROM_PROGRAM="${data_from_program}"
    CORVALEN_DOC_DIR="${CMAKE_INSTALL_FULL_DOCDIR}"
    CORVALEN_BUG_ADDRESS="${CORVALEN_BUG_ADDRESS}")
endfunction()
