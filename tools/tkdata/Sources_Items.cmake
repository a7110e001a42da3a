# The item and spell writers (ITM, SPL) and the creature-file item record.
target_sources(tkdata PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CItmWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CSplWriter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CCreItemWriter.cpp)
