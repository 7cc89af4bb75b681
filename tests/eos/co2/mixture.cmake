target_sources(unit_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pmrk_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hjg_test.cpp
)
