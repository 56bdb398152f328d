# The browser build, under emscripten: the whole program compiled to
# WebAssembly into one script with the module inlined (tools/build_web.sh puts
# it into the page), and the tables that must give the same results there as
# natively, run under node. None of SDL, curses, libpng or zlib goes in.
#
# The glyphs are embedded by font_embed, a tool of the host: the build script
# makes font_data.cpp natively and names it here.
set(CORVALEN_FONT_DATA "" CACHE FILEPATH "font_data.cpp made by a host build of font_embed")
if(NOT EXISTS "${CORVALEN_FONT_DATA}")
  message(FATAL_ERROR "The browser build needs CORVALEN_FONT_DATA (see tools/build_web.sh)")
endif()

include_directories(${CMAKE_SOURCE_DIR}/src)
# Copies and fills as the machine's own instructions: without them every block
# of 512 bytes or more is copied by a call out to the script. And the 128-bit
# lanes every current browser has, which the compiler may use wherever the
# result is the same to the bit (no contraction, no reassociation: see the
# options above; the gravity tests below hold it to that).
add_compile_options(-mbulk-memory -msimd128)
add_link_options(-mbulk-memory -msimd128)
set(platform_dir ${CMAKE_SOURCE_DIR}/src/platform)

function(web_platform_target name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PRIVATE ${platform_dir}/private)
  target_compile_definitions(${name} PRIVATE CORVALEN_PLATFORM_INSIDE)
endfunction()

# The console core with the screen renderer: everything of the platform's
# folder but the PNG writer and its module, the headless backend and the
# native start-up and module loading.
file(GLOB web_core_sources CONFIGURE_DEPENDS ${platform_dir}/*.cpp)
list(FILTER web_core_sources EXCLUDE REGEX "/(png_writer|png_module|screenshot|program_modules|headless|headless_png|startup|animation_writer|render)\\.cpp$")
web_platform_target(platform ${web_core_sources} ${CORVALEN_FONT_DATA})

# The fourth backend, and the start-up that picks it.
file(GLOB web_backend_sources CONFIGURE_DEPENDS ${platform_dir}/web/*.cpp)
web_platform_target(platform_web ${web_backend_sources})
target_link_libraries(platform_web PUBLIC platform)

# The subsystems above the platform, each linked to what the table of layers
# (cmake/layers.cmake) lets it use; the gravity step takes its lanes for this
# machine.
include(${CMAKE_SOURCE_DIR}/src/sim/gravity_lanes.cmake)
set(web_layers catalogue fieldedit textui sim dialogs shell)
foreach(layer IN LISTS web_layers)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${layer}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$|/gravity_lanes_[^/]*\\.cpp$")
  set(extra_sources)
  if(layer STREQUAL "sim")
    corvalen_gravity_lanes_sources(extra_sources)
  endif()
  add_library(${layer} STATIC ${sources} ${extra_sources})
  corvalen_layer_uses(${layer} uses)
  target_link_libraries(${layer} PUBLIC ${uses})
endforeach()
corvalen_check_layers(platform platform_web ${web_layers})

# Every wait of the program suspends it and gives the browser its turn.
set(web_link_options -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
    -sEXPORTED_RUNTIME_METHODS=[FS] -sFORCE_FILESYSTEM=1)

add_executable(corvalen_web ${CMAKE_SOURCE_DIR}/src/shell/main.cpp)
target_link_libraries(corvalen_web PRIVATE shell platform_web)
include(${CMAKE_SOURCE_DIR}/cmake/ProgramDefinitions.cmake)
corvalen_program_definitions(corvalen_web)
# The examples where the program looks for them (its configured data folder),
# and the page's menu of them, which is told that folder.
set(web_examples_dir ${CMAKE_INSTALL_FULL_DATADIR}/corvalen/examples)
set(CORVALEN_EXAMPLES_DIR ${web_examples_dir})
configure_file(${CMAKE_SOURCE_DIR}/src/platform/web/web_examples.js ${CMAKE_BINARY_DIR}/web_examples.js @ONLY)
file(GLOB web_examples CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/examples/*)
# The page's scripts, run before the module in this order.
set(web_scripts ${CMAKE_SOURCE_DIR}/src/platform/web/web_page.js ${CMAKE_SOURCE_DIR}/src/platform/web/web_touch.js
  ${CMAKE_BINARY_DIR}/web_examples.js ${CMAKE_SOURCE_DIR}/src/platform/web/web_share.js)
list(TRANSFORM web_scripts PREPEND "SHELL:--pre-js " OUTPUT_VARIABLE web_pre_js)
target_link_options(corvalen_web PRIVATE ${web_link_options} -sENVIRONMENT=web ${web_pre_js}
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/SOLAR.CVN@/SOLAR.CVN"
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/examples@${web_examples_dir}")
set(web_link_depends ${web_scripts} ${CMAKE_SOURCE_DIR}/SOLAR.CVN ${web_examples})
set_target_properties(corvalen_web PROPERTIES OUTPUT_NAME corvalen SUFFIX .js
  LINK_DEPENDS "${web_link_depends}"
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# Tables that must hold in the WebAssembly build as natively, under node,
# with GoogleTest built from the sources Debian ships.
if(CORVALEN_TESTS)
  set(gtest_root /usr/src/googletest/googletest)
  add_library(web_gtest STATIC ${gtest_root}/src/gtest-all.cc ${gtest_root}/src/gtest_main.cc)
  target_include_directories(web_gtest SYSTEM PUBLIC ${gtest_root}/include PRIVATE ${gtest_root})
  target_compile_definitions(web_gtest PUBLIC GTEST_HAS_PTHREAD=0)
  find_program(NODE_EXECUTABLE node REQUIRED)
  enable_testing()
  function(corvalen_web_test name filter)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE web_gtest)
    # The real file system, for the tests that read the shipped catalogue; they
    # run in the build folder and find the sources through CORVALEN_SOURCE_DIR.
    target_link_options(${name} PRIVATE -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1
                        -sEXIT_RUNTIME=1)
    set_target_properties(${name} PROPERTIES SUFFIX .js)
    add_test(NAME web.${name} COMMAND ${NODE_EXECUTABLE} $<TARGET_FILE:${name}> --gtest_filter=${filter}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(web.${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "CORVALEN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endfunction()
  corvalen_web_test(web_keys_tests * ${CMAKE_SOURCE_DIR}/tests/web/web_keys_test.cpp
                    ${CMAKE_SOURCE_DIR}/src/platform/web/web_keys.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp437.cpp)
  # The browser's C library takes any locale name and keeps the decimal point,
  # so the comma locale that test needs cannot be had there.
  corvalen_web_test(number_text_tests -CommaLocaleTest.*
                    ${CMAKE_SOURCE_DIR}/tests/catalogue/number_text_test.cpp)
  target_link_libraries(number_text_tests PRIVATE catalogue)
  target_include_directories(number_text_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # The gravity step to the bit, against the unoptimised literal loop and the
  # golden cluster: the browser's simulation is the same as everywhere else.
  set(sim_tests ${CMAKE_SOURCE_DIR}/tests/sim)
  set_source_files_properties(${sim_tests}/gravity_literal_unoptimised.cpp PROPERTIES COMPILE_OPTIONS -O0)
  corvalen_web_test(gravity_tests * ${sim_tests}/gravity_test.cpp ${sim_tests}/gravity_golden_test.cpp
                    ${sim_tests}/gravity_literal_unoptimised.cpp ${sim_tests}/gravity_lanes_generic.cpp)
  target_link_libraries(gravity_tests PRIVATE sim)
  target_compile_options(gravity_tests PRIVATE "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web_compat/bit_cast.h")
  target_include_directories(gravity_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests ${sim_tests})

  # The whole program on the headless console: a journal recorded natively
  # replays here to the same screens and saved files (tools/ci_web.sh runs it).
  web_platform_target(web_headless ${platform_dir}/headless.cpp)
  target_link_libraries(web_headless PUBLIC platform)
  add_executable(replay_check ${CMAKE_SOURCE_DIR}/tests/replay/replay_check.cpp)
  target_include_directories(replay_check PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(replay_check PRIVATE shell web_headless)
  target_link_options(replay_check PRIVATE -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1
                      -sEXIT_RUNTIME=1)
  set_target_properties(replay_check PROPERTIES SUFFIX .js)
endif()
