// TEMPORARY skeleton: the seal is being written.
#include "lua/PlToLua.h"

void PlToLuaSeal(lua_State*, const PL_TOLUA_PACKAGE&) { }
int64_t PlToLuaConvertNumber(double dValue, PL_TOLUA_TYPE) { return static_cast<int64_t>(dValue); }
const char* PlToLuaTypeName(PL_TOLUA_TYPE) { return ""; }
void PlToLuaSetCallLimitForTests(unsigned long) { }
void PlToLuaResetCallCount() { }
