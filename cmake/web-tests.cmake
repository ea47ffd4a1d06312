# Tests of the browser build, run under Node: the core tests as on the
# desktop, the check that the WebAssembly deal code deals the boards the
# desktop deals, and the JavaScript library's pure parts.

# GoogleTest built from Debian's sources for WebAssembly, without threads.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QUORVEL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Our warning flags (and -Werror) are for our own code only.
set_target_properties(gtest gtest_main PROPERTIES COMPILE_OPTIONS "")
foreach(t gtest gtest_main)
  get_target_property(dirs ${t} INTERFACE_INCLUDE_DIRECTORIES)
  set_target_properties(${t} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${dirs}")
endforeach()

include(GoogleTest)

# One test binary per folder of tests that need no window, as on the desktop.
function(quorvel_web_test_binary name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  # The source-tree checks run the desktop's table generator and read the
  # sources: they belong to the desktop build, not to the page's code.
  list(FILTER sources EXCLUDE REGEX "/CoreSourcesTest\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} gtest gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    QUORVEL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUORVEL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # The search recurses and the tests keep boards on the stack.
  target_link_options(${name} PRIVATE ${QUORVEL_NODE_LINK_OPTIONS} -sTOTAL_STACK=8MB)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 TEST_PREFIX "web.")
endfunction()

quorvel_web_test_binary(core_tests core quorvel_core)

# The same deals as the desktop: the boards that the WebAssembly deal code
# builds for a table of records must be the ones in the table, which the
# desktop's quorvel-cli checks too (tests/CMakeLists.txt).
add_executable(deal_cells ${CMAKE_SOURCE_DIR}/web/tests/deal_cells.cpp)
target_link_libraries(deal_cells PRIVATE quorvel_core)
target_link_options(deal_cells PRIVATE ${QUORVEL_NODE_LINK_OPTIONS})
string(REPLACE ";" " " QUORVEL_NODE_WORDS "${QUORVEL_NODE}")
add_test(NAME web.same_deals
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/tests/same_deals.py
          --wasm "${QUORVEL_NODE_WORDS} $<TARGET_FILE:deal_cells>"
          ${CMAKE_SOURCE_DIR}/web/tests/deal_table.txt)

# The library's pure parts (event queue order, settings text checks, the
# text mask threshold) under Node, without a browser.
add_test(NAME web.library_units
  COMMAND ${QUORVEL_NODE} ${CMAKE_SOURCE_DIR}/web/tests/library_units.mjs
          ${CMAKE_SOURCE_DIR}/web)

# The game's page with a stand-in for the game behind its player's bar, in a
# folder of its own as the library's demonstration has.
set(QUORVEL_WEB_BAR_OUT ${CMAKE_BINARY_DIR}/web-players-bar)
add_executable(quorvel_web_players_bar ${CMAKE_SOURCE_DIR}/web/tests/players_bar_page.cpp
  ${QUORVEL_WEB_SRC}/WebFrontEnd.cpp ${QUORVEL_WEB_SRC}/WebDrawing.cpp ${QUORVEL_WEB_SRC}/WebPlayersBar.cpp)
target_include_directories(quorvel_web_players_bar PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(quorvel_web_players_bar PRIVATE quorvel_game)
quorvel_web_page(quorvel_web_players_bar players-bar ${QUORVEL_WEB_BAR_OUT} ${CMAKE_BINARY_DIR}/demo-shell.html)
target_link_options(quorvel_web_players_bar PRIVATE -sTOTAL_STACK=8MB -sASYNCIFY_STACK_SIZE=65536)
add_custom_command(TARGET quorvel_web_players_bar POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUORVEL_WEB_OUT}/fonts ${QUORVEL_WEB_BAR_OUT}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUORVEL_WEB_OUT}/waves ${QUORVEL_WEB_BAR_OUT}/waves
  COMMAND ${CMAKE_COMMAND} -E copy ${QUORVEL_WEB_OUT}/quorvel.css ${QUORVEL_WEB_OUT}/boot.js ${QUORVEL_WEB_BAR_OUT})

# The page in headless Chromium, when the browser is installed.
find_program(QUORVEL_CHROMIUM NAMES chromium chromium-browser)
if(QUORVEL_CHROMIUM)
  add_test(NAME web.browser_players_bar
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/tests/players_bar_test.py
            --root ${QUORVEL_WEB_BAR_OUT} --artefacts ${CMAKE_BINARY_DIR}/web-artefacts
            --chromium ${QUORVEL_CHROMIUM})
  set_tests_properties(web.browser_players_bar PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
  add_test(NAME web.browser_demo
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/tests/browser_test.py
            --root ${QUORVEL_WEB_DEMO_OUT} --page demo.html
            --artefacts ${CMAKE_BINARY_DIR}/web-artefacts --chromium ${QUORVEL_CHROMIUM})
  set_tests_properties(web.browser_demo PROPERTIES TIMEOUT 180 RUN_SERIAL TRUE)
  # The game's page played to a win beside quorvel-cli of the desktop build
  # (make web-test builds it), picture by picture, and its settings kept.
  set(QUORVEL_DESKTOP_BUILD ${CMAKE_SOURCE_DIR}/build/default CACHE PATH
    "The desktop build whose quorvel-cli the game's page is compared with")
  add_test(NAME web.browser_game
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/tests/game_test.py
            --root ${QUORVEL_WEB_OUT} --cli ${QUORVEL_DESKTOP_BUILD}/quorvel-cli
            --waves ${QUORVEL_DESKTOP_BUILD}
            --artefacts ${CMAKE_BINARY_DIR}/web-artefacts --chromium ${QUORVEL_CHROMIUM})
  set_tests_properties(web.browser_game PROPERTIES TIMEOUT 240 RUN_SERIAL TRUE)
  # The page as an app: a phone's screen, offline, any static host, the page
  # bar's keys and files, and pages that cannot start.
  add_test(NAME web.browser_app
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/tests/app_test.py
            --root ${QUORVEL_WEB_OUT} --artefacts ${CMAKE_BINARY_DIR}/web-artefacts --chromium ${QUORVEL_CHROMIUM})
  set_tests_properties(web.browser_app PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
endif()
