# The console's interpreter in the program: start and end scripts, console lines, the error method
# and its stack trace, and the package TavrelLUA as scripts see it.
target_sources(game_tests PRIVATE
  shell/LuaConsoleTest.cpp
  shell/TavrelLUABindingTest.cpp)
