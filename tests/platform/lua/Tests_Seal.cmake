# The seal over generated bindings: PlToLua.
target_sources(platform_lua_tests PRIVATE PlToLuaTest.cpp)
