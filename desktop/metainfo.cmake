# Writes the metainfo as it is installed: with the home page link and the screenshots when
# HOMEPAGE names the project's home page, without them when it is empty.
#   cmake -D SOURCE=... -D OUTPUT=... -D HOMEPAGE=<https://...> -P metainfo.cmake

cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}" metainfo)
if(HOMEPAGE)
  string(REGEX REPLACE "/$" "" HOMEPAGE "${HOMEPAGE}")
  string(REPLACE "@VOLMIK_HOMEPAGE@" "${HOMEPAGE}" metainfo "${metainfo}")
else()
  string(REGEX REPLACE "\n *<!-- AppStream takes a home page[^>]*-->" "" metainfo "${metainfo}")
  string(REGEX REPLACE "\n *<url type=\"homepage\">@VOLMIK_HOMEPAGE@</url>" "" metainfo
                       "${metainfo}")
  string(REGEX REPLACE "\n *<screenshots>.*</screenshots>\n" "" metainfo "${metainfo}")
endif()
if(metainfo MATCHES "@VOLMIK_HOMEPAGE@")
  message(FATAL_ERROR "${SOURCE} names the home page where it cannot be left out")
endif()
file(WRITE "${OUTPUT}" "${metainfo}")

# -D VALIDATE=<appstream.cmake>: validates what was written, and checks that every screenshot
# names a picture of the tree, which the home page publishes at the same path, at its own size.
if(VALIDATE)
  include(${VALIDATE})
  volmik_validate_appstream(validate ${OUTPUT})
  get_filename_component(tree "${SOURCE}" DIRECTORY)
  get_filename_component(tree "${tree}" DIRECTORY)
  string(REGEX MATCHALL "<image [^>]*>[^<]*</image>" images "${metainfo}")
  if(images STREQUAL "")
    message(FATAL_ERROR "${OUTPUT} shows no screenshot")
  endif()
  foreach(image IN LISTS images)
    if(NOT image MATCHES "width=\"([0-9]+)\" height=\"([0-9]+)\">${HOMEPAGE}/([^<]+)<")
      message(FATAL_ERROR "not a picture of the home page, with its size: ${image}")
    endif()
    set(width ${CMAKE_MATCH_1})
    set(height ${CMAKE_MATCH_2})
    set(picture "${tree}/${CMAKE_MATCH_3}")
    if(NOT EXISTS "${picture}")
      message(FATAL_ERROR "${image} names no picture of the tree")
    endif()
    # A PNG's width and height, 4 bytes each, big-endian, from byte 16.
    file(READ "${picture}" header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${header}" 0 8 png_width)
    string(SUBSTRING "${header}" 8 8 png_height)
    math(EXPR png_width "0x${png_width}")
    math(EXPR png_height "0x${png_height}")
    if(NOT png_width EQUAL width OR NOT png_height EQUAL height)
      message(FATAL_ERROR "${picture} is ${png_width}x${png_height}, not ${width}x${height}")
    endif()
    message(STATUS "screenshot ${picture}: ${width}x${height}")
  endforeach()
endif()
