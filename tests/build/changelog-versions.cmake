# The project builds whatever Debian revision, rebuild or backport the changelog's newest entry
# names, as long as its upstream version is the project's, and refuses any other upstream version.
# For each case a copy of the sources gets the entry on top of its changelog, dated a month after
# the release, and is configured in its own folder; the manual page is then written, with no
# SOURCE_DATE_EPOCH, so its date shows the release day the build took: still that of the first
# entry of the version, as the metainfo says.
#   cmake -D SOURCE_DIR=... -D WORK_DIR=... -P changelog-versions.cmake

# "<sentence>|<version>|accepted or refused"
set(cases
    "a first Debian revision|1.0.0-1|accepted"
    "a second Debian revision with an epoch|1:1.0.0-2|accepted"
    "a rebuild of the archive (binNMU)|1.0.0-1+b1|accepted"
    "a backport to Debian 12|1.0.0-1~bpo12+1|accepted"
    "a rebuild of a native package|1.0.0+b1|accepted"
    "a later upstream release|1.0.1-1|refused"
    "a release candidate before this release|1.0.0~rc1-1|refused")

file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" project_line REGEX "^project\\(volmik VERSION ")
string(REGEX REPLACE ".* VERSION ([0-9.]+) .*" "\\1" project_version "${project_line}")
file(READ "${SOURCE_DIR}/desktop/org.volmik.Volmik.metainfo.xml" metainfo)
string(REGEX MATCH "<release version=\"${project_version}\" date=\"([0-9-]+)\"" release
       "${metainfo}")
set(release_day "${CMAKE_MATCH_1}")
if(release_day STREQUAL "")
  message(FATAL_ERROR "the metainfo has no release ${project_version}")
endif()

file(REMOVE_RECURSE "${WORK_DIR}")
set(source "${WORK_DIR}/source")
file(COPY "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/LICENSE" "${SOURCE_DIR}/rules"
          "${SOURCE_DIR}/window" "${SOURCE_DIR}/desktop" "${SOURCE_DIR}/man"
     DESTINATION "${source}")
file(READ "${SOURCE_DIR}/debian/changelog" changelog)

set(failures "")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 sentence)
  list(GET fields 1 version)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  file(WRITE "${source}/debian/changelog"
       "volmik (${version}) unstable; urgency=medium\n\n  * The entry under test.\n\n"
       " -- The VOLMIK developers <volmik@example.org>  Fri, 15 Jan 2027 12:00:00 +0000\n\n"
       "${changelog}")
  set(build "${WORK_DIR}/build-${index}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=SOURCE_DATE_EPOCH
            "${CMAKE_COMMAND}" -S "${source}" -B "${build}" -D VOLMIK_BUILD_TESTS=OFF
            -D VOLMIK_BUILD_TOOLS=OFF
    RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE errors)
  if(expected STREQUAL "refused")
    if(configured EQUAL 0)
      list(APPEND failures "${sentence} (${version}) was built")
    elseif(NOT errors MATCHES "newest entry, ${version}, is not of version ${project_version}")
      list(APPEND failures "${sentence} (${version}) was refused for another reason:\n${errors}")
    else()
      message(STATUS "refused as it should be: ${sentence} (${version})")
    endif()
    continue()
  endif()
  if(NOT configured EQUAL 0)
    list(APPEND failures "${sentence} (${version}) was refused:\n${errors}")
    continue()
  endif()
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=SOURCE_DATE_EPOCH
            "${CMAKE_COMMAND}" --build "${build}" --target volmik-man-pages
    RESULT_VARIABLE built OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT built EQUAL 0)
    list(APPEND failures "${sentence} (${version}): the manual page was not written:\n${errors}")
    continue()
  endif()
  file(STRINGS "${build}/man/man6/volmik.6" heading REGEX "^\\.TH ")
  if(NOT heading MATCHES "\"${release_day}\"")
    list(APPEND failures "${sentence} (${version}): the page is not dated ${release_day}: ${heading}")
    continue()
  endif()
  message(STATUS "built as release ${project_version} of ${release_day}: ${sentence} (${version})")
endforeach()

if(failures)
  list(JOIN failures "\n" listed)
  message(FATAL_ERROR "${listed}")
endif()
