# The prefix holds exactly what a user needs, each file where a desktop looks for it: the program,
# its desktop entry and metainfo, its icon at every size of the icon theme (a PNG of that many
# pixels square) and scalable, and its manual page; nothing of the tests or the build's tools.
# The program itself runs from there.
#   cmake -DPREFIX=... -DAPP_ID=... -DICON_SIZES="16;32;..." -P check_installed_files.cmake

set(failures)
macro(fail text)
  list(APPEND failures "${text}")
endmacro()

set(expected
    bin/tarvelo
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/man/man1/tarvelo.1.gz)
foreach(size IN LISTS ICON_SIZES)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
list(SORT expected)

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(missing ${expected})
list(REMOVE_ITEM missing ${installed})
set(unexpected ${installed})
list(REMOVE_ITEM unexpected ${expected})
foreach(file IN LISTS missing)
  fail("missing: ${file}")
endforeach()
foreach(file IN LISTS unexpected)
  fail("installed but not asked for: ${file}")
endforeach()

# The installed program runs from where it was put, with nothing of the build beside it.
if(EXISTS "${PREFIX}/bin/tarvelo")
  execute_process(COMMAND "${PREFIX}/bin/tarvelo" --version
                  RESULT_VARIABLE status OUTPUT_VARIABLE version ERROR_VARIABLE version)
  if(NOT status EQUAL 0 OR NOT version MATCHES "^Tarvelo Version ")
    fail("bin/tarvelo --version: ${status}: ${version}")
  endif()
endif()

# A PNG's size is in its header chunk: the signature, the chunk's length and type, then the
# width and the height as 32-bit big-endian numbers.
foreach(size IN LISTS ICON_SIZES)
  set(png "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png")
  if(NOT EXISTS "${png}")
    continue()
  endif()
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 24 8 chunk)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
    fail("${size}x${size}: not a PNG file")
  elseif(NOT width EQUAL size OR NOT height EQUAL size)
    fail("${size}x${size}: the PNG is ${width}x${height} pixels")
  endif()
endforeach()

set(svg "${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg")
if(EXISTS "${svg}")
  file(READ "${svg}" svg_text)
  if(NOT svg_text MATCHES "<svg[^>]*viewBox=\"0 0 [0-9.]+ [0-9.]+\"" OR NOT svg_text MATCHES "<path ")
    fail("scalable: not an SVG drawing with a view box and paths")
  endif()
endif()

set(man "${PREFIX}/share/man/man1/tarvelo.1.gz")
if(EXISTS "${man}")
  file(READ "${man}" magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "1f8b")
    fail("the manual page is not compressed with gzip")
  endif()
endif()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The install into ${PREFIX} is not what a user needs:\n  ${text}")
endif()
list(LENGTH installed count)
message(STATUS "${count} files installed, each where it belongs")
