# Pure CO2: PAN, PSP, PCO2, CO2SAT.
target_sources(unit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pan_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psp_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/co2sat_test.cpp
)
