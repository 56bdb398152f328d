# The command line: --help and --version answer and exit 0; anything else is
# refused with status 2; with neither a display nor a terminal the program says
# so and exits 1.
add_test(NAME cli.help COMMAND corvalen --help)
set_tests_properties(cli.help PROPERTIES PASS_REGULAR_EXPRESSION "Usage: corvalen")
add_test(NAME cli.version COMMAND corvalen --version)
set_tests_properties(cli.version PROPERTIES PASS_REGULAR_EXPRESSION "corvalen [0-9]+\\.[0-9]+")
add_test(NAME cli.unknown_argument COMMAND corvalen --frobnicate)
set_tests_properties(cli.unknown_argument PROPERTIES WILL_FAIL TRUE)
add_test(NAME cli.unknown_argument_status
  COMMAND sh -c "$<TARGET_FILE:corvalen> --frobnicate 2>&1; test $? -eq 2")
add_test(NAME cli.no_terminal_no_display
  COMMAND sh -c "env -u DISPLAY -u WAYLAND_DISPLAY setsid $<TARGET_FILE:corvalen> </dev/null >/dev/null 2>&1; test $? -eq 1")
