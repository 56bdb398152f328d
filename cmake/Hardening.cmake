# Release builds carry Debian's hardening: the flags `dpkg-buildflags` gives
# with hardening=+all, less its -O2 and -g (the build chooses its own
# optimisation): functions fortified against overflows, the stack protector,
# format strings checked, read-only relocations bound at start-up. None of
# them touches floating-point arithmetic, so the physics and the number texts
# keep their bits; the golden tables run with them on.
option(CORVALEN_HARDENING "Build Release binaries with Debian's hardening flags" ON)
if(CORVALEN_HARDENING)
  set(release $<CONFIG:Release>)
  # -U first: a compiler that defines _FORTIFY_SOURCE itself would warn.
  add_compile_options($<${release}:-U_FORTIFY_SOURCE> $<${release}:-D_FORTIFY_SOURCE=2>
                      $<${release}:-fstack-protector-strong> $<${release}:-Wformat>
                      $<${release}:-Werror=format-security> $<${release}:-Wdate-time>)
  add_link_options($<${release}:LINKER:-z,relro> $<${release}:LINKER:-z,now>)
endif()
