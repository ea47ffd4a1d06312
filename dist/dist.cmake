# Installing the game on a Linux desktop: the game, the sounds, the menu
# entry, the AppStream data, the icons, the manual page, the README, the
# copyright and the changelog (the install component "game"), and quorvel-cli
# with its manual page (the component "cli"); the Debian package made from the
# game component alone; checks of the desktop files.

set(QUORVEL_APP_ID org.quorvel.Quorvel)
set(QUORVEL_HOMEPAGE "https://quorvel.org" CACHE STRING
  "Where the project's pages are published; the AppStream screenshot is docs/screenshot.png there")
# The day this version was released, for the AppStream data and the manual.
set(QUORVEL_RELEASE_DATE 2026-12-21)
# The size of docs/screenshot.png.
set(QUORVEL_SHOT_WIDTH 800)
set(QUORVEL_SHOT_HEIGHT 600)
set(QUORVEL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/quorvel)
set(QUORVEL_DOC_DIR ${CMAKE_INSTALL_FULL_DOCDIR})
# The installed game: Debian's place for games, games/ of the prefix.
set(QUORVEL_PROGRAM_DIR ${CMAKE_INSTALL_PREFIX}/${QUORVEL_PROGRAM_DESTINATION})
set(QUORVEL_GAME_PROGRAM ${QUORVEL_PROGRAM_DIR}/quorvel)
# Who makes the package and answers for it: the changelog's trailer line says
# the same.
set(QUORVEL_MAINTAINER "Quorvel developers <developers@quorvel.org>")

target_compile_definitions(quorvel PRIVATE
  QUORVEL_VERSION="${PROJECT_VERSION}" QUORVEL_DOC_DIR="${QUORVEL_DOC_DIR}" QUORVEL_APP_ID="${QUORVEL_APP_ID}")

set(QUORVEL_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/${QUORVEL_APP_ID}.metainfo.xml.in
  ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/quorvel.6.in ${QUORVEL_DIST_OUT}/quorvel.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/quorvel-cli.6.in ${QUORVEL_DIST_OUT}/quorvel-cli.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/${QUORVEL_APP_ID}.desktop.in ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.desktop
  @ONLY)

# --- The copyright file, in Debian's machine-readable format, from LICENSE. ---
# The copyright line of LICENSE becomes the Copyright field, and the
# permission notice after it the licence's text, one space in and "." for a
# blank line.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/dist/changelog)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE: no \"Copyright (c) ...\" line followed by the permission notice")
endif()
set(QUORVEL_COPYRIGHT "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" notice)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" notice "${notice}")
string(REPLACE "\n" "\n " notice "${notice}")
set(QUORVEL_LICENSE_TEXT " ${notice}")
configure_file(${CMAKE_SOURCE_DIR}/dist/copyright.in ${QUORVEL_DIST_OUT}/copyright @ONLY)

# --- The Debian changelog: its top entry is this version, on its release day. ---
file(STRINGS ${CMAKE_SOURCE_DIR}/dist/changelog changelog_head LIMIT_COUNT 1)
file(STRINGS ${CMAKE_SOURCE_DIR}/dist/changelog changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" release_date "${QUORVEL_RELEASE_DATE}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
math(EXPR month_index "${CMAKE_MATCH_2} - 1")
list(GET months ${month_index} month)
math(EXPR day "${CMAKE_MATCH_3}")
set(year ${CMAKE_MATCH_1})
string(REPLACE "." "\\." version_pattern "${PROJECT_VERSION}")
string(FIND "${changelog_trailer}" " -- ${QUORVEL_MAINTAINER}  " maintainer_at)
if(NOT changelog_head MATCHES "^quorvel \\(${version_pattern}\\) "
   OR NOT maintainer_at EQUAL 0
   OR NOT changelog_trailer MATCHES ">  [A-Z][a-z][a-z], 0?${day} ${month} ${year} ")
  message(FATAL_ERROR "dist/changelog: its top entry is not quorvel (${PROJECT_VERSION}) by "
    "${QUORVEL_MAINTAINER} on ${day} ${month} ${year} (QUORVEL_RELEASE_DATE)")
endif()
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog ${QUORVEL_DIST_OUT}/changelog COPYONLY)

# --- Compressed as Debian wants them, reproducibly: gzip -9n, no name or time. ---
set(QUORVEL_GZIPPED)
foreach(file quorvel.6 quorvel-cli.6 changelog)
  add_custom_command(OUTPUT ${QUORVEL_DIST_OUT}/${file}.gz
    COMMAND gzip -9nkf ${QUORVEL_DIST_OUT}/${file}
    DEPENDS ${QUORVEL_DIST_OUT}/${file}
    COMMENT "Compressing ${file}" VERBATIM)
  list(APPEND QUORVEL_GZIPPED ${QUORVEL_DIST_OUT}/${file}.gz)
endforeach()
add_custom_target(quorvel_compressed ALL DEPENDS ${QUORVEL_GZIPPED})

# Folders an install makes are rwxr-xr-x whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# --- The icon at the theme's fixed sizes, rendered from the SVG. -------------
add_executable(render-icon dist/render-icon.cpp)
target_link_libraries(render-icon PRIVATE Qt6::Gui Qt6::Svg)
set(QUORVEL_ICON_SIZES 16 22 24 32 48 64 128 256)
set(QUORVEL_ICON_FILES)
foreach(size ${QUORVEL_ICON_SIZES})
  set(png ${QUORVEL_DIST_OUT}/icons/${size}x${size}/${QUORVEL_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_DIST_OUT}/icons/${size}x${size}
    # A sanitizer build's renderer has nothing to report about the build.
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:render-icon> ${CMAKE_SOURCE_DIR}/resources/icon.svg ${png} ${size}
    DEPENDS render-icon ${CMAKE_SOURCE_DIR}/resources/icon.svg
    COMMENT "Rendering the ${size}x${size} icon")
  list(APPEND QUORVEL_ICON_FILES ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    COMPONENT game)
endforeach()
add_custom_target(quorvel_icons ALL DEPENDS ${QUORVEL_ICON_FILES})

# --- What an install puts where. ------------------------------------------------
# The game, for players: "cmake --install" and the package.
install(TARGETS quorvel RUNTIME DESTINATION ${QUORVEL_PROGRAM_DESTINATION} COMPONENT game)
# The programs look for their sounds beside themselves, then here.
install(FILES ${QUORVEL_WAVE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel COMPONENT game)
install(FILES resources/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${QUORVEL_APP_ID}.svg COMPONENT game)
install(FILES ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  COMPONENT game)
install(FILES ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  COMPONENT game)
install(FILES ${QUORVEL_DIST_OUT}/quorvel.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
# The copyright file holds the licence, so LICENSE itself is not installed.
install(FILES README.md ${QUORVEL_DIST_OUT}/copyright ${QUORVEL_DIST_OUT}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT game)
# The headless driver, for scripting and testing: "cmake --install" of a
# source build installs it too, the package does not.
install(TARGETS quorvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cli)
install(FILES ${QUORVEL_DIST_OUT}/quorvel-cli.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT cli)

# --- The Debian package: make package. --------------------------------------------
# One package, for players: CPack installs the game component only, so
# quorvel-cli and its manual page stay out of it.
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};game;/")
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_PACKAGE_CONTACT ${QUORVEL_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QUORVEL_MAINTAINER})
# A native package (no Debian revision): the project makes it from its own
# tree, so its changelog is changelog.gz, not changelog.Debian.gz.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: deal the blocks, then put them back into their base")
# Lines of at most 80 characters (Debian's limit); an empty one between paragraphs.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "A single-window puzzle game for Linux desktops, on X11 and Wayland."
  "Blocks of N sizes in N colours, N being 3, 4 or 5, are dealt into N + 1"
  "columns; move them, a run of fitting sizes at a time, and send them up"
  "into the base, largest first in each colour. Empty the board to win."
  ""
  "Every deal is screened so that it is neither trivial nor blocked. The"
  "game offers hints, automatic move-ups, a sweep that finishes a nearly"
  "solved game, three block shapes and sound cues that pace the play.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The package installs where the programs were built to look for their sounds.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORVEL_HOMEPAGE})
# The libraries the programs link come from dpkg-shlibdeps; what Qt and the
# game load at run time is listed: the X11 and Wayland platform plugins, SDL
# (opened at the first cue), and the fonts the window designs ask for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qt6-qpa-plugins, qt6-wayland, libsdl2-2.0-0, fonts-liberation2, fonts-comic-neue")
include(CPack)

# --- Checks of what an install puts on a desktop. ---------------------------------
if(QUORVEL_BUILD_TESTS)
  add_test(NAME dist.desktop_entry
    COMMAND desktop-file-validate ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.desktop)
  add_test(NAME dist.metainfo
    COMMAND appstreamcli validate --no-net ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.metainfo.xml)
  add_test(NAME dist.install
    COMMAND bash ${CMAKE_SOURCE_DIR}/dist/check-install.sh ${CMAKE_BINARY_DIR} ${QUORVEL_APP_ID})
endif()
