# Run by cpack once the package's files are staged, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS): the changelog of this native package, in
# Debian's form and compressed, signed by the package's maintainer.
set(doc_dir "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_CORVALEN_DOC_DIR}")
set(MAINTAINER "${CPACK_DEBIAN_PACKAGE_MAINTAINER}")
configure_file("${CPACK_CORVALEN_CHANGELOG}" "${doc_dir}/changelog" @ONLY)
# -n: no name or time in the header, so that the same changelog gives the same bytes.
execute_process(COMMAND gzip -9 -n -f "${doc_dir}/changelog" RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${doc_dir}/changelog")
endif()
