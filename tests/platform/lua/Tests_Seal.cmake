# The seal over generated bindings: PlToLua, over two invented test packages (SealTest is the
# sealed one; SealDrift has a method its signature table leaves out).
target_sources(platform_lua_tests PRIVATE PlToLuaTest.cpp SealTestClasses.cpp)
target_include_directories(platform_lua_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
tavrel_tolua_package(platform_lua_tests SealTest ${CMAKE_CURRENT_SOURCE_DIR}/SealTest.pkg)
tavrel_tolua_package(platform_lua_tests SealDrift ${CMAKE_CURRENT_SOURCE_DIR}/SealDrift.pkg)
