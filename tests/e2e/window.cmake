# The real program in a window under Xvfb, driven with xdotool (skipped when
# either is missing). Each test starts its own X server on a free display.
add_executable(window_screenshot_check ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window/screenshot_check.cpp)
target_link_libraries(window_screenshot_check PRIVATE platform_png)

# Under the sanitizers the window draws with SDL's software renderer: the GL
# drivers that SDL otherwise loads and unloads again leave allocations behind
# that the leak checker can no longer trace to a library, so they cannot be
# told apart from ours.
set(window_e2e_environment "")
if(CORVALEN_SANITIZE)
  set(window_e2e_environment
    "SDL_RENDER_DRIVER=software;SDL_FRAMEBUFFER_ACCELERATION=0;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/e2e/window/lsan.supp")
endif()

foreach(scenario walk mouse sigterm fullscreen-1366x768 fullscreen-1920x1080 replay)
  add_test(NAME window.${scenario}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window/run_window_e2e.sh
      ${CMAKE_BINARY_DIR}/corvalen $<TARGET_FILE:window_screenshot_check>
      ${CMAKE_CURRENT_BINARY_DIR}/e2e-window-${scenario} ${scenario} $<TARGET_FILE:replay_check>
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(window.${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120
    ENVIRONMENT "${window_e2e_environment}")
endforeach()

# SDL's wake-up message that reaches the X server after its window is gone:
# its error must not end the program (other X errors still do).
find_package(X11)
if(X11_FOUND)
  add_executable(window_late_wakeup_check ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window/late_wakeup_check.cpp)
  target_link_libraries(window_late_wakeup_check PRIVATE platform_window X11::X11)
  add_test(NAME window.late_wakeup
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/window/run_with_xvfb.sh
      ${CMAKE_CURRENT_BINARY_DIR}/e2e-window-late-wakeup $<TARGET_FILE:window_late_wakeup_check>)
  set_tests_properties(window.late_wakeup PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 60)
endif()
