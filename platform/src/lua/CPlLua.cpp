// TEMPORARY skeleton: the interpreter is being written.
#include "lua/CPlLua.h"

lua_State* CPlLua::GetState() { return nullptr; }
int CPlLua::DoFile(const char*) { return LUA_RESULT_NOFILE; }
int CPlLua::DoString(const char*) { return LUA_RESULT_OK; }
void CPlLua::SetErrorMethod(lua_CFunction) { }
void CPlLua::RequestInterrupt() { }
void CPlLua::ClearInterrupt() { }
bool CPlLua::IsInterruptRequested() { return false; }
void CPlLua::SetMemoryLimit(size_t) { }
size_t CPlLua::GetMemoryInUse() { return 0; }
void CPlLua::Lock() { }
void CPlLua::Unlock() { }
void CPlLua::ResetForTests() { }
void CPlLua::SetInstructionBudgetForTests(unsigned long) { }
