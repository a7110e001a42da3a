# Stores and the store file.
target_sources(tkgame PRIVATE rules/CStore.cpp)
