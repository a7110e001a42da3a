// The seal over a tolua-generated package, on a plain Lua state with the base library and the
// invented test package SealTest (SealTestClasses.h).
#include "lua/PlToLua.h"
#include "lua/CPlLua.h"

#include "SealTestClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <tolua.h>
}

// Drives a sealed package from Lua scripts and checks which values get through, what they become
// and what stays out of reach. The fixture opens the generated package on a new state, seals it
// with the tables below, then publishes a holder it owns as the global h; r and t are objects
// inside that holder, and c comes from new. Scripts run through Run or Eval, and the result is
// read from the error text, from g_sealCall, which records what reached a bound method, or from
// the holder's fields. The death tests seal with tables that disagree with the generated package
// and expect the process to abort.
int tolua_SealTest_open(lua_State* L);
int tolua_SealDrift_open(lua_State* L);

namespace {

// The class table needs a plain function returning void*, so the typed GetInstance is wrapped and
// its pointer converted here.
void* SealCommandInstance()
{
    return CSealCommand::GetInstance();
}

// The second column supplies the object when a script passes nil or the class itself as self. With
// nullptr there is no such fallback, so CSealClock:Advance(5) fails with the 'self' error while
// CSealCommand:Say('x') goes through.
const PL_TOLUA_CLASS SEAL_CLASSES[] = {
    { "CSealCommand", SealCommandInstance },
    { "CSealClock", nullptr },
    { "CSealRecord", nullptr },
    { "CSealHolder", nullptr },
};

// The number after the kind is the count of arguments, and the last number tells how many trailing
// ones may be left out. Put has 4 and 3, so it takes one to four arguments; Toggle has 1 and 1, so
// it takes none or one. A member has a count of 0 but still gives its type in the first slot, and
// that type sets the width a written value is cut to.
const PL_TOLUA_SIGNATURE SEAL_SIGNATURES[] = {
    { "CSealCommand", "new", PL_TOLUA_NEW, 0, {}, 0 },
    { "CSealCommand", "Say", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 0 },
    { "CSealCommand", "Put", PL_TOLUA_METHOD, 4,
        { PL_TOLUA_TEXT, PL_TOLUA_SHORT, PL_TOLUA_SHORT, PL_TOLUA_SHORT }, 3 },
    { "CSealCommand", "SetLong", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CSealCommand", "SetInt", PL_TOLUA_METHOD, 1, { PL_TOLUA_INT }, 0 },
    { "CSealCommand", "SetChar", PL_TOLUA_METHOD, 1, { PL_TOLUA_CHAR }, 0 },
    { "CSealCommand", "Toggle", PL_TOLUA_METHOD, 1, { PL_TOLUA_INT }, 1 },
    { "CSealCommand", "Pair", PL_TOLUA_METHOD, 3, { PL_TOLUA_TEXT, PL_TOLUA_TEXT, PL_TOLUA_LONG }, 0 },
    { "CSealCommand", "Nothing", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CSealClock", "SEAL_DAWN", PL_TOLUA_CONSTANT, 0, {}, 0 },
    { "CSealClock", "SEAL_DUSK", PL_TOLUA_CONSTANT, 0, {}, 0 },
    { "CSealClock", "SEAL_NOON", PL_TOLUA_CONSTANT, 0, {}, 0 },
    { "CSealClock", "Advance", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
    { "CSealRecord", "m_nCount", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CSealRecord", "m_nSmall", PL_TOLUA_MEMBER, 0, { PL_TOLUA_SHORT }, 0 },
    { "CSealRecord", "m_nWide", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 },
    { "CSealRecord", "m_nHalf", PL_TOLUA_MEMBER, 0, { PL_TOLUA_SHORT }, 0 },
    { "CSealHolder", "GetRecord", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CSealHolder", "GetClock", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CSealHolder", "GetNone", PL_TOLUA_METHOD, 0, {}, 0 },
    { "CSealHolder", "Store", PL_TOLUA_METHOD, 1, { PL_TOLUA_LONG }, 0 },
};

// The counts are computed from the arrays, so a row added above is picked up without a change
// here. The name also opens the seal's assertion messages, which the death tests match.
const PL_TOLUA_PACKAGE SEAL_PACKAGE = {
    "SealTest",
    SEAL_CLASSES,
    sizeof(SEAL_CLASSES) / sizeof(SEAL_CLASSES[0]),
    SEAL_SIGNATURES,
    sizeof(SEAL_SIGNATURES) / sizeof(SEAL_SIGNATURES[0]),
};

// The whole text is compared for equality, so a chunk name or line number in front of the message
// would fail the cases that use it.
const char* const SELF_SAY = "toLua - 'self' is not appropriate to function 'Say'.";

class PlToLuaTest : public ::testing::Test {
protected:
    // The package has to be opened before it is sealed, and the holder is pushed only afterwards,
    // so its handle is used against the sealed class.
    void SetUp() override
    {
        ResetSealCall();
        m_holder = CSealHolder();
        m_holder.m_nTag = 1;
        L = NewState();
        tolua_SealTest_open(L);
        PlToLuaSeal(L, SEAL_PACKAGE);
        // Opening and sealing must leave the stack empty, because Eval counts everything on it as
        // results.
        EXPECT_EQ(lua_gettop(L), 0);
        tolua_pushusertype(L, &m_holder, "CSealHolder");
        lua_setglobal(L, "h");
        // ASSERT ends the set-up here, since the scripts in the tests depend on c, r and t. The
        // reset that follows drops whatever these calls recorded, so a test starts with an empty
        // record.
        ASSERT_EQ(Run("c = CSealCommand:new(); r = h:GetRecord(); t = h:GetClock()"), "");
        ResetSealCall();
    }

    // The stack is checked before the state is closed, which catches a helper or test that left a
    // value behind. The call limit and count are not tied to a lua_State, so without the last two
    // lines they would carry over into the next test.
    void TearDown() override
    {
        EXPECT_EQ(lua_gettop(L), 0);
        lua_close(L);
        PlToLuaSetCallLimitForTests(0);
        PlToLuaResetCallCount();
    }

    static lua_State* NewState()
    {
        lua_State* L = luaL_newstate();
        // Only the base library is loaded, which provides the pcall, print, setmetatable and
        // collectgarbage the scripts use. luaL_requiref leaves the module on the stack, hence the
        // pop.
        luaL_requiref(L, "_G", luaopen_base, 1);
        lua_pop(L, 1);
        return L;
    }

    // Runs the chunk: "" on success, else the error value's text.
    std::string Run(const std::string& sChunk)
    {
        // Loading and running both leave exactly one value on failure, so a single pop restores
        // the stack in either case. The text is copied into sError before that pop, as Lua may
        // free the string afterwards. An error value that is neither a string nor a number gives a
        // null pointer and gets the fixed text instead.
        std::string sError;
        if (luaL_loadstring(L, sChunk.c_str()) != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
            sError = lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "(not a text)";
            lua_pop(L, 1);
        }
        return sError;
    }

    // The results of "return <expression>" as text, separated by tabs; an error as "error: ...".
    std::string Eval(const std::string& sExpression)
    {
        std::string sChunk = "return " + sExpression;
        // LUA_MULTRET keeps all the results, so one expression list can check several values at
        // once.
        if (luaL_loadstring(L, sChunk.c_str()) != LUA_OK || lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK) {
            std::string sError = std::string("error: ") + lua_tostring(L, -1);
            lua_pop(L, 1);
            return sError;
        }
        std::string sResult;
        // The top of the stack is the number of results only because the stack was empty before
        // the call. It is read once ahead of the loop, since luaL_tolstring pushes a string in
        // each round.
        int nResults = lua_gettop(L);
        for (int nResult = 1; nResult <= nResults; ++nResult) {
            sResult += (nResult > 1 ? "\t" : "");
            // Works for values of any type, nil and booleans included, so "h:GetNone()" yields
            // "nil" and a list of two true comparisons yields "true\ttrue".
            sResult += luaL_tolstring(L, nResult, nullptr);
            lua_pop(L, 1);
        }
        lua_settop(L, 0);
        return sResult;
    }

    lua_State* L = nullptr;
    // r and t point into this object, so scripts and C++ see the same fields. It is a fixture
    // member and therefore outlives the state that TearDown closes.
    CSealHolder m_holder;
};

// Both results are checked for each row, so a refused call must give the right message and must
// also not have reached the method.
struct METHOD_CASE {
    const char* szLine;
    const char* szError; // "" when the call goes through
    const char* szCall; // what reached the method ("" nothing)
};

// Rules 1-3: the argument types and their order, numeric strings, defaults and texts.
TEST_F(PlToLuaTest, MethodArguments)
{
    // An omitted argument and an explicit nil differ: Put('item1') uses the defaults 1 0 0, but a
    // nil second argument is refused. Text accepts nil as empty, yet Say() without an argument
    // fails. Types are checked from left to right before the count, so Put(true, 1, 2, 3, 4)
    // complains about argument 1 and not about too many. Numbers lose their fraction and are then
    // cut to the width: 70000 - 65536 = 4464 for a short, 200 - 256 = -56 for a char.
    const METHOD_CASE cases[] = {
        { "c:Put('item1', '3')", "", "Put item1 3 0 0" },
        { "c:Put('item1', ' 12 ')", "", "Put item1 12 0 0" },
        { "c:Put('item1', '0x10')", "", "Put item1 16 0 0" },
        { "c:Put('item1')", "", "Put item1 1 0 0" },
        { "c:Put('item1', 3, 2, 1)", "", "Put item1 3 2 1" },
        { "c:Put(5)", "", "Put 5 1 0 0" },
        { "c:Put('item1', 1, 2, 3, 4)", "toLua - too many arguments to function 'Put'.", "" },
        { "c:Put('item1', nil)", "toLua - argument 2 of function 'Put' should be of type 'short'.", "" },
        { "c:Put('item1', 'y')", "toLua - argument 2 of function 'Put' should be of type 'short'.", "" },
        { "c:Put('item1', 1, 2, {})", "toLua - argument 4 of function 'Put' should be of type 'short'.", "" },
        { "c:Put()", "toLua - argument 1 of function 'Put' should be of type 'char*'.", "" },
        { "c:Put(true)", "toLua - argument 1 of function 'Put' should be of type 'char*'.", "" },
        { "c:Put(true, 1, 2, 3, 4)", "toLua - argument 1 of function 'Put' should be of type 'char*'.", "" },
        { "c:Put('a', 'b', 1, 2, 3)", "toLua - argument 2 of function 'Put' should be of type 'short'.", "" },
        { "c:SetLong('a')", "toLua - argument 1 of function 'SetLong' should be of type 'long'.", "" },
        { "c:SetInt('a')", "toLua - argument 1 of function 'SetInt' should be of type 'int'.", "" },
        { "c:SetChar('a')", "toLua - argument 1 of function 'SetChar' should be of type 'char'.", "" },
        { "c:Say({})", "toLua - argument 1 of function 'Say' should be of type 'char*'.", "" },
        { "c:Say(print)", "toLua - argument 1 of function 'Say' should be of type 'char*'.", "" },
        { "c:SetInt(1 == 1)", "toLua - argument 1 of function 'SetInt' should be of type 'int'.", "" },
        { "c:SetLong()", "toLua - argument 1 of function 'SetLong' should be of type 'long'.", "" },
        { "c:Say(12.5)", "", "Say 12.5" },
        { "c:Say(1/3)", "", "Say 0.33333333333333" },
        { "c:Say(2^31)", "", "Say 2147483648" },
        { "c:Say(nil)", "", "Say " },
        { "c:Say('%s%n')", "", "Say %s%n" },
        { "c:Pair(nil, 5, '7')", "", "Pair  5 7" },
        { "c:Pair('a', 'b')", "toLua - argument 3 of function 'Pair' should be of type 'long'.", "" },
        { "c:Toggle()", "", "Toggle 1" },
        { "c:Toggle(0)", "", "Toggle 0" },
        { "c:Toggle(0, 1)", "toLua - too many arguments to function 'Toggle'.", "" },
        { "c:Nothing()", "", "Nothing" },
        { "c:Nothing(nil)", "toLua - too many arguments to function 'Nothing'.", "" },
        { "c:SetLong(-1.9)", "", "SetLong -1" },
        { "c:SetLong(16777217)", "", "SetLong 16777217" },
        { "c:SetLong(2^31)", "", "SetLong -2147483648" },
        { "c:SetLong(0/0)", "", "SetLong 0" },
        { "c:SetLong('-2.5')", "", "SetLong -2" },
        { "c:SetChar(258)", "", "SetChar 2" },
        { "c:SetChar(200)", "", "SetChar -56" },
        { "c:Put('a', 70000)", "", "Put a 4464 0 0" },
        { "c:Put('a', -70000)", "", "Put a -4464 0 0" },
        { "c:SetInt(-2^32 - 5)", "", "SetInt -5" },
    };
    for (const METHOD_CASE& test : cases) {
        SCOPED_TRACE(test.szLine);
        // Cleared for each row, so an empty szCall really proves that nothing was called and does
        // not show a leftover from the row before.
        ResetSealCall();
        EXPECT_EQ(Run(test.szLine), test.szError);
        EXPECT_EQ(g_sealCall.sCall, test.szCall);
    }
}

// Rule 1: the object. Command classes take a nil or null object as their instance; other classes
// refuse it; a foreign object is refused everywhere.
TEST_F(PlToLuaTest, MethodObject)
{
    const void* pInstance = CSealCommand::GetInstance();
    // With a dot the first argument is self, so CSealCommand.Say('x') offers 'x' as the object and
    // fails on that, not on a missing text. CSealCommand.Say() has no self at all: the instance is
    // filled in, and only then is argument 1 found missing. With a colon on the class global, the
    // class itself is passed and counts as a null object.
    const METHOD_CASE cases[] = {
        { "CSealCommand.Say('x')", SELF_SAY, "" },
        { "c.Say(h, 'x')", SELF_SAY, "" },
        { "c.Say(r, 'x')", SELF_SAY, "" },
        { "c.Say(c.Say, 'x')", SELF_SAY, "" },
        { "c.Say({}, 'x')", SELF_SAY, "" },
        { "c.Say(1, 'x')", SELF_SAY, "" },
        { "CSealCommand:Say('x')", "", "Say x" },
        { "CSealCommand.Say(nil, 'x')", "", "Say x" },
        { "c:Say('x')", "", "Say x" },
        { "c.Say(c, 'x')", "", "Say x" },
        { "CSealCommand.Nothing()", "", "Nothing" },
        { "CSealCommand.Say()", "toLua - argument 1 of function 'Say' should be of type 'char*'.", "" },
        { "CSealClock:Advance(5)", "toLua - 'self' is not appropriate to function 'Advance'.", "" },
        { "CSealClock.Advance(nil, 5)", "toLua - 'self' is not appropriate to function 'Advance'.", "" },
        { "t.Advance(c, 5)", "toLua - 'self' is not appropriate to function 'Advance'.", "" },
        { "h.GetRecord(nil)", "toLua - 'self' is not appropriate to function 'GetRecord'.", "" },
        { "h.GetRecord()", "toLua - 'self' is not appropriate to function 'GetRecord'.", "" },
        { "h:GetClock():Advance(CSealClock.SEAL_DUSK)", "", "Advance 94500" },
        { "h:Store('12')", "", "Store 12" },
    };
    for (const METHOD_CASE& test : cases) {
        SCOPED_TRACE(test.szLine);
        ResetSealCall();
        EXPECT_EQ(Run(test.szLine), test.szError);
        EXPECT_EQ(g_sealCall.sCall, test.szCall);
        // rfind with position 0 tests whether the text starts with "Say". For these command calls
        // the object must be the one instance, whether it came from c, from nil or from the class.
        if (std::string(test.szCall).rfind("Say", 0) == 0 || std::string(test.szCall) == "Nothing") {
            EXPECT_EQ(g_sealCall.pObject, pInstance);
        }
    }
    // Advance got through once, with SEAL_DUSK, so any other value would mean that a refused call
    // had changed the clock.
    EXPECT_EQ(m_holder.m_clock.m_nNow, 94500);
    EXPECT_EQ(Eval("h:GetNone()"), "nil");
    // Pushing the same object again must give a value equal to the earlier handle, so that scripts
    // can compare objects with ==.
    EXPECT_EQ(Eval("h:GetRecord() == r, h:GetClock() == t"), "true\ttrue");
}

// `new` checks only for a second parameter and gives the one instance.
TEST_F(PlToLuaTest, New)
{
    // The message names the class and not 'new', unlike the errors of ordinary methods.
    const char* const szTooMany = "error: toLua - too many arguments to function 'CSealCommand'.";
    EXPECT_EQ(Eval("CSealCommand:new(1)"), szTooMany);
    EXPECT_EQ(Eval("CSealCommand.new(nil, nil)"), szTooMany);
    EXPECT_EQ(Eval("c:new(c)"), szTooMany);
    // The last expression passes 5 where self belongs. A first parameter of any kind is ignored,
    // and only a second one is an error, as in new(nil, nil) above.
    EXPECT_EQ(
        Eval("CSealCommand:new() == c, CSealCommand.new() == c, c:new() == c, CSealCommand.new(5) == c"),
        "true\ttrue\ttrue\ttrue");
    // These classes have no new in the signature table, so the name reads as nil from the class
    // and from its objects.
    EXPECT_EQ(Eval("CSealClock.new, t.new, r.new"), "nil\tnil\tnil");
    lua_settop(L, 0);
    EXPECT_EQ(Run("CSealCommand:new():Say('n')"), "");
    EXPECT_EQ(g_sealCall.sCall, "Say n");
    EXPECT_EQ(g_sealCall.pObject, CSealCommand::GetInstance());
}

// Members: read and written by name, through the setter rule, cut to their declared width.
TEST_F(PlToLuaTest, Members)
{
    struct MEMBER_CASE {
        const char* szLine;
        const char* szError;
        const char* szRead; // the member's value read back afterwards
    };
    // A member takes real numbers only: '3' is refused here, although a method argument of the
    // same type would accept it. Values are cut as for arguments, so 32768 becomes -32768 in a
    // short and 65535 becomes -1.
    const MEMBER_CASE cases[] = {
        { "r.m_nCount = 7", "", "7" },
        { "r.m_nCount = 1.9", "", "1" },
        { "r.m_nCount = -1.9", "", "-1" },
        { "r.m_nCount = 2^31", "", "-2147483648" },
        { "r.m_nCount = 0/0", "", "0" },
        { "r.m_nCount = 'a'", "tolua: incompatible variable type.", "0" },
        { "r.m_nCount = '3'", "tolua: incompatible variable type.", "0" },
        { "r.m_nCount = nil", "tolua: incompatible variable type.", "0" },
        { "r.m_nCount = true", "tolua: incompatible variable type.", "0" },
        { "CSealRecord.m_nCount = 1", "toLua - 'self' is not appropriate to function 'm_nCount'.", "0" },
        { "r.m_nSmall = 70000", "", "4464" },
        { "r.m_nSmall = -70000", "", "-4464" },
        { "r.m_nSmall = 32768", "", "-32768" },
        { "r.m_nWide = -1", "", "-1" },
        { "r.m_nHalf = 65535", "", "-1" },
    };
    for (const MEMBER_CASE& test : cases) {
        SCOPED_TRACE(test.szLine);
        // Assigning in place resets the fields but keeps the record's address, so r stays valid
        // and a refused write must read back as 0.
        m_holder.m_record = CSealRecord();
        EXPECT_EQ(Run(test.szLine), test.szError);
        // Picks the member to read back from the script line. The row that writes through
        // CSealRecord falls to the last choice, which shows that r's own count was left alone.
        const char* szMember = std::string(test.szLine).find("m_nSmall") != std::string::npos ? "r.m_nSmall"
            : std::string(test.szLine).find("m_nWide") != std::string::npos                   ? "r.m_nWide"
            : std::string(test.szLine).find("m_nHalf") != std::string::npos                   ? "r.m_nHalf"
                                                                                              : "r.m_nCount";
        EXPECT_EQ(Eval(szMember), test.szRead);
    }

    // What the C++ side holds, and fields stored wider than they are bound read back signed.
    EXPECT_EQ(Run("r.m_nCount = 12; r.m_nSmall = -3; r.m_nWide = -1; r.m_nHalf = -2"), "");
    EXPECT_EQ(m_holder.m_record.m_nCount, 12);
    EXPECT_EQ(m_holder.m_record.m_nSmall, -3);
    // This field is stored unsigned but bound as a signed int, so -1 arrives as all 32 bits set.
    // In the same way, -2 in the 16-bit field below is 0xFFFE.
    EXPECT_EQ(m_holder.m_record.m_nWide, 0xFFFFFFFFu);
    EXPECT_EQ(m_holder.m_record.m_nHalf, 0xFFFEu);
    // Written from C++ this time, to check the read path alone: the top bit becomes the sign,
    // giving -2147483648 and, for the half, -32768.
    m_holder.m_record.m_nWide = 0x80000000u;
    m_holder.m_record.m_nHalf = 0x8000u;
    EXPECT_EQ(Eval("r.m_nWide, r.m_nHalf, h:GetRecord().m_nCount"), "-2147483648\t-32768\t12");

    // A member of a null object names the member; a value that is no number fails first.
    EXPECT_EQ(
        Eval("CSealRecord.m_nCount"), "error: toLua - 'self' is not appropriate to function 'm_nCount'.");
    // A member the class does not have reads as nil and raises no error, unlike a known member
    // read on a null object.
    EXPECT_EQ(Eval("t.m_nCount, h.m_nCount"), "nil\tnil");
    // Both the object and the value are wrong here. The value's error wins, so the type is checked
    // before the object.
    EXPECT_EQ(Run("CSealRecord.m_nSmall = 'a'"), "tolua: incompatible variable type.");
}

// Constants, names that cannot be assigned, and nothing of tolua's runtime within reach.
TEST_F(PlToLuaTest, ConstantsAndUnreachables)
{
    EXPECT_EQ(
        Eval("CSealClock.SEAL_DAWN, CSealClock.SEAL_DUSK, t.SEAL_DAWN, CSealClock.SEAL_NOON, t.SEAL_NOON"),
        "27000\t94500\t27000\t63000\t63000");
    // Constants, methods and unknown names all meet the same refusal on assignment; only declared
    // members can be written.
    EXPECT_EQ(Run("CSealClock.SEAL_NOON = 5"), "toLua - cannot assign 'SEAL_NOON'.");
    EXPECT_EQ(Eval("SEAL_LEVEL_LOWEST, SEAL_LEVEL_HIGHEST"), "1\t6");
    EXPECT_EQ(Run("CSealClock.SEAL_DAWN = 5"), "toLua - cannot assign 'SEAL_DAWN'.");
    EXPECT_EQ(Run("t.SEAL_DUSK = 5"), "toLua - cannot assign 'SEAL_DUSK'.");
    // Reads the constants again after the refused writes, through the class and through an object,
    // to show that neither changed.
    EXPECT_EQ(Eval("CSealClock.SEAL_DAWN, t.SEAL_DUSK"), "27000\t94500");
    EXPECT_EQ(Run("c.foo = 1"), "toLua - cannot assign 'foo'.");
    EXPECT_EQ(Run("c.Say = print"), "toLua - cannot assign 'Say'.");
    EXPECT_EQ(Run("c.new = nil"), "toLua - cannot assign 'new'.");
    EXPECT_EQ(Run("r.__index = 1"), "toLua - cannot assign '__index'.");
    EXPECT_EQ(Run("r[1] = 2"), "toLua - cannot assign '1'.");
    // A key that is neither a string nor a number is named by its type, which keeps the message
    // the same from run to run.
    EXPECT_EQ(Run("r[{}] = 2"), "toLua - cannot assign 'table'.");
    EXPECT_EQ(Run("SealTest.x = 2"), "toLua - cannot assign 'x'.");

    // Classes and the package itself appear as userdata, so table functions such as rawget and
    // rawset do not accept them.
    EXPECT_EQ(
        Eval("type(CSealCommand), type(CSealClock), type(CSealRecord), type(CSealHolder), type(SealTest)"),
        "userdata\tuserdata\tuserdata\tuserdata\tuserdata");
    // The value false comes in place of the metatable, so a script gets no table through which it
    // could alter the bindings.
    EXPECT_EQ(Eval("getmetatable(c), getmetatable(r), getmetatable(CSealClock), getmetatable(SealTest)"),
        "false\tfalse\tfalse\tfalse");
    EXPECT_EQ(Eval("c.__index, r['.get'], r['.set'], r.__gc, c.__metatable, c['.collector'], tolua"),
        "nil\tnil\tnil\tnil\tnil\tnil\tnil");
    EXPECT_EQ(Eval("r.foo, r[1], c[c], SealTest.new, SealTest.CSealCommand"), "nil\tnil\tnil\tnil\tnil");
    // Only part of the text is matched, because the library puts the chunk position in front of
    // its message.
    EXPECT_NE(
        Run("setmetatable(c, {})").find("bad argument #1 to 'setmetatable' (table expected, got userdata)"),
        std::string::npos);
    // Operators and calls without a handler have to raise an error. The wording is Lua's own, so
    // only its presence is checked.
    EXPECT_NE(Run("return c + c"), "");
    EXPECT_NE(Run("return #r"), "");
    EXPECT_NE(Run("return c < c"), "");
    EXPECT_NE(Run("c()"), "");
    // The class global stands for a null object, so it is not equal to the handle of the instance,
    // even though its methods reach that instance.
    EXPECT_EQ(Eval("c == CSealCommand, CSealCommand == CSealCommand"), "false\ttrue");

    // An object handed out as a "const" type reaches nothing either.
    CSealRecord constRecord;
    // The type name differs from the sealed "CSealRecord", so this handle offers no members at
    // all: reads give nil and writes are refused.
    tolua_pushusertype(L, &constRecord, "const CSealRecord");
    lua_setglobal(L, "k");
    EXPECT_EQ(Eval("getmetatable(k), k.m_nCount, k.__index, k['.get']"), "false\tnil\tnil\tnil");
    EXPECT_EQ(Run("k.m_nCount = 1"), "toLua - cannot assign 'm_nCount'.");
    // constRecord is a local and is gone before TearDown closes the state, so its handle is
    // dropped and collected while the record still exists.
    EXPECT_EQ(Run("k = nil; collectgarbage('collect')"), "");
}

// Lua never owns a bound object, and handles stay valid across collections.
TEST_F(PlToLuaTest, CollectionWhileHeld)
{
    // Leaves many short-lived handles to objects that r and c also refer to. If collecting a
    // handle freed or finalised its object, the calls after the collection would show it.
    EXPECT_EQ(Run("for i = 1, 100 do local x = h:GetRecord(); local y = CSealCommand:new() end"), "");
    EXPECT_EQ(Run("collectgarbage('collect'); collectgarbage('collect')"), "");
    EXPECT_EQ(Run("r.m_nCount = 5; c:Say('held'); t:Advance(3)"), "");
    EXPECT_EQ(m_holder.m_record.m_nCount, 5);
    EXPECT_EQ(m_holder.m_clock.m_nNow, 3);
    // Now the last handles go as well. The fresh ones fetched next must still find the count of 5,
    // because the data lives in the holder and not in Lua.
    EXPECT_EQ(Run("r = nil; t = nil; c = nil; collectgarbage('collect'); collectgarbage('collect')"), "");
    EXPECT_EQ(Eval("h:GetRecord().m_nCount, CSealCommand:new() ~= nil"), "5\ttrue");
    // The tag was set once in SetUp, so a changed value would mean that the holder had been
    // overwritten or rebuilt.
    EXPECT_EQ(m_holder.m_nTag, 1);
}

// A class global is an ordinary global: overwriting it leaves the objects handed out working.
TEST_F(PlToLuaTest, OverwrittenClassGlobal)
{
    // Objects find their methods without going through the global, so c keeps working, while a new
    // lookup by class name fails with Lua's own error.
    EXPECT_EQ(Run("CSealCommand = nil"), "");
    EXPECT_EQ(Run("c:Say('x')"), "");
    EXPECT_EQ(g_sealCall.sCall, "Say x");
    std::string sError = Run("CSealCommand:new()");
    EXPECT_NE(sError.find("attempt to index global 'CSealCommand' (a nil value)"), std::string::npos)
        << sError;
    EXPECT_EQ(Run("CSealClock = 5; t:Advance(1)"), "");
    EXPECT_EQ(m_holder.m_clock.m_nNow, 1);
}

// Every bound function with every kind of value in every position, 0-6 arguments, and every
// member read and written on every object: errors only, never a crash.
TEST_F(PlToLuaTest, EveryTypeEverywhere)
{
    // The sweep puts each value in front of the arguments gathered so far and calls the function
    // when k reaches 0. The count n is written out because the list starts with nil and # is not
    // reliable on a table with holes. Up to three arguments use all 14 values, 1 + 14 + 196 + 2744
    // = 2955 calls for each function; four to six use just the first 4, another 256 + 1024 + 4096
    // = 5376, which keeps the run short. A value added to the list needs n raised too.
    const char* const szSweep = R"(
        local values = { nil, true, 1, "1", "x", {}, print, c, r, t, CSealCommand, CSealClock, SealTest, 0/0 }
        local n = 14
        local functions = { c.new, c.Say, c.Put, c.SetLong, c.SetInt, c.SetChar, c.Toggle, c.Pair, c.Nothing,
                            t.Advance, h.GetRecord, h.GetClock, h.GetNone, h.Store }
        local function sweep(f, k, m, ...)
            if k == 0 then pcall(f, ...) return end
            for i = 1, m do sweep(f, k - 1, m, values[i], ...) end
        end
        for _, f in ipairs(functions) do
            for k = 0, 3 do sweep(f, k, n) end
            for k = 4, 6 do sweep(f, k, 4) end
        end
        local objects = { c, r, t, h, CSealCommand, CSealClock, CSealRecord, CSealHolder, SealTest }
        local names = { "m_nCount", "m_nSmall", "m_nWide", "m_nHalf", "SEAL_DAWN", "Say", "new", "__index",
                        ".get", ".set", "__gc", "x" }
        for _, o in ipairs(objects) do
            for _, name in ipairs(names) do
                pcall(function() return o[name] end)
                for i = 1, n do pcall(function() o[name] = values[i] end) end
            end
            for i = 1, n do pcall(function() return o[values[i] ] end) end
            for i = 2, n do pcall(function() o[values[i] ] = 1 end) end
        end
    )";
    // Each access runs under pcall, so errors are expected and swallowed. An empty result means
    // that the script reached its end.
    EXPECT_EQ(Run(szSweep), "");
    // Guards against a sweep that passes only because everything was refused: many of the
    // combinations are valid and must reach the methods.
    EXPECT_GT(g_sealCall.nCalls, 100);
    EXPECT_EQ(Eval("CSealClock.SEAL_DAWN, getmetatable(r), tolua"), "27000\tfalse\tnil");
}

// The test-only call limit counts methods and `new`, not member access.
TEST_F(PlToLuaTest, CallLimit)
{
    // SetUp has already called new and two methods, so the count is cleared before the limit is
    // set.
    PlToLuaResetCallCount();
    PlToLuaSetCallLimitForTests(3);
    // Three calls count here: Nothing, new and Say. The write and the read of m_nCount between
    // them do not, so the limit of 3 is just reached and the next call is refused.
    EXPECT_EQ(Run("c:Nothing(); CSealCommand:new(); r.m_nCount = 1; local x = r.m_nCount; c:Say('x')"), "");
    EXPECT_EQ(Run("c:Nothing()"), "toLua - call limit reached.");
    EXPECT_EQ(Run("CSealCommand:new()"), "toLua - call limit reached.");
    EXPECT_EQ(Run("r.m_nCount = 2"), "");
    // Resetting the count leaves the limit in force but makes room for new calls.
    PlToLuaResetCallCount();
    EXPECT_EQ(Run("c:Nothing()"), "");
    // Zero switches the limit off, so ten calls in a row pass.
    PlToLuaSetCallLimitForTests(0);
    EXPECT_EQ(Run("for i = 1, 10 do c:Nothing() end"), "");
}

// Tests the conversion directly, without a Lua state: drop the fraction, clamp to 64 bits, then
// keep the low bits of the type and read them as signed.
TEST(PlToLuaConvertNumberTest, Widths)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInfinity = std::numeric_limits<double>::infinity();
    struct CONVERT_CASE {
        double dValue;
        PL_TOLUA_TYPE nType;
        int64_t nExpected;
    };
    // For -129 as a char the low eight bits are 0x7F, which gives 127. Infinity clamps to the
    // 64-bit maximum, whose low bits are all ones, hence -1; minus infinity ends in zero bits,
    // hence 0. NaN is 0 for the widths tried. The text type is not cut to a width, and its large
    // literal shows only the rounding of double, which cannot hold an odd number of that size.
    const CONVERT_CASE cases[] = {
        { -1.9, PL_TOLUA_LONG, -1 },
        { 1.9, PL_TOLUA_INT, 1 },
        { 16777217.0, PL_TOLUA_LONG, 16777217 },
        { 2147483648.0, PL_TOLUA_LONG, -2147483648LL },
        { 4294967295.0, PL_TOLUA_INT, -1 },
        { dNaN, PL_TOLUA_LONG, 0 },
        { dNaN, PL_TOLUA_CHAR, 0 },
        { 70000.0, PL_TOLUA_SHORT, 4464 },
        { -70000.0, PL_TOLUA_SHORT, -4464 },
        { 32768.0, PL_TOLUA_SHORT, -32768 },
        { 258.0, PL_TOLUA_CHAR, 2 },
        { 255.0, PL_TOLUA_CHAR, -1 },
        { -129.0, PL_TOLUA_CHAR, 127 },
        { 1e300, PL_TOLUA_LONG, -1 }, // clamped to the 64-bit maximum, then cut
        { -1e300, PL_TOLUA_LONG, 0 }, // the 64-bit minimum's low 32 bits
        { dInfinity, PL_TOLUA_SHORT, -1 },
        { -dInfinity, PL_TOLUA_CHAR, 0 },
        { 9007199254740993.0, PL_TOLUA_TEXT, 9007199254740992LL },
        { -5.5, PL_TOLUA_TEXT, -5 },
    };
    for (const CONVERT_CASE& test : cases) {
        SCOPED_TRACE(testing::Message() << test.dValue << " as " << PlToLuaTypeName(test.nType));
        EXPECT_EQ(PlToLuaConvertNumber(test.dValue, test.nType), test.nExpected);
    }
    EXPECT_STREQ(PlToLuaTypeName(PL_TOLUA_TEXT), "char*");
    EXPECT_STREQ(PlToLuaTypeName(PL_TOLUA_CHAR), "char");
    EXPECT_STREQ(PlToLuaTypeName(PL_TOLUA_SHORT), "short");
    EXPECT_STREQ(PlToLuaTypeName(PL_TOLUA_INT), "int");
    EXPECT_STREQ(PlToLuaTypeName(PL_TOLUA_LONG), "long");
}

// A drift between a package file and its signature table stops the program at the seal.
void AbortingAssertion(int nLine, const char*, const char* szExpression, const char* szMessage)
{
    // EXPECT_DEATH matches its pattern against the standard error of the dying process, so the
    // message has to be written there before the abort.
    std::fprintf(stderr, "assertion %d: %s: %s\n", nLine, szExpression, szMessage);
    std::abort();
}

void SealWithExtraSignature(const PL_TOLUA_SIGNATURE& extra)
{
    // The vector must live until the seal has returned, since the package refers to its storage by
    // pointer. The shared tables are copied and stay unchanged for the other tests.
    std::vector<PL_TOLUA_SIGNATURE> signatures(std::begin(SEAL_SIGNATURES), std::end(SEAL_SIGNATURES));
    signatures.push_back(extra);
    PL_TOLUA_PACKAGE package = SEAL_PACKAGE;
    package.pSignatures = signatures.data();
    package.nSignatures = static_cast<int>(signatures.size());
    // Runs inside EXPECT_DEATH, thus in the child process, so the handler does not stay installed
    // for later tests.
    CPlLua::SetAssertionHandler(AbortingAssertion);
    lua_State* L = luaL_newstate();
    tolua_SealTest_open(L);
    // Expected not to return. If it does, the state is closed and the death test fails because the
    // statement survived.
    PlToLuaSeal(L, package);
    lua_close(L);
}

void SealWithout(const char* szName)
{
    std::vector<PL_TOLUA_SIGNATURE> signatures;
    for (const PL_TOLUA_SIGNATURE& signature : SEAL_SIGNATURES) {
        // Matches by name alone, whatever the class. Each name the tests pass stands in a single
        // row, so exactly one signature is dropped.
        if (std::string(signature.szName) != szName) {
            signatures.push_back(signature);
        }
    }
    PL_TOLUA_PACKAGE package = SEAL_PACKAGE;
    package.pSignatures = signatures.data();
    package.nSignatures = static_cast<int>(signatures.size());
    CPlLua::SetAssertionHandler(AbortingAssertion);
    lua_State* L = luaL_newstate();
    tolua_SealTest_open(L);
    PlToLuaSeal(L, package);
    lua_close(L);
}

TEST(PlToLuaSealDeathTest, SignatureWithoutGeneratedName)
{
    // The patterns are searched for anywhere in the output, so they may leave out the line number
    // and the rest of the message.
    EXPECT_DEATH(SealWithExtraSignature({ "CSealCommand", "Missing", PL_TOLUA_METHOD, 0, {}, 0 }),
        "SealTest: CSealCommand::Missing has a signature but no generated function");
    EXPECT_DEATH(
        SealWithExtraSignature({ "CSealRecord", "m_nMissing", PL_TOLUA_MEMBER, 0, { PL_TOLUA_INT }, 0 }),
        "SealTest: CSealRecord::m_nMissing has a member signature");
    EXPECT_DEATH(SealWithExtraSignature({ "CSealClock", "Advance", PL_TOLUA_CONSTANT, 0, {}, 0 }),
        "CSealClock::Advance has a constant signature");
    EXPECT_DEATH(SealWithExtraSignature({ "CSealGhost", "Say", PL_TOLUA_METHOD, 0, {}, 0 }),
        "CSealGhost::Say names a class the package does not have");
    // Two defaults for one argument cannot be met. The extra row is appended after the correct one
    // for Say and is still checked.
    EXPECT_DEATH(SealWithExtraSignature({ "CSealCommand", "Say", PL_TOLUA_METHOD, 1, { PL_TOLUA_TEXT }, 2 }),
        "CSealCommand::Say has an impossible count of arguments or defaults");
    EXPECT_DEATH(
        SealWithExtraSignature({ "CSealRecord", "m_nCount", PL_TOLUA_MEMBER, 0, { PL_TOLUA_TEXT }, 0 }),
        "CSealRecord::m_nCount is a member of text type");
}

// The opposite direction to the test above: the generated package has a name that the tables lack,
// once each for a function, a member, a constant and a whole class.
TEST(PlToLuaSealDeathTest, GeneratedNameWithoutSignature)
{
    EXPECT_DEATH(
        SealWithout("Pair"), "SealTest: CSealCommand::Pair is a generated function without a signature");
    EXPECT_DEATH(SealWithout("m_nHalf"), "CSealRecord::m_nHalf is a generated member without a signature");
    EXPECT_DEATH(
        SealWithout("SEAL_DUSK"), "CSealClock::SEAL_DUSK is a generated constant without a signature");
    // Both packages are opened on one state but only the first has tables, so the added class is
    // found without an entry. No member is involved, which is why nothing follows the two colons
    // in the message.
    EXPECT_DEATH(
        {
            CPlLua::SetAssertionHandler(AbortingAssertion);
            lua_State* L = luaL_newstate();
            tolua_SealTest_open(L);
            tolua_SealDrift_open(L);
            PlToLuaSeal(L, SEAL_PACKAGE);
        },
        "CSealDrift:: is a generated class without an entry in the class table");
}

// The drift package's own table lists Kept but not Unlisted.
TEST(PlToLuaSealDeathTest, PackageWithUnlistedFunction)
{
    // Declared ahead of EXPECT_DEATH because commas inside braces would split the macro's
    // arguments. The counts in the package are written by hand and must follow the arrays.
    static const PL_TOLUA_CLASS classes[] = { { "CSealDrift", nullptr } };
    static const PL_TOLUA_SIGNATURE signatures[] = { { "CSealDrift", "Kept", PL_TOLUA_METHOD, 0, {}, 0 } };
    static const PL_TOLUA_PACKAGE package = { "SealDrift", classes, 1, signatures, 1 };
    EXPECT_DEATH(
        {
            CPlLua::SetAssertionHandler(AbortingAssertion);
            lua_State* L = luaL_newstate();
            tolua_SealDrift_open(L);
            PlToLuaSeal(L, package);
        },
        "SealDrift: CSealDrift::Unlisted is a generated function without a signature");
}

} // namespace
