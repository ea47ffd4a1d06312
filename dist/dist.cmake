# Installing the game on a Linux desktop: the programs, the sounds, the menu
# entry, the AppStream data, the icons, the manual pages and the README; the
# Debian package made from that install; checks of the desktop files.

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

target_compile_definitions(quorvel PRIVATE
  QUORVEL_VERSION="${PROJECT_VERSION}" QUORVEL_DOC_DIR="${QUORVEL_DOC_DIR}" QUORVEL_APP_ID="${QUORVEL_APP_ID}")

set(QUORVEL_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/${QUORVEL_APP_ID}.metainfo.xml.in
  ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/quorvel.6.in ${QUORVEL_DIST_OUT}/quorvel.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/quorvel-cli.6.in ${QUORVEL_DIST_OUT}/quorvel-cli.6 @ONLY)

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
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(quorvel_icons ALL DEPENDS ${QUORVEL_ICON_FILES})

# --- What an install puts where. ------------------------------------------------
install(TARGETS quorvel quorvel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The programs look for their sounds beside themselves, then here.
install(FILES ${QUORVEL_WAVE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvel)
install(FILES resources/icon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${QUORVEL_APP_ID}.svg)
install(FILES dist/${QUORVEL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QUORVEL_DIST_OUT}/quorvel.6 ${QUORVEL_DIST_OUT}/quorvel-cli.6
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# --- The Debian package: make package. --------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VENDOR "Quorvel developers")
set(CPACK_PACKAGE_CONTACT "Quorvel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puzzle game: deal the blocks, then put them back into their base")
set(CPACK_PACKAGE_DESCRIPTION
  "A single-window puzzle game. Blocks of N sizes in N colours are dealt into N + 1 columns; move them, a run of fitting sizes at a time, and send them up into the base, largest first in each colour. Every deal is screened so that it is neither trivial nor blocked. Hints, automatic move-ups, a sweep, three block shapes and sound cues.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# The package installs where the programs were built to look for their sounds.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUORVEL_HOMEPAGE})
# The libraries the programs link come from dpkg-shlibdeps; what Qt and the
# game load at run time is listed: the X11 and Wayland platform plugins and
# the fonts the window designs ask for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-wayland, fonts-liberation2, fonts-comic-neue")
include(CPack)

# --- Checks of what an install puts on a desktop. ---------------------------------
if(QUORVEL_BUILD_TESTS)
  add_test(NAME dist.desktop_entry
    COMMAND desktop-file-validate ${CMAKE_SOURCE_DIR}/dist/${QUORVEL_APP_ID}.desktop)
  add_test(NAME dist.metainfo
    COMMAND appstreamcli validate --no-net ${QUORVEL_DIST_OUT}/${QUORVEL_APP_ID}.metainfo.xml)
  add_test(NAME dist.install
    COMMAND bash ${CMAKE_SOURCE_DIR}/dist/check-install.sh ${CMAKE_BINARY_DIR} ${QUORVEL_APP_ID})
endif()
