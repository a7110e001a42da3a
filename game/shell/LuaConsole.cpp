// The debugging console's interpreter in the program (see the header).
//
// The Lua library unwinds an error with longjmp. The functions here that call into Lua (the error
// method, the stack trace, GetTavrelTessel) therefore hold no object with a destructor while they
// do: the texts are built in plain buffers, and the CStrings that the message window takes live
// only inside ShowEntry, which makes no Lua call.
#include "LuaConsole.h"

#include <cstdio>
#include <cstring>

#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "afx/CString.h"
#include "lua/CPlLua.h"
#include "lua/PlToLua.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}
#include <tolua.h>

// The generated open function of the package (TavrelLUA.pkg).
TOLUA_API int tolua_TavrelLUA_open(lua_State* tolua_S);

namespace {

// Room for one message-window entry of the trace; a longer one is cut.
constexpr size_t TRACE_ENTRY_SIZE = 512;

// One message-window entry: empty speaker name, item data -1, scroll flag 0. The world screen
// drops it while no game is set up or while the game's "Disable Display Text" option is set.
void ShowEntry(const char* szText)
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    if (pWorld == NULL) {
        return;
    }
    pWorld->DisplayText(CString(""), CString(szText), -1, FALSE);
}

// The error text as "lua: %s\n" in the message window and as one line on standard error.
void ReportError(const char* szText, size_t nLength)
{
    const size_t nSize = nLength + sizeof("lua: \n");
    char* szEntry = new char[nSize];
    snprintf(szEntry, nSize, "lua: %s\n", szText);
    ShowEntry(szEntry);
    delete[] szEntry;
    fprintf(stderr, "lua: %s\n", szText);
    fflush(stderr);
}

// The levels of a deep stack the trace shows: the first ones and the last ones.
constexpr int TRACE_FIRST_LEVELS = 12;
constexpr int TRACE_LAST_LEVELS = 10;

// The highest level lua_getstack answers (0: none), found by doubling and then halving, so that
// a deep stack costs a few dozen walks rather than one per level.
int CountActiveLevels(lua_State* L)
{
    lua_Debug ar;
    int nLow = 0; // a level known to exist (0: none yet)
    int nHigh = 1; // a level to try
    while (lua_getstack(L, nHigh, &ar) != 0) {
        nLow = nHigh;
        nHigh *= 2;
    }
    // nLow exists (or is 0), nHigh does not.
    while (nHigh - nLow > 1) {
        const int nMiddle = nLow + (nHigh - nLow) / 2;
        if (lua_getstack(L, nMiddle, &ar) != 0) {
            nLow = nMiddle;
        } else {
            nHigh = nMiddle;
        }
    }
    return nLow;
}

// dofile's names that begin with a directory alias ("hd0:\\scripts\\x.lua"): the application's
// alias list, whose names are lower case, gives the folder.
bool ResolveScriptAlias(const char* szName, char* szPath, size_t nSize)
{
    if (g_pTessel == NULL || strchr(szName, ':') == NULL) {
        return false;
    }
    CString sName(szName);
    sName.MakeLower();
    CString sResolved;
    if (!g_pTessel->m_cAliases.Resolve(sName, sResolved)
        || static_cast<size_t>(sResolved.GetLength()) >= nSize) {
        return false;
    }
    memcpy(szPath, static_cast<const char*>(sResolved), sResolved.GetLength() + 1);
    return true;
}

} // namespace

int OpenLuaConsolePackage()
{
    CPlLua::SetAssertionHandler(AssertionFailed);
    CPlLua::SetAliasResolver(ResolveScriptAlias);
    CPlLua::Lock();
    lua_State* L = CPlLua::GetState();
    const int nTop = lua_gettop(L);
    tolua_TavrelLUA_open(L);
    PlToLuaSeal(L, GetTavrelLUAPackage());
    lua_settop(L, nTop);
    CPlLua::Unlock();
    return 1;
}

int LuaStartUp()
{
    CPlLua::SetErrorMethod(LuaErrorHandler);
    CPlLua::Lock();
    lua_State* L = CPlLua::GetState();
    lua_pushcfunction(L, GetTavrelTessel);
    lua_setglobal(L, "GetTavrelTessel");
    CPlLua::Unlock();
    return CPlLua::DoFile("luaAuto.cfg");
}

int LuaShutDown()
{
    CPlLua::ClearInterrupt();
    return CPlLua::DoFile("luaAutoS.cfg");
}

int LuaErrorHandler(lua_State* L)
{
    lua_settop(L, 1);
    // Argument 1 read as text. A number is written here rather than converted in place by Lua,
    // which would allocate (and could itself fail) inside the error path.
    const char* szText = "(no message)";
    size_t nLength = strlen(szText);
    char szNumber[64];
    if (lua_type(L, 1) == LUA_TSTRING) {
        szText = lua_tolstring(L, 1, &nLength);
    } else if (lua_type(L, 1) == LUA_TNUMBER) {
        snprintf(szNumber, sizeof(szNumber), LUA_NUMBER_FMT, static_cast<double>(lua_tonumber(L, 1)));
        szText = szNumber;
        nLength = strlen(szNumber);
    }
    ReportError(szText, nLength);
    LuaShowStackTrace(L);
    // As the message handler of a protected run: the error value stays the same.
    return 1;
}

void LuaShowStackTrace(lua_State* L)
{
    // A recursion that ends in "stack overflow" leaves some 200,000 active levels, and each
    // lua_getstack walks from the top: a deep stack shows its first and last levels only, with
    // one "..." entry for those between.
    const int nLevels = CountActiveLevels(L);
    lua_Debug ar;
    for (int nLevel = 1; nLevel <= nLevels && lua_getstack(L, nLevel, &ar) != 0; nLevel++) {
        if (nLevels > TRACE_FIRST_LEVELS + TRACE_LAST_LEVELS && nLevel == TRACE_FIRST_LEVELS + 1) {
            ShowEntry("\t");
            ShowEntry("...\n");
            nLevel = nLevels - TRACE_LAST_LEVELS;
            continue;
        }
        if (lua_getinfo(L, "nSl", &ar) == 0) {
            break;
        }
        const char* szHeader = nLevel == 1 ? "Active Stack:\n\t" : "\t";
        ShowEntry(szHeader);

        // The description; only a global's or a metamethod's keeps its chunk name.
        char szDescription[TRACE_ENTRY_SIZE];
        bool bChunkKnown = false;
        if (ar.namewhat != NULL && strcmp(ar.namewhat, "global") == 0 && ar.name != NULL) {
            snprintf(szDescription, sizeof(szDescription), "function %s", ar.name);
            bChunkKnown = true;
        } else if (ar.namewhat != NULL && strcmp(ar.namewhat, "metamethod") == 0 && ar.name != NULL) {
            const char* szEvent = strncmp(ar.name, "__", 2) == 0 ? ar.name + 2 : ar.name;
            snprintf(szDescription, sizeof(szDescription), "`%s' tag method", szEvent);
            bChunkKnown = true;
        } else if (ar.linedefined == 0) {
            snprintf(szDescription, sizeof(szDescription), "main of %s", ar.short_src);
        } else if (ar.linedefined < 0) {
            snprintf(szDescription, sizeof(szDescription), "%s", ar.short_src);
        } else {
            snprintf(szDescription, sizeof(szDescription), "function (%s:%d)", ar.short_src, ar.linedefined);
        }

        // The level's line: the file form wins over the line form; with neither, the header again.
        char szLine[TRACE_ENTRY_SIZE + LUA_IDSIZE + 32];
        snprintf(szLine, sizeof(szLine), "%s", szHeader);
        if (ar.currentline > 0) {
            snprintf(szLine, sizeof(szLine), "%s at line %d\n", szDescription, ar.currentline);
        }
        if (bChunkKnown) {
            snprintf(szLine, sizeof(szLine), "%s [in file %s]\n", szDescription, ar.short_src);
        }
        ShowEntry(szLine);
    }
}

int GetTavrelTessel(lua_State* L)
{
    tolua_pushusertype(L, g_pTavrelTessel, "CTavrelTessel");
    return 1;
}
