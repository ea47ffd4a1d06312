# The page: the shell, the JavaScript library, and the fonts, pictures and
# wave files it fetches, all in ${QUORVEL_WEB_OUT}. The pictures and fonts
# are plain files beside the page rather than a packed data file: the
# browser caches them, the server compresses them, and the program's memory
# holds none of them.

set(QUORVEL_WEB_SRC ${CMAKE_SOURCE_DIR}/web)

# --- Fonts: the faces the design's fonts are replaced by. -------------------
# family | weight | style | file
set(QUORVEL_WEB_FONTS
  "Liberation Sans|normal|normal|${QUORVEL_FONT_DIR_SANS}/LiberationSans-Regular.ttf"
  "Liberation Sans|bold|normal|${QUORVEL_FONT_DIR_SANS}/LiberationSans-Bold.ttf"
  "Liberation Sans|normal|italic|${QUORVEL_FONT_DIR_SANS}/LiberationSans-Italic.ttf"
  "Liberation Sans|bold|italic|${QUORVEL_FONT_DIR_SANS}/LiberationSans-BoldItalic.ttf"
  "Comic Neue|normal|normal|${QUORVEL_FONT_DIR_COMIC}/ComicNeue-Regular.otf"
  "Comic Neue|bold|normal|${QUORVEL_FONT_DIR_COMIC}/ComicNeue-Bold.otf"
  "Comic Neue|normal|italic|${QUORVEL_FONT_DIR_COMIC}/ComicNeue-Italic.otf"
  "Comic Neue|bold|italic|${QUORVEL_FONT_DIR_COMIC}/ComicNeue-BoldItalic.otf")

# The game's texts are Latin-1: each face is cut to those characters and
# compressed as WOFF2 (fonttools' pyftsubset with Brotli), a tenth of the
# whole face. Without the tool the faces are copied whole.
find_program(QUORVEL_PYFTSUBSET pyftsubset)
if(NOT QUORVEL_PYFTSUBSET)
  message(WARNING "pyftsubset not found (Debian: fonttools, python3-brotli): the page's fonts are copied whole")
endif()
set(QUORVEL_WEB_GLYPHS "--unicodes=U+0020-007E,U+00A0-00FF")
set(QUORVEL_WEB_ASSET_FILES)
set(font_entries)
foreach(entry ${QUORVEL_WEB_FONTS})
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 family)
  list(GET parts 1 weight)
  list(GET parts 2 style)
  list(GET parts 3 file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Font ${file} is missing: install fonts-liberation2 and fonts-comic-neue")
  endif()
  if(QUORVEL_PYFTSUBSET)
    get_filename_component(name ${file} NAME_WE)
    set(name ${name}.woff2)
    add_custom_command(OUTPUT ${QUORVEL_WEB_OUT}/fonts/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVEL_WEB_OUT}/fonts
      COMMAND ${QUORVEL_PYFTSUBSET} ${file} ${QUORVEL_WEB_GLYPHS} --flavor=woff2
              --output-file=${QUORVEL_WEB_OUT}/fonts/${name}
      DEPENDS ${file})
  else()
    get_filename_component(name ${file} NAME)
    add_custom_command(OUTPUT ${QUORVEL_WEB_OUT}/fonts/${name}
      COMMAND ${CMAKE_COMMAND} -E copy ${file} ${QUORVEL_WEB_OUT}/fonts/${name}
      DEPENDS ${file})
  endif()
  list(APPEND font_entries "{\"family\": \"${family}\", \"weight\": \"${weight}\", \"style\": \"${style}\", \"file\": \"${name}\"}")
  list(APPEND QUORVEL_WEB_ASSET_FILES ${QUORVEL_WEB_OUT}/fonts/${name})
endforeach()

# --- Pictures, as the desktop has them, inside the page's script: a static
# host may give an SVG file any type, and the page must not depend on it.
file(GLOB QUORVEL_WEB_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.svg)
set(QUORVEL_WEB_PICTURES_JS ${CMAKE_BINARY_DIR}/web-pictures.js)
add_custom_command(OUTPUT ${QUORVEL_WEB_PICTURES_JS}
  COMMAND python3 ${QUORVEL_WEB_SRC}/tools/embed_pictures.py ${QUORVEL_WEB_PICTURES_JS} ${QUORVEL_WEB_SVGS}
  DEPENDS ${QUORVEL_WEB_SVGS} ${QUORVEL_WEB_SRC}/tools/embed_pictures.py)
list(APPEND QUORVEL_WEB_ASSET_FILES ${QUORVEL_WEB_PICTURES_JS})

# --- The page's own style sheet and first script, beside it (a strict
# content policy forbids inline ones). --------------------------------------
foreach(name quorvel.css boot.js)
  add_custom_command(OUTPUT ${QUORVEL_WEB_OUT}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEL_WEB_SRC}/${name} ${QUORVEL_WEB_OUT}/${name}
    DEPENDS ${QUORVEL_WEB_SRC}/${name})
  list(APPEND QUORVEL_WEB_ASSET_FILES ${QUORVEL_WEB_OUT}/${name})
endforeach()

# --- The icons of the installed app, rendered from the game's icon. ---------
find_program(QUORVEL_CHROMIUM NAMES chromium chromium-browser)
set(QUORVEL_WEB_ICON_SIZES 180 192 512)
if(QUORVEL_CHROMIUM)
  set(icon_files)
  foreach(size ${QUORVEL_WEB_ICON_SIZES})
    list(APPEND icon_files ${QUORVEL_WEB_OUT}/icons/icon-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_files}
    COMMAND python3 ${QUORVEL_WEB_SRC}/tools/render_icons.py --chromium ${QUORVEL_CHROMIUM}
            --svg ${CMAKE_SOURCE_DIR}/resources/icon.svg --out ${QUORVEL_WEB_OUT}/icons ${QUORVEL_WEB_ICON_SIZES}
    DEPENDS ${CMAKE_SOURCE_DIR}/resources/icon.svg ${QUORVEL_WEB_SRC}/tools/render_icons.py
    COMMENT "Rendering the app's icons")
  list(APPEND QUORVEL_WEB_ASSET_FILES ${icon_files})
else()
  message(WARNING "chromium not found: the page's app icons are not made")
endif()

set(wave_entries)
foreach(w ${QUORVEL_WAVES})
  list(APPEND wave_entries "\"${w}.wav\"")
endforeach()

# The list the page fetches before the program starts.
list(JOIN font_entries ",\n    " QUORVEL_ASSET_FONTS)
list(JOIN wave_entries ", " QUORVEL_ASSET_WAVES)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web-assets.js CONTENT
"// Generated by cmake/web-page.cmake: what the page fetches before the start.
var QuorvelAssets = {
  fonts: [
    @QUORVEL_ASSET_FONTS@
  ],
  waves: [@QUORVEL_ASSET_WAVES@]
};
" @ONLY)

add_custom_target(quorvel_web_assets ALL DEPENDS ${QUORVEL_WEB_ASSET_FILES})

# --- A page program: the shell, the library and the calls that wait. ------------
set(QUORVEL_WEB_ASYNC_IMPORTS qweb_play_sound qweb_wait_event qweb_message_box)
list(JOIN QUORVEL_WEB_ASYNC_IMPORTS "," async_imports)
set(QUORVEL_WEB_PAGE_FILES ${QUORVEL_WEB_SRC}/library.js ${QUORVEL_WEB_SRC}/page-pure.js
  ${QUORVEL_WEB_SRC}/page.js ${CMAKE_BINARY_DIR}/web-assets.js ${QUORVEL_WEB_PICTURES_JS})

# Makes `target` a page: OUTPUT_NAME.html from `shell` with its .js and
# .wasm in `folder`, which must hold the fonts and wave files.
function(quorvel_web_page target output_name folder shell)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output_name} SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${folder})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web
    -sASYNCIFY=1
    "-sASYNCIFY_IMPORTS=[${async_imports}]"
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=0
    # Debian's emcc 3.1.6 calls its HTML minifier with a broken command line.
    -sMINIFY_HTML=0
    "-sEXPORTED_RUNTIME_METHODS=[]"
    "SHELL:--shell-file ${shell}"
    "SHELL:--js-library ${QUORVEL_WEB_SRC}/library.js"
    "SHELL:--pre-js ${CMAKE_BINARY_DIR}/web-assets.js"
    "SHELL:--pre-js ${QUORVEL_WEB_PICTURES_JS}"
    "SHELL:--pre-js ${QUORVEL_WEB_SRC}/page-pure.js"
    "SHELL:--pre-js ${QUORVEL_WEB_SRC}/page.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${QUORVEL_WEB_PAGE_FILES} ${shell})
  add_dependencies(${target} quorvel_web_assets quorvel_web_sounds)
endfunction()

# --- The game: the same window model, core, game object and shell as the
# desktop, on the browser front end. ---------------------------------------
include(${CMAKE_SOURCE_DIR}/platform/sources.cmake)
include(${CMAKE_SOURCE_DIR}/game/sources.cmake)
include(${CMAKE_SOURCE_DIR}/deals/sources.cmake)
include(${CMAKE_SOURCE_DIR}/screen/sources.cmake)
include(${CMAKE_SOURCE_DIR}/shell/sources.cmake)
add_library(quorvel_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(quorvel_platform PUBLIC ${CMAKE_SOURCE_DIR})
add_library(quorvel_game STATIC ${GAME_SOURCES} ${DEALS_SOURCES} ${SCREEN_SOURCES} ${SHELL_SOURCES})
target_link_libraries(quorvel_game PUBLIC quorvel_core quorvel_platform)
add_executable(quorvel_web ${QUORVEL_WEB_SRC}/WebMain.cpp ${QUORVEL_WEB_SRC}/WebFrontEnd.cpp
  ${QUORVEL_WEB_SRC}/WebDrawing.cpp ${QUORVEL_WEB_SRC}/WebPlayersBar.cpp)
target_link_libraries(quorvel_web PRIVATE quorvel_game)
quorvel_web_page(quorvel_web quorvel ${QUORVEL_WEB_OUT} ${QUORVEL_WEB_SRC}/quorvel.html)
# The deal search recurses, and a cue or a box waits deep inside a handler:
# room for both the C stack and the call chain that a wait unwinds.
target_link_options(quorvel_web PRIVATE -sTOTAL_STACK=8MB -sASYNCIFY_STACK_SIZE=65536)

# The folder a static host serves: the game's page also as index.html, its
# manifest and the service worker that keeps all of it for offline visits.
set(QUORVEL_WEB_WORKER ${QUORVEL_WEB_OUT}/sw.js)
add_custom_command(OUTPUT ${QUORVEL_WEB_WORKER} ${QUORVEL_WEB_OUT}/index.html ${QUORVEL_WEB_OUT}/manifest.webmanifest
  COMMAND python3 ${QUORVEL_WEB_SRC}/tools/offline_files.py ${QUORVEL_WEB_OUT} ${QUORVEL_WEB_SRC}/sw.js
  DEPENDS quorvel_web ${QUORVEL_WEB_ASSET_FILES} ${QUORVEL_WAVE_FILES} ${QUORVEL_WEB_SRC}/sw.js
          ${QUORVEL_WEB_SRC}/tools/offline_files.py
  COMMENT "The game's offline files")
add_custom_target(quorvel_web_offline ALL DEPENDS ${QUORVEL_WEB_WORKER})

# The library's demonstration: every call of the library on its own, which
# the browser test checks before it plays the game. It lives in a folder of
# its own, with its own copy of the fonts and wave files, and without the
# game's manifest (a page without one registers no service worker).
set(QUORVEL_WEB_DEMO_OUT ${CMAKE_BINARY_DIR}/web-demo)
file(READ ${QUORVEL_WEB_SRC}/quorvel.html demo_shell)
string(REGEX REPLACE "<link rel=\"manifest\"[^>]*>\n" "" demo_shell "${demo_shell}")
string(REPLACE "<title>Quorvel</title>" "<title>Quorvel: the library's demonstration</title>" demo_shell "${demo_shell}")
file(WRITE ${CMAKE_BINARY_DIR}/demo-shell.html "${demo_shell}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORVEL_WEB_SRC}/quorvel.html)
add_executable(quorvel_web_demo ${QUORVEL_WEB_SRC}/demo/LibraryDemo.cpp)
quorvel_web_page(quorvel_web_demo demo ${QUORVEL_WEB_DEMO_OUT} ${CMAKE_BINARY_DIR}/demo-shell.html)
target_link_options(quorvel_web_demo PRIVATE "SHELL:--js-library ${QUORVEL_WEB_SRC}/demo/demo-library.js")
set_property(TARGET quorvel_web_demo APPEND PROPERTY LINK_DEPENDS ${QUORVEL_WEB_SRC}/demo/demo-library.js)
add_custom_command(TARGET quorvel_web_demo POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUORVEL_WEB_OUT}/fonts ${QUORVEL_WEB_DEMO_OUT}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUORVEL_WEB_OUT}/waves ${QUORVEL_WEB_DEMO_OUT}/waves
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEL_WEB_OUT}/quorvel.css ${QUORVEL_WEB_OUT}/boot.js ${QUORVEL_WEB_DEMO_OUT})

# The size of what a player downloads, compressed as a server would.
add_custom_target(web-size
  COMMAND python3 ${QUORVEL_WEB_SRC}/tools/page_size.py ${QUORVEL_WEB_OUT}
  DEPENDS quorvel_web quorvel_web_offline quorvel_web_assets quorvel_web_sounds
  USES_TERMINAL)
