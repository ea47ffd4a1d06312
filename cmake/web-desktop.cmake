# The desktop half of "the browser deals the same boards": quorvel-cli must
# build the boards of the table that the browser build is checked against.
add_test(NAME web.same_deals_desktop
  COMMAND python3 ${CMAKE_SOURCE_DIR}/web/tests/same_deals.py
          --cli $<TARGET_FILE:quorvel-cli> ${CMAKE_SOURCE_DIR}/web/tests/deal_table.txt)
