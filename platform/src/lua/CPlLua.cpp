// CPlLua: the process's one Lua 5.2 state, its lock, count hook, capped allocator and loaders.
//
// liblua unwinds errors with longjmp. Every function below that runs while a Lua error may be
// raised through it (the C functions the state calls: dofile, load, the hook, the message
// handler, the protected loader) is written in plain C style: no object with a destructor is
// alive at a point that can raise. The top-level entries (DoFile, DoString) run everything that
// can raise inside lua_pcall, so no error ever unwinds through them.
#include "lua/CPlLua.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <lua.hpp>

#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/KernelObject.h"

namespace {

// The hook's step: the VM instructions between two looks at the interrupt request.
const int PL_LUA_HOOK_STEP = 1000;

// PlLuaLoadFile's answer for a file that does not open (nothing pushed).
const int PL_LUA_NOFILE = -1;

const size_t PL_LUA_DEFAULT_LIMIT = static_cast<size_t>(256) * 1024 * 1024;

const char PL_LUA_TEXT_INTERRUPTED[] = "interrupted";
const char PL_LUA_TEXT_BUDGET[] = "instruction budget exceeded";
const char PL_LUA_TEXT_NO_MESSAGE[] = "(no message)";
const char PL_LUA_TEXT_NO_MEMORY[] = "not enough memory";

void PlLuaDefaultAssertionHandler(
    int nLine, const char* szFile, const char* szExpression, const char* szMessage)
{
    fprintf(stderr, "Assertion failed: %s (%s, line %d): %s\n", szExpression, szFile, nLine,
        szMessage != nullptr ? szMessage : "");
    fflush(stderr);
    abort();
}

// The state and what goes with it. The state, the run depth, the hook's counters and the dofile
// depth are used only under s_lock; the rest may be read or written from any thread.
std::recursive_mutex s_lock;
lua_State* s_pState = nullptr;
int s_nRunDepth = 0; // nested DoFile/DoString on the lock's thread
int s_nDoFileDepth = 0; // script dofile calls running a chunk
unsigned long s_nInstructionsRun = 0; // in the current top-level run, in hook steps
bool s_bStopping = false; // the hook raises at every instruction until the run has ended

std::atomic<lua_CFunction> s_pfnErrorMethod { nullptr };
std::atomic<PL_LUA_ALIAS_RESOLVER> s_pfnAliasResolver { nullptr };
std::atomic<PL_LUA_ASSERTION_HANDLER> s_pfnAssertionHandler { &PlLuaDefaultAssertionHandler };
std::atomic<bool> s_bInterrupt { false };
std::atomic<size_t> s_nMemoryLimit { PL_LUA_DEFAULT_LIMIT };
std::atomic<size_t> s_nMemoryInUse { 0 };
std::atomic<unsigned long> s_nInstructionBudget { 0 };

// ---- the allocator ------------------------------------------------------------------------

// Refuses to grow beyond the limit; freeing and shrinking always succeed (Lua relies on it).
void* PlLuaAlloc(void*, void* pBlock, size_t nOldSize, size_t nNewSize)
{
    const size_t nOld = pBlock != nullptr ? nOldSize : 0;
    if (nNewSize == 0) {
        free(pBlock);
        s_nMemoryInUse.fetch_sub(nOld, std::memory_order_relaxed);
        return nullptr;
    }
    if (nNewSize > nOld) {
        const size_t nInUse = s_nMemoryInUse.load(std::memory_order_relaxed);
        if (nInUse - nOld + nNewSize > s_nMemoryLimit.load(std::memory_order_relaxed)) {
            return nullptr;
        }
    }
    void* pNew = realloc(pBlock, nNewSize);
    if (pNew == nullptr) {
        if (nNewSize > nOld) {
            return nullptr;
        }
        pNew = pBlock; // a shrink the C library refused: the block stays as it is
    }
    s_nMemoryInUse.fetch_add(nNewSize, std::memory_order_relaxed);
    s_nMemoryInUse.fetch_sub(nOld, std::memory_order_relaxed);
    return pNew;
}

// ---- faults and reports -------------------------------------------------------------------

// An error outside any protected run: the state cannot go on.
int PlLuaPanic(lua_State* L)
{
    const char* szMessage = PL_LUA_TEXT_NO_MESSAGE;
    if (lua_type(L, -1) == LUA_TSTRING) {
        szMessage = lua_tostring(L, -1);
    }
    s_pfnAssertionHandler.load()(__LINE__, __FILE__, "Lua error outside a protected call", szMessage);
    abort();
}

// Hands the error value at index 1 to the error method as its argument 1 (a value that is
// neither a string nor a number becomes "(no message)"). The method is called directly, not
// through Lua, so while it runs level 1 of the stack is the function that called this one: as the
// message handler of a protected run, the function in which the error arose.
int PlLuaCallErrorMethod(lua_State* L)
{
    const int nType = lua_type(L, 1);
    if (nType != LUA_TSTRING && nType != LUA_TNUMBER) {
        lua_pushstring(L, PL_LUA_TEXT_NO_MESSAGE);
        lua_replace(L, 1);
    }
    lua_settop(L, 1);
    // While a run is being stopped, a nested dofile passes the error on rather than reporting it:
    // the outermost run reports it once.
    if (!(s_bStopping && s_nDoFileDepth > 0)) {
        const lua_CFunction pfnErrorMethod = s_pfnErrorMethod.load();
        if (pfnErrorMethod != nullptr) {
            pfnErrorMethod(L);
        }
    }
    lua_settop(L, 1);
    return 1;
}

// Reports the error value on top of the stack that Lua raised without calling the message
// handler (a load error, "not enough memory", an error in the handler), and pops it. Only the
// functions already active appear on the stack while the method runs.
int PlLuaCollect(lua_State* L)
{
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}

void PlLuaReport(lua_State* L, int nStatus)
{
    if (nStatus == LUA_ERRMEM) {
        // Room for the report. Protected: a finalizer may fail.
        lua_pushcfunction(L, &PlLuaCollect);
        if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
            lua_pop(L, 1);
        }
    }
    lua_pushcfunction(L, &PlLuaCallErrorMethod);
    lua_insert(L, -2);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK) {
        lua_pop(L, 1); // the report failed in its turn: nothing more can be said
    }
}

// ---- the count hook -----------------------------------------------------------------------

// Every PL_LUA_HOOK_STEP instructions: ends the run when an interrupt is requested or the test
// budget is spent. From then on it raises at every instruction, so a script that catches the
// error with pcall is stopped again as soon as it runs its next instruction.
void PlLuaCountHook(lua_State* L, lua_Debug*)
{
    const char* szStop = nullptr;
    if (!s_bStopping) {
        s_nInstructionsRun += PL_LUA_HOOK_STEP;
    }
    const unsigned long nBudget = s_nInstructionBudget.load();
    if (s_bInterrupt.load()) {
        szStop = PL_LUA_TEXT_INTERRUPTED;
    } else if (nBudget != 0 && s_nInstructionsRun > nBudget) {
        szStop = PL_LUA_TEXT_BUDGET;
    }
    if (szStop != nullptr) {
        if (!s_bStopping) {
            s_bStopping = true;
            lua_sethook(L, &PlLuaCountHook, LUA_MASKCOUNT, 1);
        }
        lua_pushstring(L, szStop);
        lua_error(L);
    }
    if (s_bStopping) {
        s_bStopping = false;
        lua_sethook(L, &PlLuaCountHook, LUA_MASKCOUNT, PL_LUA_HOOK_STEP);
    }
}

// ---- loading ------------------------------------------------------------------------------

// TRUE when the name may be opened: not absolute (a leading slash or backslash, or a drive
// letter) and without a ".." component.
bool PlLuaNameAllowed(const char* szName)
{
    if (szName[0] == '/' || szName[0] == '\\') {
        return false;
    }
    if (szName[0] != '\0' && szName[1] == ':') {
        return false;
    }
    const char* pComponent = szName;
    for (const char* p = szName;; p++) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (p - pComponent == 2 && pComponent[0] == '.' && pComponent[1] == '.') {
                return false;
            }
            if (*p == '\0') {
                return true;
            }
            pComponent = p + 1;
        }
    }
}

// Loads a file as a text chunk named "@<name>". Pushes the chunk and returns LUA_OK; pushes the
// error text and returns the load status; or pushes nothing and returns PL_LUA_NOFILE when the
// file does not open (a name PlLuaNameAllowed refuses, a folder, a missing or unreadable file).
// A UTF-8 byte-order mark and a first line beginning with "#" are skipped; the line's end stays,
// so line numbers are those of the file. Raises only memory errors, and none while it holds the
// file or its bytes.
int PlLuaLoadFile(lua_State* L, const char* szName)
{
    if (!PlLuaNameAllowed(szName)) {
        return PL_LUA_NOFILE;
    }
    lua_pushfstring(L, "@%s", szName);
    char szPath[4096];
    const char* szOpen = szName;
    const PL_LUA_ALIAS_RESOLVER pfnAliasResolver = s_pfnAliasResolver.load();
    if (pfnAliasResolver != nullptr && pfnAliasResolver(szName, szPath, sizeof szPath)) {
        szPath[sizeof szPath - 1] = '\0';
        szOpen = szPath;
    }
    HANDLE hFile = CreateFile(szOpen, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        lua_pop(L, 1);
        return PL_LUA_NOFILE;
    }
    DWORD dwSizeHigh = 0;
    const DWORD dwSize = GetFileSize(hFile, &dwSizeHigh);
    if (dwSize == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        CloseHandle(hFile);
        lua_pop(L, 1);
        return PL_LUA_NOFILE;
    }
    // The whole file is read at once, so it may not be larger than the state may hold.
    if (dwSizeHigh != 0 || dwSize > s_nMemoryLimit.load()) {
        CloseHandle(hFile);
        lua_pop(L, 1);
        lua_pushstring(L, PL_LUA_TEXT_NO_MEMORY);
        return LUA_ERRMEM;
    }
    char* pBytes = static_cast<char*>(malloc(dwSize + 1));
    if (pBytes == nullptr) {
        CloseHandle(hFile);
        lua_pop(L, 1);
        lua_pushstring(L, PL_LUA_TEXT_NO_MEMORY);
        return LUA_ERRMEM;
    }
    DWORD dwTotal = 0;
    BOOL bRead = TRUE;
    while (dwTotal < dwSize) {
        DWORD dwRead = 0;
        bRead = ReadFile(hFile, pBytes + dwTotal, dwSize - dwTotal, &dwRead, nullptr);
        if (!bRead || dwRead == 0) {
            break;
        }
        dwTotal += dwRead;
    }
    CloseHandle(hFile);
    if (!bRead) {
        free(pBytes);
        lua_pop(L, 1);
        return PL_LUA_NOFILE;
    }

    const char* pText = pBytes;
    size_t nText = dwTotal;
    if (nText >= 3 && memcmp(pText, "\xEF\xBB\xBF", 3) == 0) {
        pText += 3;
        nText -= 3;
    }
    if (nText > 0 && pText[0] == '#') {
        while (nText > 0 && pText[0] != '\n') {
            pText++;
            nText--;
        }
        if (nText > 1 && pText[1] == LUA_SIGNATURE[0]) {
            pText++; // a binary chunk after the line: refused as binary, not as a syntax error
            nText--;
        }
    }
    // lua_load runs protected: from here nothing raises.
    const int nStatus = luaL_loadbufferx(L, pText, nText, lua_tostring(L, -1), "t");
    free(pBytes);
    lua_remove(L, -2);
    return nStatus;
}

// The protected part of DoFile: argument 1 a light userdata pointing at the name, argument 2 one
// pointing at the int that receives PlLuaLoadFile's answer. Returns what it pushed.
int PlLuaLoadFileProtected(lua_State* L)
{
    const char* szName = static_cast<const char*>(lua_touserdata(L, 1));
    int* pnResult = static_cast<int*>(lua_touserdata(L, 2));
    lua_settop(L, 0);
    *pnResult = PlLuaLoadFile(L, szName);
    return lua_gettop(L);
}

// ---- the script functions -----------------------------------------------------------------

// load(chunk [, chunkname [, mode [, env]]]): the base library's load, always in text mode.
int PlLuaLoadText(lua_State* L)
{
    const int nChunkType = lua_type(L, 1);
    if (nChunkType != LUA_TSTRING && nChunkType != LUA_TNUMBER) {
        luaL_checktype(L, 1, LUA_TFUNCTION); // named 'load' in the message
    }
    if (lua_gettop(L) < 3) {
        lua_settop(L, 3);
    }
    lua_pushstring(L, "t");
    lua_replace(L, 3);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    // Without a message handler: the errors of a reader function that load catches and returns
    // are not reported, like those a script catches with pcall. Its own errors are raised again.
    if (lua_pcall(L, lua_gettop(L) - 1, LUA_MULTRET, 0) != LUA_OK) {
        return lua_error(L);
    }
    return lua_gettop(L);
}

// dofile(name): runs a script of the game folder. nil when the file does not open; nil after an
// error inside it (reported through the error method); else the chunk's results, or true.
int PlLuaDoFileFunction(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TSTRING);
    size_t nName = 0;
    const char* szName = lua_tolstring(L, 1, &nName);
    lua_settop(L, 1);
    if (strlen(szName) != nName) {
        lua_pushnil(L); // a name with a NUL in it names no file
        return 1;
    }
    const int nLoad = PlLuaLoadFile(L, szName);
    if (nLoad == PL_LUA_NOFILE) {
        lua_pushnil(L);
        return 1;
    }
    if (nLoad != LUA_OK) {
        PlLuaReport(L, nLoad);
        lua_pushnil(L);
        return 1;
    }
    lua_pushcfunction(L, &PlLuaCallErrorMethod);
    lua_insert(L, 2); // the handler below the chunk
    s_nDoFileDepth++;
    const int nStatus = lua_pcall(L, 0, LUA_MULTRET, 2);
    s_nDoFileDepth--;
    if (nStatus != LUA_OK) {
        if (s_bStopping) {
            return lua_error(L); // the run is being stopped: pass the error on
        }
        if (nStatus != LUA_ERRRUN) {
            PlLuaReport(L, nStatus); // the handler did not see it
        } else {
            lua_pop(L, 1);
        }
        lua_pushnil(L);
        return 1;
    }
    const int nResults = lua_gettop(L) - 2;
    if (nResults == 0) {
        lua_pushboolean(L, 1);
        return 1;
    }
    return nResults;
}

// ---- the state ----------------------------------------------------------------------------

// Opens the base library and puts our loaders in place (run protected).
int PlLuaOpen(lua_State* L)
{
    luaL_requiref(L, "_G", &luaopen_base, 1);
    lua_pop(L, 1);
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    lua_pushnil(L);
    lua_setglobal(L, "loadstring");
    lua_getglobal(L, "load");
    lua_pushcclosure(L, &PlLuaLoadText, 1);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, &PlLuaDoFileFunction);
    lua_setglobal(L, "dofile");
    return 0;
}

lua_State* PlLuaMakeState()
{
    lua_State* L = lua_newstate(&PlLuaAlloc, nullptr);
    if (L == nullptr) {
        s_pfnAssertionHandler.load()(__LINE__, __FILE__, "L != NULL", "the Lua state cannot be made");
        abort();
    }
    lua_atpanic(L, &PlLuaPanic);
    lua_pushcfunction(L, &PlLuaOpen);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        const char* szMessage = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : PL_LUA_TEXT_NO_MESSAGE;
        s_pfnAssertionHandler.load()(__LINE__, __FILE__, "lua_pcall(PlLuaOpen) == LUA_OK", szMessage);
        abort();
    }
    lua_sethook(L, &PlLuaCountHook, LUA_MASKCOUNT, PL_LUA_HOOK_STEP);
    return L;
}

// Begins a DoFile/DoString under the lock: the outermost run starts the hook's count afresh.
lua_State* PlLuaBeginRun()
{
    lua_State* L = CPlLua::GetState();
    if (s_nRunDepth++ == 0) {
        s_nInstructionsRun = 0;
        if (s_bStopping) {
            s_bStopping = false;
            lua_sethook(L, &PlLuaCountHook, LUA_MASKCOUNT, PL_LUA_HOOK_STEP);
        }
    }
    return L;
}

void PlLuaEndRun(lua_State* L, int nTop)
{
    lua_settop(L, nTop);
    s_nRunDepth--;
}

// Runs the loaded chunk on top of the stack with the error method as its message handler.
int PlLuaRunChunk(lua_State* L)
{
    lua_pushcfunction(L, &PlLuaCallErrorMethod);
    lua_insert(L, -2);
    const int nStatus = lua_pcall(L, 0, 0, -2);
    if (nStatus == LUA_OK) {
        return CPlLua::LUA_RESULT_OK;
    }
    if (nStatus != LUA_ERRRUN) {
        PlLuaReport(L, nStatus);
    }
    return CPlLua::LUA_RESULT_ERROR;
}

} // namespace

lua_State* CPlLua::GetState()
{
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (s_pState == nullptr) {
        s_pState = PlLuaMakeState();
    }
    return s_pState;
}

int CPlLua::DoFile(const char* szFileName)
{
    s_lock.lock();
    lua_State* L = PlLuaBeginRun();
    const int nTop = lua_gettop(L);
    int nResult = LUA_RESULT_NOFILE;
    int nLoad = PL_LUA_NOFILE;
    lua_pushcfunction(L, &PlLuaLoadFileProtected);
    lua_pushlightuserdata(L, const_cast<char*>(szFileName));
    lua_pushlightuserdata(L, &nLoad);
    const int nStatus = lua_pcall(L, 2, 1, 0);
    if (nStatus != LUA_OK) {
        PlLuaReport(L, nStatus);
        nResult = LUA_RESULT_ERROR;
    } else if (nLoad == LUA_OK) {
        nResult = PlLuaRunChunk(L);
    } else if (nLoad != PL_LUA_NOFILE) {
        PlLuaReport(L, nLoad);
        nResult = LUA_RESULT_ERROR;
    }
    PlLuaEndRun(L, nTop);
    s_lock.unlock();
    return nResult;
}

int CPlLua::DoString(const char* szText)
{
    s_lock.lock();
    lua_State* L = PlLuaBeginRun();
    const int nTop = lua_gettop(L);
    int nResult = LUA_RESULT_ERROR;
    const int nLoad = luaL_loadbufferx(L, szText, strlen(szText), szText, "t");
    if (nLoad == LUA_OK) {
        nResult = PlLuaRunChunk(L);
    } else {
        PlLuaReport(L, nLoad);
    }
    PlLuaEndRun(L, nTop);
    s_lock.unlock();
    return nResult;
}

void CPlLua::SetErrorMethod(lua_CFunction pfnErrorMethod)
{
    s_pfnErrorMethod.store(pfnErrorMethod);
}

void CPlLua::RequestInterrupt()
{
    s_bInterrupt.store(true);
}

void CPlLua::ClearInterrupt()
{
    s_bInterrupt.store(false);
}

bool CPlLua::IsInterruptRequested()
{
    return s_bInterrupt.load();
}

void CPlLua::SetMemoryLimit(size_t nBytes)
{
    s_nMemoryLimit.store(nBytes);
}

size_t CPlLua::GetMemoryInUse()
{
    return s_nMemoryInUse.load(std::memory_order_relaxed);
}

void CPlLua::Lock()
{
    s_lock.lock();
}

void CPlLua::Unlock()
{
    s_lock.unlock();
}

void CPlLua::SetAssertionHandler(PL_LUA_ASSERTION_HANDLER pfnHandler)
{
    s_pfnAssertionHandler.store(pfnHandler != nullptr ? pfnHandler : &PlLuaDefaultAssertionHandler);
}

PL_LUA_ASSERTION_HANDLER CPlLua::GetAssertionHandler()
{
    return s_pfnAssertionHandler.load();
}

void CPlLua::SetAliasResolver(PL_LUA_ALIAS_RESOLVER pfnResolver)
{
    s_pfnAliasResolver.store(pfnResolver);
}

void CPlLua::ResetForTests()
{
    std::lock_guard<std::recursive_mutex> guard(s_lock);
    if (s_pState != nullptr) {
        lua_close(s_pState);
        s_pState = nullptr;
    }
    s_nRunDepth = 0;
    s_nDoFileDepth = 0;
    s_nInstructionsRun = 0;
    s_bStopping = false;
}

void CPlLua::SetInstructionBudgetForTests(unsigned long nInstructions)
{
    s_nInstructionBudget.store(nInstructions);
}
