# The layer check over a small tree of its own: a base with a private folder
# and a backend, a middle layer on it and a top layer on both, and one file of
# the base that may reach the backend. Each case adds one source with one
# include line to that tree and runs the check on it.
#   cmake -DCHECKER=cmake/check_layers.cmake -DWORK_DIR=scratch -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.20)
set(tree ${WORK_DIR}/tree)
set(table ${tree}/cmake/layers.cmake)

# path | include line | "pass", or what the report must say
set(cases
  "mid/m.cpp|#include \"base/a.h\"|pass"
  "mid/m.cpp|#include \"top/t.h\"|src/mid/m.cpp includes \"top/t.h\" of top, but mid may include only mid itself, base"
  "mid/m.cpp|  #  include \"top/t.h\"|src/mid/m.cpp includes \"top/t.h\" of top"
  "mid/m.cpp|#include <top/t.h>|src/mid/m.cpp includes <top/t.h> of top"
  "base/a.h|#include \"mid/m.h\"|src/base/a.h includes \"mid/m.h\" of mid, but base may include only base itself, base/private"
  "top/t.cpp|#include \"base/back/b.h\"|src/top/t.cpp includes \"base/back/b.h\" of base/back, but top may include only top itself, mid, base"
  "base/other.cpp|#include \"base/back/b.h\"|src/base/other.cpp includes \"base/back/b.h\" of base/back"
  "base/start.cpp|#include \"base/back/b.h\"|pass"
  "base/back/x.cpp|#include \"b.h\"|pass"
  "base/x.cpp|#include \"p.h\"|pass"
  "mid/m.cpp|#include \"p.h\"|src/mid/m.cpp includes \"p.h\" of base/private"
  "mid/m.cpp|#include <vector>|pass"
  "mid/m.cpp|#include \"SDL.h\"|pass"
  "mid/m.cpp|// #include \"top/t.h\"|pass"
  "stray/s.cpp|#include <vector>|src/stray/s.cpp: its folder stray is not in the table of layers")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 path)
  list(GET fields 1 line)
  list(GET fields 2 expected)

  file(REMOVE_RECURSE ${tree})
  file(WRITE ${table} [[
set(CORVALEN_LAYERS
  "base/private   : "
  "base           : base/private"
  "base/back      : base"
  "base/start.cpp : base base/back"
  "mid            : base"
  "top            : mid base")
set(CORVALEN_INCLUDE_ROOTS "" base/private)
]])
  foreach(header base/a.h base/back/b.h base/private/p.h mid/m.h top/t.h)
    file(WRITE ${tree}/src/${header} "#pragma once\n")
  endforeach()
  file(WRITE ${tree}/src/${path} "#pragma once\n${line}\n")

  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree}/src -DLAYERS_FILE=${table} -P ${CHECKER}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CMake wraps a long message; the fault lines themselves stay whole.
  string(REGEX REPLACE "\n[ \t]*" " " output "${output}")
  if(expected STREQUAL "pass")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "${path} with '${line}': refused, but the table allows it:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${path} with '${line}': passed, but the table forbids it")
    math(EXPR failures "${failures} + 1")
  else()
    string(FIND "${output}" "${expected}" at)
    if(at LESS 0 OR NOT output MATCHES "cmake/layers\\.cmake")
      message(SEND_ERROR "${path} with '${line}': the report does not say\n  ${expected}\n"
                         "and name the table; it says:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layer check failed")
endif()
