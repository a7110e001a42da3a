# The debugging console's interpreter in the program: the package TavrelLUA (generated from
# shell/TavrelLUA.pkg at build time), its signature table and the start-up, end and error method.
target_sources(tkgame PRIVATE
  shell/LuaConsole.cpp
  shell/TavrelLUASignatures.cpp)
tavrel_tolua_package(tkgame TavrelLUA ${CMAKE_CURRENT_SOURCE_DIR}/shell/TavrelLUA.pkg)
target_link_libraries(tkgame PUBLIC platform_lua)
