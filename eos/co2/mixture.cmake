# H2O-CO2 mixtures: PMRK, HJG.
target_sources(core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pmrk.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hjg.cpp
)
