# Run by cpack before it packages (CPACK_PROJECT_CONFIG_FILE): the Debian
# package's Depends are what dpkg-shlibdeps finds for the program itself, and
# its Recommends what it finds for the window and PNG modules beyond those, so that a
# machine without a desktop installs no window library, and the program still
# runs there in the terminal. And its maintainer.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

# The maintainer: the address the build was given for problems, else whoever
# makes the package, named as Debian's own tools take it (DEBFULLNAME and
# DEBEMAIL, or DEBEMAIL as "Name <address>"). No address is made up.
if(CPACK_CORVALEN_BUG_ADDRESS)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Corvalen developers <${CPACK_CORVALEN_BUG_ADDRESS}>")
elseif("$ENV{DEBEMAIL}" MATCHES "<.+@.+>")
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "$ENV{DEBEMAIL}")
elseif("$ENV{DEBEMAIL}" MATCHES ".+@.+")
  set(name "$ENV{DEBFULLNAME}")
  if(NOT name)
    set(name "The Corvalen developers")
  endif()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${name} <$ENV{DEBEMAIL}>")
else()
  message(FATAL_ERROR "The package needs a maintainer: set DEBEMAIL (and DEBFULLNAME) to yours, or "
                      "configure the build with -DCORVALEN_BUG_ADDRESS=...")
endif()
message(STATUS "Maintainer: ${CPACK_DEBIAN_PACKAGE_MAINTAINER}")

function(corvalen_shlibdeps out)
  set(work ${CPACK_PACKAGE_DIRECTORY}/_shlibdeps)
  file(MAKE_DIRECTORY ${work}/debian)
  file(WRITE ${work}/debian/control "Source: corvalen\n\nPackage: corvalen\nArchitecture: any\n")
  # Undefined symbols are expected of the module: the program provides them.
  execute_process(COMMAND dpkg-shlibdeps -O --warnings=0 ${ARGN}
    WORKING_DIRECTORY ${work} OUTPUT_VARIABLE output ERROR_VARIABLE error RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-shlibdeps ${ARGN} failed: ${error}")
  endif()
  string(REGEX MATCH "shlibs:Depends=([^\n]*)" match "${output}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

corvalen_shlibdeps(depends ${CPACK_CORVALEN_PROGRAM})
corvalen_shlibdeps(module_depends ${CPACK_CORVALEN_WINDOW_MODULE} ${CPACK_CORVALEN_PNG_MODULE})

string(REPLACE ", " ";" depends_list "${depends}")
set(depends_names)
foreach(entry IN LISTS depends_list)
  string(REGEX MATCH "^[^ ]+" name "${entry}")
  list(APPEND depends_names ${name})
endforeach()
string(REPLACE ", " ";" module_list "${module_depends}")
set(recommends_list)
foreach(entry IN LISTS module_list)
  string(REGEX MATCH "^[^ ]+" name "${entry}")
  list(FIND depends_names "${name}" found)
  if(found EQUAL -1)
    list(APPEND recommends_list "${entry}")
  endif()
endforeach()
string(REPLACE ";" ", " recommends "${recommends_list}")

set(CPACK_DEBIAN_PACKAGE_DEPENDS "${depends}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "${recommends}")
message(STATUS "Depends: ${depends}")
message(STATUS "Recommends: ${recommends}")
