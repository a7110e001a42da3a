# The interpreter: CPlLua.
target_sources(platform_lua_tests PRIVATE CPlLuaTest.cpp)
