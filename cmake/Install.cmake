# Installing like a desktop program, and the Debian package (cpack -G DEB).
#
#   bin/overtake
#   share/overtake/assets/resources/   the data assets
#   share/overtake/assets/fonts/       DejaVu Sans, copied from the build machine's fonts
#                                      (links to Debian's in the .deb)
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/{scalable,256x256}/apps/overtake.{svg,png}
#   share/man/man6/overtake.6.gz      generated from --help
#
# The program finds share/overtake from its own folder (OVERTAKE_INSTALL_DATA_FROM_BIN,
# set in the top CMakeLists), so the installed tree works under any prefix.

set(OVERTAKE_APP_ID "org.overtake.Overtake" CACHE STRING "AppStream and desktop entry id")
set(OVERTAKE_HOMEPAGE "https://overtake.example.org" CACHE STRING "The project's web page (metainfo)")
set(OVERTAKE_SCREENSHOT_URL "${OVERTAKE_HOMEPAGE}/screenshots" CACHE STRING
    "Web folder holding docs/screenshots' PNGs (metainfo)")
set(OVERTAKE_DEB_MAINTAINER "Overtake developers <overtake@example.org>" CACHE STRING "The package's Maintainer")

# Installing (and cpack) takes what is built; it does not build the whole tree (benchmarks and
# tests) first: build `overtake` and `overtake_desktop_files`, or everything, before.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(dist ${CMAKE_SOURCE_DIR}/dist)
set(gen ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${gen})

# The release date: the source's last commit (stable across rebuilds), else today.
execute_process(COMMAND git log -1 --format=%cs WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                OUTPUT_VARIABLE OVERTAKE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT OVERTAKE_RELEASE_DATE MATCHES "^[0-9]+-[0-9]+-[0-9]+$")
  string(TIMESTAMP OVERTAKE_RELEASE_DATE "%Y-%m-%d" UTC)
endif()

# The metainfo's screenshots: docs/screenshots' PNGs, with their sizes read from the files.
foreach(shot run main-menu vehicle-selection tally)
  set(png ${CMAKE_SOURCE_DIR}/docs/screenshots/${shot}.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "${png} is missing: the metainfo shows it (scripts/screenshots makes it)")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
  file(READ ${png} header OFFSET 16 LIMIT 8 HEX)  # the IHDR chunk's width and height
  string(SUBSTRING "${header}" 0 8 w)
  string(SUBSTRING "${header}" 8 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  string(REPLACE "-" "_" key ${shot})
  set(OVERTAKE_SHOT_${key} "width=\"${w}\" height=\"${h}\"")
endforeach()
configure_file(${dist}/overtake.metainfo.xml.in ${gen}/${OVERTAKE_APP_ID}.metainfo.xml @ONLY)

install(TARGETS overtake RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/resources DESTINATION ${CMAKE_INSTALL_DATADIR}/overtake/assets)

# The font the renderer prefers beside the data assets, so an install needs no system font.
set(OVERTAKE_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH "Folder of DejaVuSans.ttf and DejaVuSans-Bold.ttf")
foreach(face DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${OVERTAKE_FONT_DIR}/${face})
    message(FATAL_ERROR "${OVERTAKE_FONT_DIR}/${face} is missing (Debian: fonts-dejavu-core; scripts/setup installs it)")
  endif()
  install(FILES ${OVERTAKE_FONT_DIR}/${face} DESTINATION ${CMAKE_INSTALL_DATADIR}/overtake/assets/fonts)
endforeach()
if(EXISTS /usr/share/doc/fonts-dejavu-core/copyright)
  install(FILES /usr/share/doc/fonts-dejavu-core/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/overtake/assets/fonts RENAME LICENSE)
endif()

install(FILES ${dist}/overtake.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        RENAME ${OVERTAKE_APP_ID}.desktop)
install(FILES ${gen}/${OVERTAKE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dist}/overtake.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The PNG icon and the man page are made at build time, so they follow the SVG and --help.
find_program(OVERTAKE_RSVG_CONVERT rsvg-convert)
find_program(OVERTAKE_HELP2MAN help2man)
find_program(OVERTAKE_GZIP gzip)
if(NOT OVERTAKE_RSVG_CONVERT OR NOT OVERTAKE_HELP2MAN OR NOT OVERTAKE_GZIP)
  message(FATAL_ERROR "rsvg-convert, help2man and gzip make the icon and the man page "
                      "(Debian: librsvg2-bin, help2man, gzip; scripts/setup installs them)")
endif()
add_custom_command(OUTPUT ${gen}/overtake.png
  COMMAND ${OVERTAKE_RSVG_CONVERT} -w 256 -h 256 -o ${gen}/overtake.png ${dist}/overtake.svg
  DEPENDS ${dist}/overtake.svg
  COMMENT "Icon: overtake.png (256 px)")
# help2man runs the program for --help and --version; -N: no pointer to a texinfo manual.
add_custom_command(OUTPUT ${gen}/overtake.6.gz
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          ${OVERTAKE_HELP2MAN} -N -s 6 -m "Games" -S "overtake ${PROJECT_VERSION}"
          -n "single-player 3D highway driving game" --include ${dist}/overtake.h2m
          -o ${gen}/overtake.6 $<TARGET_FILE:overtake>
  COMMAND ${OVERTAKE_GZIP} -n -9 -f ${gen}/overtake.6
  DEPENDS overtake ${dist}/overtake.h2m
  COMMENT "Man page: overtake.6 from --help")
add_custom_target(overtake_desktop_files ALL DEPENDS ${gen}/overtake.png ${gen}/overtake.6.gz)
install(FILES ${gen}/overtake.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${gen}/overtake.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package: its dependencies as dpkg-shlibdeps derives them from the program.
set(CPACK_PACKAGE_NAME overtake)
set(CPACK_PACKAGE_VENDOR "Overtake")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "single-player 3D highway driving game")
set(CPACK_PACKAGE_DESCRIPTION
    "Weave through highway traffic on a four-lane road, earn score for speed and\n"
    "close overtakes, cash for distance and checkpoints, and spend it in the\n"
    "showroom garage.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${OVERTAKE_HOMEPAGE}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${OVERTAKE_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts as links to Debian's own; shlibdeps adds the libraries to this.
configure_file(${CMAKE_SOURCE_DIR}/cmake/DebSystemFonts.cmake.in ${gen}/DebSystemFonts.cmake @ONLY)
set(CPACK_PRE_BUILD_SCRIPTS ${gen}/DebSystemFonts.cmake)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
# The GL drivers: libgles2 and libgl1 bring the dispatch libraries only.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
