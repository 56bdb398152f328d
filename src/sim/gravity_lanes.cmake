# The gravity step's source files for the processor being built for. Lanes
# exist for x86-64 only, each instruction set in a file of its own compiled
# for that set alone, so that the rest of the program keeps to the baseline
# and the step can choose its width at run time; the browser build has
# WebAssembly's two-double lanes; other processors build the literal loop.
# Shared by the program's build and the cross-built tests.
function(corvalen_gravity_lanes_sources out)
  set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set_source_files_properties(${dir}/gravity_lanes_x86_avx.cpp PROPERTIES COMPILE_OPTIONS -mavx)
    set_source_files_properties(${dir}/gravity_lanes_x86_avx512.cpp PROPERTIES COMPILE_OPTIONS -mavx512f)
    set(${out} ${dir}/gravity_lanes_x86.cpp ${dir}/gravity_lanes_x86_sse2.cpp ${dir}/gravity_lanes_x86_avx.cpp
        ${dir}/gravity_lanes_x86_avx512.cpp PARENT_SCOPE)
  elseif(EMSCRIPTEN)
    # The page is built with WebAssembly's 128-bit lanes (cmake/web.cmake).
    set(${out} ${dir}/gravity_lanes_wasm.cpp PARENT_SCOPE)
  else()
    set(${out} ${dir}/gravity_lanes_portable.cpp PARENT_SCOPE)
  endif()
endfunction()
