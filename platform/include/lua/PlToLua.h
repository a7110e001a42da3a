// PlToLua: the seal over a binding package that tolua generated.
//
// tolua turns a package file into C functions and class metatables. On their own those accept
// more than the program's binding rules allow and expose tolua's runtime to scripts. After the
// generated open function has run, PlToLuaSeal rebuilds what scripts can reach from a signature
// table that lists every bound method, member and constant:
//
//   - each bound method becomes a C closure that checks, in order:
//       1. the object (argument 1): a userdata of the class's type, or nil, or the class global
//          (a userdata of the type holding a null pointer); otherwise
//          "toLua - 'self' is not appropriate to function '%s'.";
//       2. each declared argument, counting the first after the object as 1: a number argument
//          must be a Lua number or a string that reads as one; a text argument must be a string,
//          a number (taken in its text form) or nil (taken as ""); an absent argument takes its
//          default when it has one, but a present one must have the right type; otherwise
//          "toLua - argument %d of function '%s' should be of type '%s'." with the declared type
//          name ("char*", "char", "short", "int" or "long");
//       3. no parameter beyond the declared ones; otherwise
//          "toLua - too many arguments to function '%s'.";
//     then rewrites the arguments on the stack (nil text becomes "", numbers become the values of
//     PlToLuaConvertNumber, a nil or null object of a class with an instance becomes that
//     instance; a nil or null object of any other class fails with the 'self' text) and calls the
//     generated function on the same stack. The texts are raised without a position prefix.
//   - `new` only checks that no second parameter is given (the text names the class).
//   - each class metatable gets our own __index (an allow-list of the class's methods, members
//     and constants, nil for anything else), our own __newindex (a member goes through the
//     setter rule; any other name fails with "toLua - cannot assign '%s'.") and __metatable
//     false. The setter rule: a value that is not a Lua number fails with
//     "tolua: incompatible variable type."; a member of a null object fails with the 'self' text
//     naming the member; otherwise the number is converted to the member's declared width.
//     Member reads check the object the same way and give the value at its declared width.
//   - each class global, and the package global, becomes a userdata of its type holding a null
//     pointer; the global `tolua` is removed.
//
// The seal checks the table against what was generated: a signature without its generated
// function or member, or a generated function or member without a signature, is a fault of the
// build and goes to CPlLua's assertion handler.
#pragma once

#include <cstdint>

struct lua_State;

// The declared type of an argument or a member.
enum PL_TOLUA_TYPE {
    PL_TOLUA_TEXT,  // "char*"
    PL_TOLUA_CHAR,  // "char": 8 bits
    PL_TOLUA_SHORT, // "short": 16 bits
    PL_TOLUA_INT,   // "int": 32 bits
    PL_TOLUA_LONG,  // "long": 32 bits, as the program was written for
};

enum PL_TOLUA_KIND {
    PL_TOLUA_METHOD,   // a bound method, called with the object first
    PL_TOLUA_NEW,      // the class's `new`
    PL_TOLUA_MEMBER,   // a readable and writable member
    PL_TOLUA_CONSTANT, // a read-only class constant
};

#define PL_TOLUA_MAX_ARGUMENTS 6

struct PL_TOLUA_SIGNATURE {
    const char* szClass;
    const char* szName;
    PL_TOLUA_KIND nKind;
    int nArguments;                                 // methods: declared arguments after the object
    PL_TOLUA_TYPE aTypes[PL_TOLUA_MAX_ARGUMENTS];   // methods: their types; members: aTypes[0]
    int nDefaults;                                  // methods: how many trailing arguments have defaults
};

struct PL_TOLUA_CLASS {
    const char* szName;
    // For command classes whose methods do not use their object: the instance a nil or null
    // object stands for. NULL for classes whose methods need a real object.
    void* (*pfnInstance)();
};

struct PL_TOLUA_PACKAGE {
    const char* szName; // the package global, e.g. "TavrelLUA"
    const PL_TOLUA_CLASS* pClasses;
    int nClasses;
    const PL_TOLUA_SIGNATURE* pSignatures;
    int nSignatures;
};

// Seals the package that the generated open function has just registered in L. The bound
// closures keep pointers into the package's tables, so those must outlive the state (static
// tables do). A PL_TOLUA_NEW signature is looked up under the name "new"; a method, a member
// (in the class's ".get" and ".set" tables) or a constant under its szName.
void PlToLuaSeal(lua_State* L, const PL_TOLUA_PACKAGE& package);

// The number rule: NaN gives 0; otherwise the value is truncated toward zero, clamped to the
// 64-bit range and cut to the low bits of the declared width in two's complement (char 8, short
// 16, int and long 32). PL_TOLUA_TEXT is not a number type (the value is returned truncated).
int64_t PlToLuaConvertNumber(double dValue, PL_TOLUA_TYPE nType);

// The declared type's name as the error texts give it.
const char* PlToLuaTypeName(PL_TOLUA_TYPE nType);

// Test only: at most this many bound calls (methods and `new`) before PlToLuaResetCallCount;
// beyond it every bound call fails with "toLua - call limit reached.". 0 (the default) sets none.
void PlToLuaSetCallLimitForTests(unsigned long nCalls);
void PlToLuaResetCallCount();
