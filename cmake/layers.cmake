# The one table of layers: which part of src/ may include which. Every build
# reads it: the native one (CMakeLists.txt) and the browser's (cmake/web.cmake)
# link each subsystem's library to the layers it names here, and both run the
# check (cmake/check_layers.cmake) that fails the build on an include the table
# does not allow, naming the file, the include and the rule.
#
# A unit is a folder of src/, or one file where it needs more than its folder;
# it may include its own headers and those of the units it names. Units are
# not nested: src/platform names the platform's core, and each backend folder
# is a unit of its own, so nothing above the platform can reach a backend.
set(CORVALEN_LAYERS
  # unit                 may include
  "platform/private      : "
  "platform              : platform/private"
  "platform/terminal     : platform platform/private"
  "platform/window       : platform platform/private"
  "platform/web          : platform platform/private"
  # Start-up alone picks among the real backends.
  "platform/startup.cpp  : platform platform/private platform/terminal platform/window"
  # The subsystems, from the bottom up; each links the libraries it names, in
  # this order.
  "catalogue             : "
  "fieldedit             : platform"
  "textui                : catalogue platform"
  "sim                   : catalogue textui platform"
  "dialogs               : fieldedit textui catalogue platform"
  "shell                 : dialogs sim fieldedit textui catalogue platform")

# The folders a quoted include is looked up in after the including file's own,
# as the compiler does with the include paths the targets give it.
set(CORVALEN_INCLUDE_ROOTS "" platform/private)

# The units that unit may include, into out.
function(corvalen_layer_uses unit out)
  foreach(row IN LISTS CORVALEN_LAYERS)
    string(REGEX MATCH "^([^ :]+) *:(.*)$" matched "${row}")
    if(CMAKE_MATCH_1 STREQUAL unit)
      string(STRIP "${CMAKE_MATCH_2}" uses)
      separate_arguments(uses UNIX_COMMAND "${uses}")
      set(${out} ${uses} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${unit} is not in the table of layers (cmake/layers.cmake)")
endfunction()

# A build step that runs the check over src/ whenever a source or the table
# changes, and that the given targets wait for, so that a broken rule stops
# `cmake --build` before anything is compiled.
function(corvalen_check_layers)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
       ${CMAKE_SOURCE_DIR}/src/*.inc)
  set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/src -DLAYERS_FILE=${CMAKE_SOURCE_DIR}/cmake/layers.cmake
            -DSTAMP=${stamp} -P ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/layers.cmake ${CMAKE_SOURCE_DIR}/cmake/check_layers.cmake
    COMMENT "Checking the includes against the table of layers")
  add_custom_target(layers ALL DEPENDS ${stamp})
  foreach(target IN LISTS ARGN)
    add_dependencies(${target} layers)
  endforeach()
endfunction()
