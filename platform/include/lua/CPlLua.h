// CPlLua: the process's one Lua interpreter (Lua 5.2), shared by every chunk the program runs.
//
// The state is made on first use and lives to the end of the process (tests may start afresh
// with ResetForTests). It opens Lua's base library only: no io, os, package, debug, string,
// math, table or coroutine library. `loadfile` and `loadstring` are removed, `load` accepts text
// chunks only, and `dofile` is our own:
//   - the name is resolved by the platform path layer (relative to the current folder or through
//     a directory alias, backslashes and any letter case accepted); an absolute name or a ".."
//     component counts as a file that does not open;
//   - a file that does not open gives nil, silently;
//   - an error inside the file goes to the error method, dofile returns nil and the caller goes on;
//   - success returns the chunk's results, or true when it has none;
//   - a call without a string name is a Lua error.
// Every chunk, file or string, must be text: a chunk whose first byte is 27 is refused with
// "attempt to load a binary chunk (mode is 't')". A file may begin with a UTF-8 byte-order mark
// and a first line beginning with "#", both skipped (line numbers stay those of the file).
//
// The error method is a C function that receives the error text as its argument 1. It is the
// message handler of every protected run, so while it runs the failing functions are still on
// the stack: level 1 (lua_getstack) is the function in which the error arose. Errors Lua raises
// without calling a message handler (a chunk that does not compile, "not enough memory", an error
// inside the handler) are handed to the same method by CPlLua, with only the functions already
// active on the stack. An error value that is neither a string nor a number reaches the method
// as "(no message)". Errors a script catches with pcall never reach it.
//
// Every DoFile and DoString holds a recursive lock for its whole run and restores the stack top
// afterwards. A count hook runs every 1,000 VM instructions; while an interrupt is requested it
// ends the running chunk with the error "interrupted" (no position prefix). The state's allocator
// refuses memory beyond a limit (256 MiB unless set), so a chunk that allocates without end fails
// with "not enough memory" and the state stays usable.
#pragma once

#include <cstddef>

struct lua_State;
typedef int (*lua_CFunction)(lua_State* L);

// What a fatal Lua fault (an error outside any protected run) is reported to: the game installs
// its assertion function. Never returns. The default writes the text to standard error and aborts.
typedef void (*PL_LUA_ASSERTION_HANDLER)(
    int nLine, const char* szFile, const char* szExpression, const char* szMessage);

// How a name that begins with a directory alias ("hd0:\sub\x.lua") becomes a path for the file
// layer (the game installs its alias list's look-up): writes the path, NUL-terminated, into the
// nSize bytes at szPath and returns true, or returns false when no alias begins the name, which is
// then taken relative to the current folder.
typedef bool (*PL_LUA_ALIAS_RESOLVER)(const char* szName, char* szPath, size_t nSize);

class CPlLua {
public:
    // Results of DoFile and DoString.
    enum { LUA_RESULT_OK = 0, LUA_RESULT_ERROR = 1, LUA_RESULT_NOFILE = 2 };

    // The state, made on first call. Callers that use it directly hold the lock (Lock/Unlock)
    // and leave the stack as they found it.
    static lua_State* GetState();

    // Runs the named file as one chunk (the chunk name is the file name as given, so messages and
    // traces show it). 0 success, 1 an error (already handed to the error method), 2 the file
    // does not open (the error method is not called).
    static int DoFile(const char* szFileName);

    // Runs the text, up to its first NUL, as one chunk named by the text itself (messages show
    // it as [string "..."]). 0 success, 1 an error (already handed to the error method).
    static int DoString(const char* szText);

    // The error method; NULL (the default) drops errors.
    static void SetErrorMethod(lua_CFunction pfnErrorMethod);

    // The quit request checked by the count hook. Any thread may set or clear it.
    static void RequestInterrupt();
    static void ClearInterrupt();
    static bool IsInterruptRequested();

    // The allocator's limit in bytes (default 256 MiB) and the bytes the state holds now.
    static void SetMemoryLimit(size_t nBytes);
    static size_t GetMemoryInUse();

    // The recursive lock every DoFile and DoString holds.
    static void Lock();
    static void Unlock();

    // Where a Lua panic goes (see PL_LUA_ASSERTION_HANDLER); also used by PlToLuaSeal.
    static void SetAssertionHandler(PL_LUA_ASSERTION_HANDLER pfnHandler);
    static PL_LUA_ASSERTION_HANDLER GetAssertionHandler();

    // The look-up of directory aliases in file names (DoFile and dofile); NULL (the default)
    // knows no aliases. The names it sees have passed the absolute-name and ".." rules.
    static void SetAliasResolver(PL_LUA_ALIAS_RESOLVER pfnResolver);

    // Test only: closes the state; the next GetState makes a fresh one (error method, interrupt,
    // limits and budget are kept). Nothing may be running in it.
    static void ResetForTests();

    // Test only: each top-level DoFile/DoString may run at most this many VM instructions
    // (counted by the hook in steps of 1,000); beyond it the chunk ends with the error
    // "instruction budget exceeded". 0 (the default) sets no budget.
    static void SetInstructionBudgetForTests(unsigned long nInstructions);
};
