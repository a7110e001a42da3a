// The debugging console's interpreter in the program: the package TavrelLUA, the start and end
// scripts, the error method and its stack trace, and the script's way to the application object.
//
// main calls OpenLuaConsolePackage first, LuaStartUp after the application object's Init (it runs
// "luaAuto.cfg" from the current folder) and LuaShutDown after the game's threads have ended (it
// runs "luaAutoS.cfg"). A console line runs through CPlLua::DoString on the game-loop thread.
// Every Lua error reaches LuaErrorHandler: "lua: <text>" in the world screen's message window,
// then the stack trace, and the same text as one line on standard error.
#pragma once

struct lua_State;
struct PL_TOLUA_PACKAGE;

// Opens the package TavrelLUA in the interpreter's state, seals it and installs the assertion
// handler; returns 1. Called once by main; tests call it again after CPlLua::ResetForTests.
int OpenLuaConsolePackage();

// The error method, then the global GetTavrelTessel, then "luaAuto.cfg". Returns DoFile's result.
int LuaStartUp();

// Clears the interrupt request, then runs "luaAutoS.cfg". Returns DoFile's result.
int LuaShutDown();

// The error method: "lua: %s\n" with argument 1, shown with an empty speaker name, item -1 and
// scroll flag 0, written to standard error, then LuaShowStackTrace.
int LuaErrorHandler(lua_State* L);

// Two message-window entries per active level, from level 1 outward.
void LuaShowStackTrace(lua_State* L);

// The global GetTavrelTessel: the application object as a CTavrelTessel (arguments ignored).
int GetTavrelTessel(lua_State* L);

// The signature table of the package TavrelLUA: what the seal checks the generated bindings
// against (TavrelLUASignatures.cpp).
const PL_TOLUA_PACKAGE& GetTavrelLUAPackage();
