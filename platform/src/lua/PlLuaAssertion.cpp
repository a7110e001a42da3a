// Where fatal Lua faults and faults of the binding build (PlToLuaSeal) are reported. The game
// installs its assertion function at start; until then the default writes the report to
// standard error and aborts.
#include "lua/CPlLua.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void DefaultAssertionHandler(int nLine, const char* szFile, const char* szExpression, const char* szMessage)
{
    std::fprintf(stderr, "Assertion failed: %s(%d): %s: %s\n", szFile, nLine, szExpression, szMessage);
    std::fflush(stderr);
    std::abort();
}

// Set once at start, read by whichever thread meets a fault.
std::atomic<PL_LUA_ASSERTION_HANDLER> g_pfnAssertionHandler { DefaultAssertionHandler };

} // namespace

void CPlLua::SetAssertionHandler(PL_LUA_ASSERTION_HANDLER pfnHandler)
{
    g_pfnAssertionHandler.store(pfnHandler != nullptr ? pfnHandler : DefaultAssertionHandler);
}

PL_LUA_ASSERTION_HANDLER CPlLua::GetAssertionHandler()
{
    return g_pfnAssertionHandler.load();
}
