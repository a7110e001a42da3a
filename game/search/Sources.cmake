# The search map, the path search, its requests and its thread.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  search/CPathSearch.cpp
  search/CSearchBitmap.cpp
  search/CSearchRequest.cpp
  search/PathSearchThread.cpp
)
