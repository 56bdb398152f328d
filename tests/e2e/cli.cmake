# The command line, GNU style: --help and --version answer and exit 0, 1 when
# their text cannot be written; a wrong line is refused with status 2 and a
# message that names the offending word; with neither a display nor a terminal
# the program says so and exits 1.
add_test(NAME cli.help COMMAND corvalen --help)
set_tests_properties(cli.help PROPERTIES PASS_REGULAR_EXPRESSION "Usage: corvalen \\[OPTION\\]\\.\\.\\. \\[FILE\\]")
# What the help must tell: the argument, the options, the keys that no screen
# of the program lists, the exit statuses, and where to report problems when
# the build was given an address; it names none otherwise.
if(CORVALEN_BUG_ADDRESS)
  set(report_topic "Report problems to <[^>]+@[^>]+>")
else()
  add_test(NAME cli.help_names_no_unconfigured_address COMMAND corvalen --help)
  set_tests_properties(cli.help_names_no_unconfigured_address PROPERTIES FAIL_REGULAR_EXPRESSION "Report problems|@")
endif()
foreach(topic "FILE is a body file" "--version" "--integer-scaling" "--record JOURNAL" "--replay JOURNAL" "--render JOURNAL OUT" "Ctrl\\+F11, Ctrl\\+F12" "Alt\\+Enter" "Ctrl\\+F5"
              "Space" "Exit status:" "\n      --  +end of the options" ${report_topic})
  string(MAKE_C_IDENTIFIER "${topic}" name)
  add_test(NAME cli.help_tells_${name} COMMAND corvalen --help)
  set_tests_properties(cli.help_tells_${name} PROPERTIES PASS_REGULAR_EXPRESSION "${topic}")
endforeach()
add_test(NAME cli.version COMMAND corvalen --version)
set_tests_properties(cli.version PROPERTIES
  PASS_REGULAR_EXPRESSION "^corvalen [0-9]+\\.[0-9]+\\.[0-9]+\nCopyright \\(C\\) [0-9]+ [^\n]+\nLicense MIT")

# Each line, its exit status and what the message must say ("" for nothing on
# standard error), run with neither a display nor a terminal.
set(cli_cases
  "help_to_full_disk|--help >/dev/full|1|write error"
  "version_to_full_disk|--version >/dev/full|1|write error"
  "unknown_option|--frobnicate|2|unrecognized option '--frobnicate'"
  "unknown_short_option|-x|2|invalid option '-x'"
  "help_with_a_file|--help x|2|extra operand 'x'"
  "file_with_version|x --version|2|extra operand 'x'"
  "two_files|a.cvn b.cvn|2|extra operand 'b.cvn'"
  "empty_file_name|''|2|invalid file name"
  "options_ended|-- -odd.cvn|1|needs a terminal or a graphical display"
  "integer_scaling|--integer-scaling mine.cvn|1|needs a terminal or a graphical display"
  "a_file|mine.cvn|1|needs a terminal or a graphical display"
  "a_dash_is_a_file_name|-|1|needs a terminal or a graphical display"
  "a_dash_and_a_file|- b.cvn|2|extra operand 'b.cvn'"
  "record_without_a_journal|--record|2|option requires an argument '--record'"
  "fps_without_render|--fps 10|2|only --render takes '--fps'"
  "render_to_another_kind_of_file|--render j.journal out.bmp|2|--render writes OUT.png or OUT.gif, not 'out.bmp'"
  "render_at_no_frames|--render j.journal --fps 0 out.png|2|invalid frame rate '0'"
  "render_while_recording|--render j.journal --record k out.png|2|--render does not go with '--record'"
  "replay_with_a_file|--replay j.journal x.cvn|2|extra operand 'x.cvn'"
  "replay_of_nothing|--replay /nonexistent.journal|1|/nonexistent.journal: the journal cannot be read: No such file"
  "render_of_another_file|--render=/etc/passwd out.png|1|/etc/passwd: line 1: this is not a Corvalen journal"
  "record_where_nothing_is_written|--record /nonexistent/j|1|the journal /nonexistent/j cannot be written: No such file or directory"
  "no_terminal_no_display||1|needs a terminal or a graphical display, and has neither: run corvalen from a terminal (over ssh, with ssh -t)")
foreach(case ${cli_cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 arguments)
  list(GET fields 2 status)
  list(GET fields 3 message)
  add_test(NAME cli.${name}
    COMMAND sh -c "err=$({ env -u DISPLAY -u WAYLAND_DISPLAY setsid $<TARGET_FILE:corvalen> ${arguments} </dev/null; } 2>&1 >/dev/null); s=$?; echo \"status $s: $err\"; test $s -eq ${status} && case \"$err\" in *\"${message}\"*) true;; *) false;; esac")
endforeach()

# Under a file-size limit, writing --help to a file fails (EFBIG) rather than
# the kernel ending the program with SIGXFSZ: the status still says so.
add_test(NAME cli.help_over_a_file_size_limit
  COMMAND sh -c "out=$(mktemp) || exit 1; err=$( (ulimit -f 0; exec $<TARGET_FILE:corvalen> --help >\"$out\") 2>&1); s=$?; rm -f \"$out\"; echo \"status $s: $err\"; test $s -eq 1 && case \"$err\" in *'write error'*) true;; *) false;; esac")

# A render that cannot write its file whole (here the file-size limit) fails
# and leaves no file behind that could be taken for the animation.
add_test(NAME cli.render_over_a_file_size_limit
  COMMAND sh -c "dir=$(mktemp -d) || exit 1; err=$( (ulimit -f 8; exec $<TARGET_FILE:corvalen> --render ${CMAKE_SOURCE_DIR}/docs/demo.journal \"$dir/demo.png\") 2>&1); s=$?; ls \"$dir\"; left=$(ls -A \"$dir\"); rm -rf \"$dir\"; echo \"status $s: $err\"; test $s -eq 1 && test -z \"$left\" && case \"$err\" in *'cannot write'*) true;; *) false;; esac")
