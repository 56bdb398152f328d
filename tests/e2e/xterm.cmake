# The real program in xterm with sixel graphics under a private Xvfb: the
# picture in the terminal's pixels is the framebuffer (skipped when xterm,
# Xvfb or xdotool is missing).
add_test(NAME xterm.sixel_picture
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/xterm/run_xterm_e2e.sh ${CMAKE_BINARY_DIR}/corvalen
    ${CMAKE_CURRENT_BINARY_DIR}/e2e-xterm-sixel
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
set_tests_properties(xterm.sixel_picture PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
# The same inside a tmux pane that is not at the terminal's top left: the image
# over the pane where tmux passes it through, braille where it does not.
foreach(scenario passthrough no-passthrough)
  add_test(NAME xterm.tmux_${scenario}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/xterm/run_xterm_tmux_e2e.sh ${CMAKE_BINARY_DIR}/corvalen
      ${CMAKE_CURRENT_BINARY_DIR}/e2e-xterm-tmux-${scenario} ${scenario}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(xterm.tmux_${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endforeach()
