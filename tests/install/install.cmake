# The installation into a temporary prefix, checked as a user meets it.
add_test(NAME install.prefix
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_install_test.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/install-prefix)
set_tests_properties(install.prefix PROPERTIES TIMEOUT 150)
