# What `cmake --install` puts where, and the Debian package made from it with
# `cpack -G DEB` in the build folder.
include(GNUInstallDirs)

install(TARGETS corvalen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS corvalen_window corvalen_png LIBRARY DESTINATION ${CORVALEN_MODULE_INSTALL_DIR})
# A stripped installation (`cmake --install --strip`, and the package) keeps no
# compiler's notes either, as Debian's dh_strip leaves none.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file \"${CMAKE_INSTALL_BINDIR}/corvalen\" \"${CORVALEN_MODULE_INSTALL_DIR}/corvalen-window.so\"
                 \"${CORVALEN_MODULE_INSTALL_DIR}/corvalen-png.so\")
      if(NOT IS_ABSOLUTE \"\${file}\")
        set(file \"\${CMAKE_INSTALL_PREFIX}/\${file}\")
      endif()
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${file}\" RESULT_VARIABLE stripped)
      if(NOT stripped EQUAL 0)
        message(FATAL_ERROR \"${CMAKE_STRIP} could not strip \${file}\")
      endif()
    endforeach()
  endif()")
install(FILES ${CMAKE_SOURCE_DIR}/SOLAR.CVN DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalen)
# The shelf of example catalogues, which bare names stand for (shell/installed_files.h).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/corvalen/examples)

# The manual page lists the examples from their index (a heading, then
# "FILE  DT  what it holds") and the keys from the table --help prints them
# from (tools/man_keys), and names the folders of the installation it is
# installed into (cmake/InstallManual.cmake.in).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/INDEX)
file(STRINGS ${CMAKE_SOURCE_DIR}/examples/INDEX shelf_lines)
list(POP_FRONT shelf_lines)
set(EXAMPLES_LIST "")
foreach(line ${shelf_lines})
  if(line MATCHES "^([^ ]+) +([0-9]+)  (.)(.*)$")
    string(TOUPPER "${CMAKE_MATCH_3}" initial)
    string(APPEND EXAMPLES_LIST ".TP\n.B ${CMAKE_MATCH_1}\n${initial}${CMAKE_MATCH_4}; dt\\~${CMAKE_MATCH_2}\\~s.\n")
  endif()
endforeach()
# Only an address the build was given is shown.
set(BUGS_SECTION "")
if(CORVALEN_BUG_ADDRESS)
  set(BUGS_SECTION ".SH BUGS\nReport problems to\n.MT ${CORVALEN_BUG_ADDRESS}\n.ME .\n")
endif()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/keys.roff
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND man_keys ${CMAKE_BINARY_DIR}/man/keys.roff
  DEPENDS man_keys
  COMMENT "Writing the manual page's keys")
add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/man/keys.roff)
configure_file(${CMAKE_SOURCE_DIR}/cmake/InstallManual.cmake.in ${CMAKE_BINARY_DIR}/InstallManual.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/InstallManual.cmake)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvalen.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres list (cmake/Metainfo.cmake).
set(CORVALEN_HOMEPAGE "" CACHE STRING
  "The project's web address, whose docs/ holds the README's pictures (the AppStream homepage and screenshots)")
set(SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(OUTPUT ${CMAKE_BINARY_DIR}/org.corvalen.corvalen.metainfo.xml)
set(HOMEPAGE ${CORVALEN_HOMEPAGE})
include(${CMAKE_SOURCE_DIR}/cmake/Metainfo.cmake)
install(FILES ${OUTPUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvalen-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
  RENAME corvalen.xml)

# The icon is the program's own picture: the Trail run of the shipped solar
# system, drawn by the headless backend and averaged down, and the same as a
# scalable picture.
set(corvalen_icon_sizes 48 256 scalable)
set(corvalen_icons)
foreach(size ${corvalen_icon_sizes})
  if(size STREQUAL scalable)
    set(folder scalable)
    set(icon ${CMAKE_BINARY_DIR}/icons/scalable/corvalen.svg)
    set(drawn svg)
  else()
    set(folder ${size}x${size})
    set(icon ${CMAKE_BINARY_DIR}/icons/${folder}/corvalen.png)
    set(drawn ${size})
  endif()
  add_custom_command(OUTPUT ${icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${folder}
    COMMAND make_pictures --icon ${drawn} ${icon}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS make_pictures ${CMAKE_SOURCE_DIR}/SOLAR.CVN
    COMMENT "Drawing the ${folder} icon")
  list(APPEND corvalen_icons ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${folder}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${corvalen_icons})

# The licences: the copyright file, which holds the project's own (MIT) and
# covers the fonts whose glyphs are compiled in. The package has it alone, as
# Debian keeps the GPL's text in /usr/share/common-licenses; any other
# installation gets the texts beside it (the component licence_texts, which
# the package leaves out).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence_texts)
set(GPL2_TEXT /usr/share/common-licenses/GPL-2 CACHE FILEPATH "Text of the GNU GPL version 2")
if(EXISTS ${GPL2_TEXT})
  install(FILES ${GPL2_TEXT} DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence_texts)
endif()

set(CPACK_PACKAGE_NAME corvalen)
set(CPACK_PACKAGE_VENDOR "The Corvalen developers")
# The maintainer is named when the package is made (cmake/PackageDependencies.cmake).
set(CPACK_CORVALEN_BUG_ADDRESS "${CORVALEN_BUG_ADDRESS}")
set(CPACK_CORVALEN_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive gravitational N-body simulator")
set(CPACK_PACKAGE_DESCRIPTION
  "Corvalen keeps a catalogue of bodies in a hand-editable text file, edits it
in 80x25 text-mode dialogs, and animates up to 12 bodies under Newtonian
gravity in a 16-colour pixel graphics mode, in a window or in a terminal.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The package installs where the build was configured to, so that the paths
# compiled into the program and named in the manual page are the real ones.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# Everything but the licences' texts (see above).
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A simulator of physics, in /usr/bin with its manual in section 1, as the
# desktop entry files it under Science.
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the program really links and Recommends from
# those of the window module, both as dpkg-shlibdeps finds them, never typed by
# hand (cmake/PackageDependencies.cmake; CPack's own computation would make
# the module's libraries Depends too).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_CORVALEN_PROGRAM ${CMAKE_BINARY_DIR}/corvalen)
set(CPACK_CORVALEN_WINDOW_MODULE ${CMAKE_BINARY_DIR}/corvalen-window.so)
set(CPACK_CORVALEN_PNG_MODULE ${CMAKE_BINARY_DIR}/corvalen-png.so)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageDependencies.cmake)
set(CPACK_CORVALEN_DOC_DIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageChangelog.cmake)
include(CPack)
