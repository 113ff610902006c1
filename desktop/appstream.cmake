# Validates AppStream metadata with appstreamcli in its strictest mode, where every error,
# warning, info and pedantic finding fails, except the findings named below, each allowed for one reason.
# cmake -D COMMAND=validate|validate-tree -D TARGET=<file or tree> -P appstream.cmake, or
# include() it and call volmik_validate_appstream(<command> <target>).

cmake_minimum_required(VERSION 3.25)

# "<tag> [<hint>]" exactly as appstreamcli prints them.
set(VOLMIK_APPSTREAM_ALLOWED
    # The project has no web site for a homepage link.
    "url-homepage-missing"
    # The metainfo names its developers both ways: in the <developer> block of AppStream 1.0
    # (Debian 13), which AppStream 0.16 (Debian 12) does not know yet, and in the <developer_name>
    # that the software centres of 0.16 read and 1.0 calls deprecated.
    "unknown-tag developer"
    "developer-name-tag-deprecated"
    # AppStream would have the id in lower case. It is also the name of the desktop entry and its
    # icon, and the application id the program gives Wayland compositors and X11 task bars to
    # find that entry, all of them installed under it: a launcher a pupil has pinned to a panel
    # names it. The desktop-entry and D-Bus conventions allow the case, and reverse-DNS ids such as
    # org.gnome.TextEditor keep it.
    "cid-contains-uppercase-letter org.volmik.Volmik")

function(volmik_validate_appstream command target)
  execute_process(COMMAND appstreamcli ${command} --no-net --strict --pedantic ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  message("${output}${errors}")
  if(result EQUAL 0)
    return()
  endif()
  # Every counted finding must be an allowed one, or the validation fails as it stands.
  string(REGEX MATCHALL "(errors|warnings|infos|pedantic): [0-9]+" counts "${output}")
  set(counted 0)
  foreach(count IN LISTS counts)
    string(REGEX REPLACE ".*: " "" n "${count}")
    math(EXPR counted "${counted} + ${n}")
  endforeach()
  string(REPLACE "\n" ";" lines "${output}")
  set(allowed 0)
  foreach(line IN LISTS lines)
    if(line MATCHES "^ *[EWIP]: [^ ]+: (.*)$")
      if(NOT CMAKE_MATCH_1 IN_LIST VOLMIK_APPSTREAM_ALLOWED)
        message(FATAL_ERROR "appstreamcli ${command}: not allowed: ${line}")
      endif()
      math(EXPR allowed "${allowed} + 1")
    endif()
  endforeach()
  if(counted EQUAL 0 OR NOT allowed EQUAL counted)
    message(FATAL_ERROR "appstreamcli ${command} failed (${result}) beyond the allowed findings")
  endif()
  message("appstreamcli ${command}: passed, its ${counted} finding(s) all allowed")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  volmik_validate_appstream(${COMMAND} ${TARGET})
endif()
