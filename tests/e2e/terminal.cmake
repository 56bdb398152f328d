# The real program in a detached 80x25 (or 80x24) tmux session, driven with send-keys and
# read back with capture-pane (skipped when tmux is missing).
# Every signal whose default ends the process, besides the three that end it
# tidily; SIGXFSZ has its own scenario (file_size_limit).
set(ending_signals QUIT USR1 USR2 ALRM PIPE XCPU VTALRM PROF SYS TRAP IO PWR RTMIN RTMAX)
list(TRANSFORM ending_signals PREPEND signal- OUTPUT_VARIABLE signal_scenarios)
foreach(scenario menu simulate menu-80x24 simulate-80x24 mouse mouse-80x24 status-80x26 status-80x30 status-80x31
    suspend dumb sigterm sighup sigint signal_ignored file_size_limit enlarged damaged-window damaged-png setsid su
    ${signal_scenarios})
  add_test(NAME terminal.${scenario}
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/e2e/terminal/run_terminal_e2e.sh
      ${CMAKE_BINARY_DIR}/corvalen ${CMAKE_CURRENT_BINARY_DIR}/e2e-terminal-${scenario} ${scenario}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(terminal.${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 90)
endforeach()
