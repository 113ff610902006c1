# Installs the built project into STAGE/usr and checks that a desktop finds there the program,
# its launcher, its icon at every size in SIZES, valid software-centre metadata, the changelog and
# the manual pages.
# cmake -D BUILD_DIR=... -D STAGE=... -D APP_ID=... -D BINDIR=bin -D "SIZES=32;48" -P checkinstall.cmake

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${STAGE})
set(prefix ${STAGE}/usr)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

set(expected
    ${BINDIR}/volmik
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/doc/volmik/copyright
    share/doc/volmik/changelog.gz
    share/man/man6/volmik.6.gz
    share/man/fr/man6/volmik.6.gz)
foreach(size IN LISTS SIZES)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
set(missing "")
foreach(file IN LISTS expected)
  if(NOT EXISTS ${prefix}/${file})
    list(APPEND missing ${file})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "Not installed under ${prefix}: ${missing}")
endif()

file(STRINGS ${prefix}/share/applications/${APP_ID}.desktop entry)
# Task bars and docks find an X11 window's launcher, and so its name and icon, by the window's
# class, which Qt's X11 platform makes from the program's name.
foreach(line "Exec=volmik" "Icon=${APP_ID}" "StartupWMClass=volmik")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "The launcher lacks the line ${line}")
  endif()
endforeach()

# Also checks that the metadata's launchable names a launcher present in the tree.
include(${CMAKE_CURRENT_LIST_DIR}/appstream.cmake)
volmik_validate_appstream(validate-tree ${STAGE})
