# The AppStream metainfo, from packaging/corvalen.metainfo.xml.in: with a
# homepage, it names it and the README's pictures below it (docs/) as the
# screenshots, which AppStream wants as web addresses; without one, neither.
# Included by cmake/Install.cmake, and run by the installation's test as
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DPROJECT_VERSION=... [-DHOMEPAGE=...] -P cmake/Metainfo.cmake
set(HOMEPAGE_AND_SCREENSHOTS "")
if(HOMEPAGE)
  string(REGEX REPLACE "/+$" "" base "${HOMEPAGE}")
  set(kind " type=\"default\"")
  string(APPEND HOMEPAGE_AND_SCREENSHOTS "  <url type=\"homepage\">${base}/</url>\n  <screenshots>\n")
  foreach(shot "title.png=The title screen and main menu" "simulation_trail.png=The inner solar system in Trail mode"
               "edit_form.png=The edit form, with every value of one body" "data_report.png=A page of the data report"
               "web_page.png=Corvalen in a browser tab")
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${shot}")
    string(APPEND HOMEPAGE_AND_SCREENSHOTS "    <screenshot${kind}>\n      <caption>${CMAKE_MATCH_2}</caption>\n"
                  "      <image>${base}/docs/${CMAKE_MATCH_1}</image>\n    </screenshot>\n")
    set(kind "")
  endforeach()
  string(APPEND HOMEPAGE_AND_SCREENSHOTS "  </screenshots>\n")
endif()
configure_file(${SOURCE_DIR}/packaging/corvalen.metainfo.xml.in ${OUTPUT} @ONLY)
