// The seal over a tolua-generated binding package (see lua/PlToLua.h for the rules it keeps).
//
// What tolua 5.2 leaves after its open function, and what the seal makes of it:
//   - each class has a metatable in the registry (tolua_getmetatable(L, "X")), and a second one
//     for "const X"; the class global is the metatable itself;
//   - methods (and `new`) are raw fields of the metatable, plain C functions; class constants are
//     raw number fields (enumerators and defines) or getters without setters (static const
//     variables); members are C functions in the metatable's ".get" and ".set" tables;
//   - tolua's events ("__index", "__newindex", "__gc", the operators) and ".collector" are raw
//     fields too. The seal removes every "__" field and sets its own __index, __newindex and
//     __metatable; the rest stays where the generated code and tolua's C functions look for it
//     (the generated `new` tests its argument 1 against the metatable, tolua_pushusertype takes
//     the metatable from the registry). Scripts never reach the metatable itself.
//
// Every function here that can raise a Lua error holds no object with a destructor: liblua
// unwinds with longjmp. The texts are built with lua_pushfstring, on the Lua side.
#include "lua/PlToLua.h"

#include "lua/CPlLua.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <tolua.h>
}

namespace {

// The record behind a member in a class's allow-list: the generated getter and setter.
struct PL_TOLUA_MEMBER_RECORD {
    lua_CFunction pfnGet;
    lua_CFunction pfnSet;
    const PL_TOLUA_SIGNATURE* pSignature;
};

// Upvalues of a method's or `new`'s guard.
enum {
    GUARD_GENERATED = 1, // the generated C function
    GUARD_SIGNATURE, // light userdata: the PL_TOLUA_SIGNATURE
    GUARD_CLASS_TABLE, // the class metatable
    GUARD_CLASS, // light userdata: the PL_TOLUA_CLASS
};

// Upvalues of a metatable's __index and __newindex.
enum {
    EVENT_ALLOW_LIST = 1, // name -> guard closure, constant number or member record
    EVENT_CLASS_TABLE, // the metatable the objects carry
    EVENT_CLASS, // light userdata: the PL_TOLUA_CLASS (NULL for the package type)
};

std::atomic<unsigned long> g_nCallLimit { 0 };
std::atomic<unsigned long> g_nCallCount { 0 };

const char TEXT_SELF[] = "toLua - 'self' is not appropriate to function '%s'.";
const char TEXT_ARGUMENT[] = "toLua - argument %d of function '%s' should be of type '%s'.";
const char TEXT_TOO_MANY[] = "toLua - too many arguments to function '%s'.";
const char TEXT_INCOMPATIBLE[] = "tolua: incompatible variable type.";
const char TEXT_CANNOT_ASSIGN[] = "toLua - cannot assign '%s'.";
const char TEXT_CALL_LIMIT[] = "toLua - call limit reached.";

[[noreturn]] void RaiseSelf(lua_State* L, const char* szName)
{
    lua_pushfstring(L, TEXT_SELF, szName);
    lua_error(L);
    std::abort(); // lua_error does not return
}

[[noreturn]] void RaiseArgument(lua_State* L, int nArgument, const PL_TOLUA_SIGNATURE* pSignature)
{
    lua_pushfstring(
        L, TEXT_ARGUMENT, nArgument, pSignature->szName, PlToLuaTypeName(pSignature->aTypes[nArgument - 1]));
    lua_error(L);
    std::abort();
}

[[noreturn]] void RaiseTooMany(lua_State* L, const char* szName)
{
    lua_pushfstring(L, TEXT_TOO_MANY, szName);
    lua_error(L);
    std::abort();
}

[[noreturn]] void RaiseText(lua_State* L, const char* szText)
{
    lua_pushstring(L, szText);
    lua_error(L);
    std::abort();
}

// The test-only call limit: counts one bound call and fails it once the limit is passed.
void CountCall(lua_State* L)
{
    unsigned long nLimit = g_nCallLimit.load(std::memory_order_relaxed);
    unsigned long nCount = g_nCallCount.fetch_add(1, std::memory_order_relaxed) + 1;
    if (nLimit != 0 && nCount > nLimit) {
        RaiseText(L, TEXT_CALL_LIMIT);
    }
}

// Whether the value at nIndex is a userdata of the class whose metatable is at nClassTable (or
// of a type tolua derives from it).
bool IsObjectOfClass(lua_State* L, int nIndex, int nClassTable, const PL_TOLUA_CLASS* pClass)
{
    if (lua_type(L, nIndex) != LUA_TUSERDATA || !lua_getmetatable(L, nIndex)) {
        return false;
    }
    bool bSame = lua_rawequal(L, -1, nClassTable) != 0;
    lua_pop(L, 1);
    if (bSame) {
        return true;
    }
    if (pClass == nullptr) {
        return false;
    }
    tolua_Error error;
    return tolua_isusertype(L, nIndex, pClass->szName, 0, &error) != 0;
}

// The pointer a bound userdata holds (as tolua_tousertype reads it).
void* ObjectPointer(lua_State* L, int nIndex)
{
    return *static_cast<void**>(lua_touserdata(L, nIndex));
}

// A bound method: rules 1-3, the rewritten arguments, then the generated function on the same
// stack.
int MethodGuard(lua_State* L)
{
    const PL_TOLUA_SIGNATURE* pSignature
        = static_cast<const PL_TOLUA_SIGNATURE*>(lua_touserdata(L, lua_upvalueindex(GUARD_SIGNATURE)));
    const PL_TOLUA_CLASS* pClass
        = static_cast<const PL_TOLUA_CLASS*>(lua_touserdata(L, lua_upvalueindex(GUARD_CLASS)));
    CountCall(L);

    // 1. The object: nil (or nothing) and the null-pointer class global stand for a null object.
    int nTop = lua_gettop(L);
    bool bNullObject;
    if (nTop == 0 || lua_isnil(L, 1)) {
        bNullObject = true;
    } else if (IsObjectOfClass(L, 1, lua_upvalueindex(GUARD_CLASS_TABLE), pClass)) {
        bNullObject = ObjectPointer(L, 1) == nullptr;
    } else {
        RaiseSelf(L, pSignature->szName);
    }
    if (bNullObject && pClass->pfnInstance == nullptr) {
        RaiseSelf(L, pSignature->szName);
    }

    // 2. The declared arguments, counted from the first after the object.
    int nRequired = pSignature->nArguments - pSignature->nDefaults;
    for (int nArgument = 1; nArgument <= pSignature->nArguments; ++nArgument) {
        int nIndex = nArgument + 1;
        if (nIndex > nTop) {
            if (nArgument <= nRequired) {
                RaiseArgument(L, nArgument, pSignature);
            }
            break; // absent with a default: the generated function supplies it
        }
        int nType = lua_type(L, nIndex);
        if (pSignature->aTypes[nArgument - 1] == PL_TOLUA_TEXT) {
            if (nType == LUA_TNIL) {
                lua_pushliteral(L, "");
                lua_replace(L, nIndex);
            } else if (nType == LUA_TNUMBER) {
                lua_tolstring(L, nIndex, nullptr); // in place, in the interpreter's "%.14g" form
            } else if (nType != LUA_TSTRING) {
                RaiseArgument(L, nArgument, pSignature);
            }
        } else {
            if (nType != LUA_TNUMBER && !(nType == LUA_TSTRING && lua_isnumber(L, nIndex))) {
                RaiseArgument(L, nArgument, pSignature);
            }
            double dValue = lua_tonumber(L, nIndex);
            lua_pushnumber(
                L, static_cast<lua_Number>(PlToLuaConvertNumber(dValue, pSignature->aTypes[nArgument - 1])));
            lua_replace(L, nIndex);
        }
    }

    // 3. Nothing beyond the declared arguments.
    if (nTop > pSignature->nArguments + 1) {
        RaiseTooMany(L, pSignature->szName);
    }

    if (bNullObject) {
        tolua_pushusertype(L, pClass->pfnInstance(), pClass->szName);
        if (nTop == 0) {
            lua_insert(L, 1);
        } else {
            lua_replace(L, 1);
        }
    }
    lua_CFunction pfnGenerated = lua_tocfunction(L, lua_upvalueindex(GUARD_GENERATED));
    return pfnGenerated(L);
}

// `new`: only no second parameter; the generated function wants the class table as argument 1.
int NewGuard(lua_State* L)
{
    const PL_TOLUA_CLASS* pClass
        = static_cast<const PL_TOLUA_CLASS*>(lua_touserdata(L, lua_upvalueindex(GUARD_CLASS)));
    CountCall(L);
    if (lua_gettop(L) >= 2) {
        RaiseTooMany(L, pClass->szName);
    }
    lua_settop(L, 0);
    lua_pushvalue(L, lua_upvalueindex(GUARD_CLASS_TABLE));
    lua_CFunction pfnGenerated = lua_tocfunction(L, lua_upvalueindex(GUARD_GENERATED));
    return pfnGenerated(L);
}

// The member record behind the key at nKey, or NULL when the key names no member; anything else
// the allow-list holds for it is left on the stack (one value pushed in every case).
PL_TOLUA_MEMBER_RECORD* LookUp(lua_State* L, int nKey)
{
    if (lua_type(L, nKey) != LUA_TSTRING) {
        lua_pushnil(L);
        return nullptr;
    }
    lua_pushvalue(L, nKey);
    lua_rawget(L, lua_upvalueindex(EVENT_ALLOW_LIST));
    if (lua_type(L, -1) != LUA_TUSERDATA) {
        return nullptr;
    }
    return static_cast<PL_TOLUA_MEMBER_RECORD*>(lua_touserdata(L, -1));
}

bool IsNonNullObject(lua_State* L, int nIndex)
{
    const PL_TOLUA_CLASS* pClass
        = static_cast<const PL_TOLUA_CLASS*>(lua_touserdata(L, lua_upvalueindex(EVENT_CLASS)));
    return IsObjectOfClass(L, nIndex, lua_upvalueindex(EVENT_CLASS_TABLE), pClass)
        && ObjectPointer(L, nIndex) != nullptr;
}

// __index(object, key): methods, `new` and constants from the allow-list; a member through the
// generated getter, cut to its declared width; nil for every other key.
int IndexEvent(lua_State* L)
{
    PL_TOLUA_MEMBER_RECORD* pMember = LookUp(L, 2);
    if (pMember == nullptr) {
        return 1;
    }
    if (!IsNonNullObject(L, 1)) {
        RaiseSelf(L, pMember->pSignature->szName);
    }
    lua_settop(L, 1);
    pMember->pfnGet(L);
    double dValue = lua_tonumber(L, -1);
    lua_pushnumber(L, static_cast<lua_Number>(PlToLuaConvertNumber(dValue, pMember->pSignature->aTypes[0])));
    return 1;
}

// __newindex(object, key, value): a member through the setter rule; any other key is refused.
int NewIndexEvent(lua_State* L)
{
    PL_TOLUA_MEMBER_RECORD* pMember = LookUp(L, 2);
    if (pMember == nullptr) {
        int nType = lua_type(L, 2);
        if (nType == LUA_TSTRING || nType == LUA_TNUMBER) {
            lua_pushvalue(L, 2);
            lua_pushfstring(L, TEXT_CANNOT_ASSIGN, lua_tostring(L, -1));
        } else {
            lua_pushfstring(L, TEXT_CANNOT_ASSIGN, lua_typename(L, nType));
        }
        lua_error(L);
        std::abort();
    }
    if (lua_type(L, 3) != LUA_TNUMBER) {
        RaiseText(L, TEXT_INCOMPATIBLE);
    }
    if (!IsNonNullObject(L, 1)) {
        RaiseSelf(L, pMember->pSignature->szName);
    }
    double dValue = lua_tonumber(L, 3);
    lua_settop(L, 1);
    lua_pushnumber(L, static_cast<lua_Number>(PlToLuaConvertNumber(dValue, pMember->pSignature->aTypes[0])));
    pMember->pfnSet(L);
    return 0;
}

// A fault of the build: the package file and the signature table disagree.
[[noreturn]] void SealFault(int nLine, const char* szExpression, const char* szPackage, const char* szClass,
    const char* szName, const char* szWhat)
{
    char szMessage[512];
    std::snprintf(szMessage, sizeof(szMessage), "%s: %s::%s %s", szPackage, szClass != nullptr ? szClass : "",
        szName != nullptr ? szName : "", szWhat);
    CPlLua::GetAssertionHandler()(nLine, __FILE__, szExpression, szMessage);
    std::abort(); // the handler does not return
}

bool IsGeneratedFunction(lua_State* L, int nIndex)
{
    return lua_iscfunction(L, nIndex) != 0;
}

// Pushes the raw field szName of the table at nTable.
void RawGetField(lua_State* L, int nTable, const char* szName)
{
    nTable = lua_absindex(L, nTable);
    lua_pushstring(L, szName);
    lua_rawget(L, nTable);
}

void RawSetField(lua_State* L, int nTable, const char* szName)
{
    nTable = lua_absindex(L, nTable);
    lua_pushstring(L, szName);
    lua_insert(L, -2);
    lua_rawset(L, nTable);
}

// Replaces the events of the metatable at nTable with ours over the allow-list at nAllowList.
// Every "__" field tolua set goes (its __index, __newindex, __gc and operators).
void SealMetatable(lua_State* L, int nTable, int nAllowList, const PL_TOLUA_CLASS* pClass)
{
    nTable = lua_absindex(L, nTable);
    nAllowList = lua_absindex(L, nAllowList);
    lua_pushnil(L);
    while (lua_next(L, nTable)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) == LUA_TSTRING && std::strncmp(lua_tostring(L, -1), "__", 2) == 0) {
            lua_pushvalue(L, -1);
            lua_pushnil(L);
            lua_rawset(L, nTable); // clearing a field during the traversal is allowed
        }
    }
    lua_pushvalue(L, nAllowList);
    lua_pushvalue(L, nTable);
    lua_pushlightuserdata(L, const_cast<PL_TOLUA_CLASS*>(pClass));
    lua_pushcclosure(L, IndexEvent, 3);
    RawSetField(L, nTable, "__index");
    lua_pushvalue(L, nAllowList);
    lua_pushvalue(L, nTable);
    lua_pushlightuserdata(L, const_cast<PL_TOLUA_CLASS*>(pClass));
    lua_pushcclosure(L, NewIndexEvent, 3);
    RawSetField(L, nTable, "__newindex");
    lua_pushboolean(L, 0);
    RawSetField(L, nTable, "__metatable");
}

// The "const X" metatable tolua made beside the class's: nothing of it is reachable.
void SealConstMetatable(lua_State* L, const char* szClass)
{
    char szConst[256];
    std::snprintf(szConst, sizeof(szConst), "const %s", szClass);
    tolua_getmetatable(L, szConst);
    if (lua_istable(L, -1)) {
        lua_newtable(L);
        SealMetatable(L, -2, -1, nullptr);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Sets the global szName to a userdata holding a null pointer, with the metatable at nTable.
void SetNullObjectGlobal(lua_State* L, const char* szName, int nTable)
{
    nTable = lua_absindex(L, nTable);
    void** ppObject = static_cast<void**>(lua_newuserdata(L, sizeof(void*)));
    *ppObject = nullptr;
    lua_pushvalue(L, nTable);
    lua_setmetatable(L, -2);
    lua_setglobal(L, szName);
}

const PL_TOLUA_CLASS* FindClass(const PL_TOLUA_PACKAGE& package, const char* szName)
{
    for (int nClass = 0; nClass < package.nClasses; ++nClass) {
        if (std::strcmp(package.pClasses[nClass].szName, szName) == 0) {
            return &package.pClasses[nClass];
        }
    }
    return nullptr;
}

// Every class tolua generated is a global that is its own registry metatable: each must be one
// of the package's classes.
void CheckGeneratedClasses(lua_State* L, const PL_TOLUA_PACKAGE& package)
{
    lua_pushglobaltable(L);
    int nGlobals = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, nGlobals)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1)) {
            const char* szName = lua_tostring(L, -2);
            tolua_getmetatable(L, szName);
            bool bClass = lua_rawequal(L, -1, -2) != 0;
            lua_pop(L, 1);
            if (bClass && FindClass(package, szName) == nullptr) {
                SealFault(__LINE__, "FindClass(package, szName) != NULL", package.szName, szName, "",
                    "is a generated class without an entry in the class table");
            }
        }
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
}

// Builds the class's allow-list from its signatures (left on the stack), checking each against
// what was generated into the metatable at nTable.
void BuildAllowList(lua_State* L, const PL_TOLUA_PACKAGE& package, const PL_TOLUA_CLASS* pClass, int nTable)
{
    nTable = lua_absindex(L, nTable);
    lua_newtable(L);
    int nAllowList = lua_gettop(L);
    RawGetField(L, nTable, ".get");
    int nGetters = lua_gettop(L);
    RawGetField(L, nTable, ".set");
    int nSetters = lua_gettop(L);

    for (int nSignature = 0; nSignature < package.nSignatures; ++nSignature) {
        const PL_TOLUA_SIGNATURE* pSignature = &package.pSignatures[nSignature];
        if (std::strcmp(pSignature->szClass, pClass->szName) != 0) {
            continue;
        }
        switch (pSignature->nKind) {
        case PL_TOLUA_METHOD:
        case PL_TOLUA_NEW:
            RawGetField(L, nTable, pSignature->nKind == PL_TOLUA_NEW ? "new" : pSignature->szName);
            if (!IsGeneratedFunction(L, -1)) {
                SealFault(__LINE__, "lua_iscfunction(generated)", package.szName, pClass->szName,
                    pSignature->szName, "has a signature but no generated function");
            }
            lua_pushlightuserdata(L, const_cast<PL_TOLUA_SIGNATURE*>(pSignature));
            lua_pushvalue(L, nTable);
            lua_pushlightuserdata(L, const_cast<PL_TOLUA_CLASS*>(pClass));
            lua_pushcclosure(L, pSignature->nKind == PL_TOLUA_NEW ? NewGuard : MethodGuard, 4);
            RawSetField(L, nAllowList, pSignature->nKind == PL_TOLUA_NEW ? "new" : pSignature->szName);
            break;
        case PL_TOLUA_MEMBER: {
            PL_TOLUA_MEMBER_RECORD* pMember
                = static_cast<PL_TOLUA_MEMBER_RECORD*>(lua_newuserdata(L, sizeof(PL_TOLUA_MEMBER_RECORD)));
            pMember->pfnGet = nullptr;
            pMember->pfnSet = nullptr;
            pMember->pSignature = pSignature;
            if (lua_istable(L, nGetters)) {
                RawGetField(L, nGetters, pSignature->szName);
                pMember->pfnGet = lua_tocfunction(L, -1);
                lua_pop(L, 1);
            }
            if (lua_istable(L, nSetters)) {
                RawGetField(L, nSetters, pSignature->szName);
                pMember->pfnSet = lua_tocfunction(L, -1);
                lua_pop(L, 1);
            }
            if (pMember->pfnGet == nullptr || pMember->pfnSet == nullptr) {
                SealFault(__LINE__, "generated getter and setter", package.szName, pClass->szName,
                    pSignature->szName, "has a member signature but no generated getter and setter");
            }
            RawSetField(L, nAllowList, pSignature->szName);
            break;
        }
        case PL_TOLUA_CONSTANT:
            // An enumerator or a define is a number field of the metatable; a static const
            // variable is a getter without a setter, read once here.
            RawGetField(L, nTable, pSignature->szName);
            if (lua_type(L, -1) != LUA_TNUMBER && lua_istable(L, nGetters)) {
                lua_pop(L, 1);
                bool bSetter = false;
                if (lua_istable(L, nSetters)) {
                    RawGetField(L, nSetters, pSignature->szName);
                    bSetter = !lua_isnil(L, -1);
                    lua_pop(L, 1);
                }
                RawGetField(L, nGetters, pSignature->szName);
                if (IsGeneratedFunction(L, -1) && !bSetter) {
                    lua_call(L, 0, 1);
                }
            }
            if (lua_type(L, -1) != LUA_TNUMBER) {
                SealFault(__LINE__, "lua_type(generated) == LUA_TNUMBER", package.szName, pClass->szName,
                    pSignature->szName, "has a constant signature but no generated constant");
            }
            RawSetField(L, nAllowList, pSignature->szName);
            break;
        }
    }

    // Nothing generated without a signature: functions and numbers among the metatable's own
    // fields (tolua's are "__" events and "." tables), getters and setters of members.
    lua_pushnil(L);
    while (lua_next(L, nTable)) {
        int nType = lua_type(L, -1);
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING) {
            continue;
        }
        const char* szKey = lua_tostring(L, -1);
        if (szKey[0] == '.' || std::strncmp(szKey, "__", 2) == 0) {
            continue;
        }
        if (nType == LUA_TFUNCTION || nType == LUA_TNUMBER) {
            lua_pushvalue(L, -1);
            lua_rawget(L, nAllowList);
            bool bListed = lua_type(L, -1) == (nType == LUA_TFUNCTION ? LUA_TFUNCTION : LUA_TNUMBER);
            lua_pop(L, 1);
            if (!bListed) {
                SealFault(__LINE__, "a signature for every generated name", package.szName, pClass->szName,
                    szKey,
                    nType == LUA_TFUNCTION ? "is a generated function without a signature"
                                           : "is a generated constant without a signature");
            }
        }
    }
    for (int nAccessors = nGetters; nAccessors <= nSetters; ++nAccessors) {
        if (!lua_istable(L, nAccessors)) {
            continue;
        }
        lua_pushnil(L);
        while (lua_next(L, nAccessors)) {
            lua_pop(L, 1);
            bool bListed = false;
            if (lua_type(L, -1) == LUA_TSTRING) {
                lua_pushvalue(L, -1);
                lua_rawget(L, nAllowList);
                // a member, or (among the getters) a constant read from its getter
                bListed = lua_type(L, -1) == LUA_TUSERDATA
                    || (nAccessors == nGetters && lua_type(L, -1) == LUA_TNUMBER);
                lua_pop(L, 1);
            }
            if (!bListed) {
                SealFault(__LINE__, "a signature for every generated member", package.szName, pClass->szName,
                    lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "?",
                    "is a generated member without a signature");
            }
        }
    }
    lua_settop(L, nAllowList);
}

} // namespace

void PlToLuaSeal(lua_State* L, const PL_TOLUA_PACKAGE& package)
{
    int nTop = lua_gettop(L);

    CheckGeneratedClasses(L, package);
    for (int nSignature = 0; nSignature < package.nSignatures; ++nSignature) {
        const PL_TOLUA_SIGNATURE& signature = package.pSignatures[nSignature];
        if (FindClass(package, signature.szClass) == nullptr) {
            SealFault(__LINE__, "FindClass(package, szClass) != NULL", package.szName, signature.szClass,
                signature.szName, "names a class the package does not have");
        }
        if (signature.nArguments < 0 || signature.nArguments > PL_TOLUA_MAX_ARGUMENTS
            || signature.nDefaults < 0 || signature.nDefaults > signature.nArguments) {
            SealFault(__LINE__, "0 <= nDefaults <= nArguments <= PL_TOLUA_MAX_ARGUMENTS", package.szName,
                signature.szClass, signature.szName, "has an impossible count of arguments or defaults");
        }
        if (signature.nKind == PL_TOLUA_MEMBER && signature.aTypes[0] == PL_TOLUA_TEXT) {
            SealFault(__LINE__, "aTypes[0] != PL_TOLUA_TEXT", package.szName, signature.szClass,
                signature.szName, "is a member of text type, which the seal does not bind");
        }
    }

    for (int nClass = 0; nClass < package.nClasses; ++nClass) {
        const PL_TOLUA_CLASS* pClass = &package.pClasses[nClass];
        tolua_getmetatable(L, pClass->szName);
        if (!lua_istable(L, -1)) {
            SealFault(__LINE__, "tolua_getmetatable(szClass)", package.szName, pClass->szName, "",
                "has no generated class");
        }
        int nTable = lua_gettop(L);
        BuildAllowList(L, package, pClass, nTable);
        SealMetatable(L, nTable, -1, pClass);
        SetNullObjectGlobal(L, pClass->szName, nTable);
        SealConstMetatable(L, pClass->szName);
        lua_settop(L, nTop);
    }

    // The package global: a null object of the package's own type, which offers nothing.
    tolua_getmetatable(L, package.szName);
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        tolua_usertype(L, package.szName);
        tolua_getmetatable(L, package.szName);
    }
    lua_newtable(L);
    SealMetatable(L, -2, -1, nullptr);
    lua_pop(L, 1);
    SetNullObjectGlobal(L, package.szName, -1);
    SealConstMetatable(L, package.szName);

    lua_pushnil(L);
    lua_setglobal(L, "tolua");
    lua_settop(L, nTop);
}

int64_t PlToLuaConvertNumber(double dValue, PL_TOLUA_TYPE nType)
{
    if (std::isnan(dValue)) {
        return 0;
    }
    dValue = std::trunc(dValue);
    int64_t nValue;
    if (dValue >= 9223372036854775808.0) {
        nValue = INT64_MAX;
    } else if (dValue <= -9223372036854775808.0) {
        nValue = INT64_MIN;
    } else {
        nValue = static_cast<int64_t>(dValue);
    }
    uint64_t nBits = static_cast<uint64_t>(nValue);
    int nWidth;
    switch (nType) {
    case PL_TOLUA_CHAR:
        nWidth = 8;
        break;
    case PL_TOLUA_SHORT:
        nWidth = 16;
        break;
    case PL_TOLUA_INT:
    case PL_TOLUA_LONG:
        nWidth = 32;
        break;
    default:
        return nValue;
    }
    // The low bits of the width, read back in two's complement.
    uint64_t nMask = (uint64_t(1) << nWidth) - 1;
    uint64_t nLow = nBits & nMask;
    uint64_t nSign = uint64_t(1) << (nWidth - 1);
    return (nLow & nSign) != 0 ? static_cast<int64_t>(nLow) - static_cast<int64_t>(nMask) - 1
                               : static_cast<int64_t>(nLow);
}

const char* PlToLuaTypeName(PL_TOLUA_TYPE nType)
{
    switch (nType) {
    case PL_TOLUA_TEXT:
        return "char*";
    case PL_TOLUA_CHAR:
        return "char";
    case PL_TOLUA_SHORT:
        return "short";
    case PL_TOLUA_INT:
        return "int";
    case PL_TOLUA_LONG:
        return "long";
    }
    return "";
}

void PlToLuaSetCallLimitForTests(unsigned long nCalls)
{
    g_nCallLimit.store(nCalls, std::memory_order_relaxed);
}

void PlToLuaResetCallCount()
{
    g_nCallCount.store(0, std::memory_order_relaxed);
}
