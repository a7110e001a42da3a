// TEMPORARY skeleton: the console's interpreter is being written.
#include "LuaConsole.h"

int OpenLuaConsolePackage() { return 1; }
int LuaStartUp() { return 2; }
int LuaShutDown() { return 2; }
int LuaErrorHandler(lua_State*) { return 0; }
void LuaShowStackTrace(lua_State*) { }
int GetTavrelTessel(lua_State*) { return 0; }
