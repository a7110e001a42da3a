# The console's world commands and the world screen's console services, on the console's test world.
target_sources(game_tests PRIVATE shell/CLUAConsoleWorldTest.cpp world/CScreenWorldServicesTest.cpp)
target_link_libraries(game_tests PRIVATE luatestworld)
