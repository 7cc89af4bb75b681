# Pure CO2: PAN, PSP, PCO2, CO2SAT.
target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/psp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pco2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/co2sat.cpp
)
