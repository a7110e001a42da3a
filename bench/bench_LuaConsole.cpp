// The console's bindings: a bound method call, a bound member read and write, and a whole console
// line, each beside the same work done through a plain registered C function.
//
// The entries run in the program's own interpreter state with the package opened and sealed, as
// the game has it. The references run in a second state of their own with the base library only,
// where a userdata's methods and members are reached through a plain C function: the least a
// binding must do to check one number argument or look one name up.
#include <benchmark/benchmark.h>

#include <cstring>

#include "BenchRatios.h"
#include "CGameOptions.h"
#include "LuaConsole.h"
#include "lua/CPlLua.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <tolua.h>
}

namespace {

// ----- The reference binding: one userdata with a method and a member -----

LONG g_nStored = 0;     // what the plain method stores
LONG g_nBoredTime = 0;  // the plain member

int PlainEnableCheatKeys(lua_State* L)
{
    g_nStored = static_cast<LONG>(luaL_checknumber(L, 2));
    return 0;
}

int PlainNew(lua_State* L)
{
    lua_pushvalue(L, 1);
    return 1;
}

// __index: the method or the member by name, from a small static table.
int PlainIndex(lua_State* L)
{
    const char* szName = lua_tostring(L, 2);
    if (szName == NULL) {
        return 0;
    }
    if (strcmp(szName, "m_nBoredTime") == 0) {
        lua_pushnumber(L, g_nBoredTime);
        return 1;
    }
    if (strcmp(szName, "EnableCheatKeys") == 0) {
        lua_pushcfunction(L, PlainEnableCheatKeys);
        return 1;
    }
    if (strcmp(szName, "new") == 0) {
        lua_pushcfunction(L, PlainNew);
        return 1;
    }
    return 0;
}

int PlainNewIndex(lua_State* L)
{
    const char* szName = lua_tostring(L, 2);
    if (szName != NULL && strcmp(szName, "m_nBoredTime") == 0) {
        g_nBoredTime = static_cast<LONG>(luaL_checknumber(L, 3));
        return 0;
    }
    return luaL_error(L, "cannot assign");
}

// A state with the base library and the global userdata `r` (also under the name `PlainConsole`).
lua_State* NewReferenceState()
{
    lua_State* L = luaL_newstate();
    luaL_requiref(L, "_G", luaopen_base, 1);
    lua_pop(L, 1);
    lua_newuserdata(L, 1);
    lua_newtable(L);
    lua_pushcfunction(L, PlainIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, PlainNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "r");
    lua_setglobal(L, "PlainConsole");
    return L;
}

// ----- The program's state -----

CGameOptions g_cOptions;

// The program's state with the package, `c` a console instance and `o` an options record.
lua_State* ProgramState()
{
    static lua_State* s_L = [] {
        OpenLuaConsolePackage();
        lua_State* L = CPlLua::GetState();
        CPlLua::DoString("c = CLUAConsole:new()");
        tolua_pushusertype(L, &g_cOptions, "CGameOptions");
        lua_setglobal(L, "o");
        return L;
    }();
    return s_L;
}

// Compiles the text once and calls it on every iteration.
void RunChunk(benchmark::State& state, lua_State* L, const char* szChunk)
{
    if (luaL_loadstring(L, szChunk) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_pop(L, 1);
        return;
    }
    const int nRef = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, nRef);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            state.SkipWithError(lua_tostring(L, -1));
            lua_pop(L, 1);
            break;
        }
    }
    luaL_unref(L, LUA_REGISTRYINDEX, nRef);
    state.SetItemsProcessed(state.iterations() * 1000);
}

// The loops reach the instance through a local, as the references do, so that both sides pay for
// the binding and not for a global look-up each time round.
const char* const CALL_LOOP = "local c = c for i = 1, 1000 do c:EnableCheatKeys(i % 2) end";
const char* const READ_LOOP = "local o = o local n = 0 for i = 1, 1000 do n = n + o.m_nBoredTime end";
const char* const WRITE_LOOP = "local o = o for i = 1, 1000 do o.m_nBoredTime = i end";

void BM_BoundMethodCall(benchmark::State& state)
{
    lua_State* L = ProgramState();
    CPlLua::Lock();
    RunChunk(state, L, CALL_LOOP);
    CPlLua::Unlock();
}

void BM_BoundMethodCallReference(benchmark::State& state)
{
    lua_State* L = NewReferenceState();
    RunChunk(state, L, "local c = r for i = 1, 1000 do c:EnableCheatKeys(i % 2) end");
    lua_close(L);
}

void BM_BoundMemberRead(benchmark::State& state)
{
    lua_State* L = ProgramState();
    CPlLua::Lock();
    RunChunk(state, L, READ_LOOP);
    CPlLua::Unlock();
}

void BM_BoundMemberReadReference(benchmark::State& state)
{
    lua_State* L = NewReferenceState();
    RunChunk(state, L, "local o = r local n = 0 for i = 1, 1000 do n = n + o.m_nBoredTime end");
    lua_close(L);
}

void BM_BoundMemberWrite(benchmark::State& state)
{
    lua_State* L = ProgramState();
    CPlLua::Lock();
    RunChunk(state, L, WRITE_LOOP);
    CPlLua::Unlock();
}

void BM_BoundMemberWriteReference(benchmark::State& state)
{
    lua_State* L = NewReferenceState();
    RunChunk(state, L, "local o = r for i = 1, 1000 do o.m_nBoredTime = i end");
    lua_close(L);
}

// A whole console line: compile, guard, run, stack restore.
void BM_ConsoleLine(benchmark::State& state)
{
    ProgramState();
    for (auto _ : state) {
        benchmark::DoNotOptimize(CPlLua::DoString("CLUAConsole:new():EnableCheatKeys(1)"));
    }
}

void BM_ConsoleLineReference(benchmark::State& state)
{
    lua_State* L = NewReferenceState();
    for (auto _ : state) {
        const int nTop = lua_gettop(L);
        benchmark::DoNotOptimize(luaL_dostring(L, "PlainConsole:new():EnableCheatKeys(1)"));
        lua_settop(L, nTop);
    }
    lua_close(L);
}

const CBenchRatio s_call("BM_BoundMethodCall", "BM_BoundMethodCallReference");
const CBenchRatio s_read("BM_BoundMemberRead", "BM_BoundMemberReadReference");
const CBenchRatio s_write("BM_BoundMemberWrite", "BM_BoundMemberWriteReference");
const CBenchRatio s_line("BM_ConsoleLine", "BM_ConsoleLineReference");

} // namespace

BENCHMARK(BM_BoundMethodCall)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundMethodCallReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundMemberRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundMemberReadReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundMemberWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundMemberWriteReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleLine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ConsoleLineReference)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, RegisteredBenchRatios());
}
