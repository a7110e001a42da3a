/*
 * Checks the CPlLua wrapper: which library functions scripts get, how errors are reported, how
 * interrupts and limits end a chunk, and which files may be run. Each test runs chunks through
 * DoString or DoFile and then looks at three things: the result code, the globals the chunk left
 * behind, and g_reports, which RecordingErrorMethod fills. The interpreter state is shared by all
 * callers, so the helpers that touch it hold CPlLua's lock, and the fixtures reset state and
 * settings around each test. Many tests are tables of cases, with a fresh state or an emptied
 * report list for each row.
 */
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "ForkDeathTests.h"
#include "TempDir.h"
#include "WaitUntil.h"
#include "lua/CPlLua.h"
#include "win32/PathResolver.h"

namespace {

// 256 MB, put back after each test because some tests lower the limit.
const size_t DEFAULT_LIMIT = static_cast<size_t>(256) * 1024 * 1024;
// The one message expected for precompiled chunks, whether they come through load, DoString,
// DoFile or the script's dofile.
const char BINARY_TEXT[] = "attempt to load a binary chunk (mode is 't')";

// What the error method was given: the text and, level by level from 1, the active functions as
// "<what> <name or ?> <short source>:<current line>" (the first 20: each lua_getstack walks the
// stack from the top, and a stack overflow leaves some hundred thousand levels).
struct Report {
    std::string sMessage;
    std::vector<std::string> levels;
};

// A global because the error method is a plain C function with no argument for a destination.
// Tests empty it between steps, so that a count of 1 means one report from the chunk just run.
std::vector<Report> g_reports;

// Runs as the error method with the message as its argument. Level 0 would be this function
// itself, so the walk starts at 1, the function in which the error arose.
int RecordingErrorMethod(lua_State* L)
{
    Report report;
    // Null for anything but a string or a number; the marker text then shows that a non-text value
    // came through.
    const char* szMessage = lua_tostring(L, 1);
    report.sMessage = szMessage != nullptr ? szMessage : "<not a text>";
    lua_Debug ar;
    for (int nLevel = 1; nLevel <= 20 && lua_getstack(L, nLevel, &ar); nLevel++) {
        // "n" fills in the name, "S" the kind of function and its source, "l" the current line. A
        // C function has no line and reports -1, hence "C error [C]:-1" in the tables below.
        lua_getinfo(L, "nSl", &ar);
        report.levels.push_back(std::string(ar.what) + " " + (ar.name != nullptr ? ar.name : "?") + " "
            + ar.short_src + ":" + std::to_string(ar.currentline));
    }
    g_reports.push_back(report);
    return 0;
}

std::vector<std::string> Messages()
{
    std::vector<std::string> messages;
    for (const Report& report : g_reports) {
        messages.push_back(report.sMessage);
    }
    return messages;
}

// A global of the state in text form: "nil", "true"/"false", a number or string as Lua's text.
std::string Global(const char* szName)
{
    // The lock is held from the read to the pop, so no other thread can use the stack in between.
    CPlLua::Lock();
    lua_State* L = CPlLua::GetState();
    lua_getglobal(L, szName);
    std::string sValue;
    switch (lua_type(L, -1)) {
    case LUA_TNIL:
        sValue = "nil";
        break;
    case LUA_TBOOLEAN:
        sValue = lua_toboolean(L, -1) ? "true" : "false";
        break;
    case LUA_TNUMBER:
    case LUA_TSTRING:
        // lua_tostring turns a number into a string in place, which changes only the copy on the
        // stack. The text is copied into sValue before the pop, as Lua's pointer is good only
        // while the value stays reachable.
        sValue = lua_tostring(L, -1);
        break;
    default:
        sValue = lua_typename(L, lua_type(L, -1));
        break;
    }
    lua_pop(L, 1);
    CPlLua::Unlock();
    return sValue;
}

// Registers a C function as a global of the state.
void Register(const char* szName, lua_CFunction pfn)
{
    CPlLua::Lock();
    lua_register(CPlLua::GetState(), szName, pfn);
    CPlLua::Unlock();
}

int StackTop()
{
    CPlLua::Lock();
    const int nTop = lua_gettop(CPlLua::GetState());
    CPlLua::Unlock();
    return nTop;
}

size_t MemoryAfterFullCollection()
{
    CPlLua::Lock();
    // Two rounds, because an object with a finalizer is kept alive in the round that calls it and
    // can only be freed in a later one.
    lua_gc(CPlLua::GetState(), LUA_GCCOLLECT, 0);
    lua_gc(CPlLua::GetState(), LUA_GCCOLLECT, 0);
    const size_t nBytes = CPlLua::GetMemoryInUse();
    CPlLua::Unlock();
    return nBytes;
}

// Every test starts on a fresh state with the recording error method and leaves the stack empty.
class CPlLuaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The error method is set after the reset, and the reports are emptied last, so nothing
        // from the setup is counted.
        CPlLua::ResetForTests();
        CPlLua::SetErrorMethod(&RecordingErrorMethod);
        g_reports.clear();
    }

    void TearDown() override
    {
        // Read before the reset below, which would discard a leftover value together with its
        // state.
        EXPECT_EQ(StackTop(), 0);
        CPlLua::SetErrorMethod(nullptr);
        // Settings outlive a reset, so each is put back by hand; a pending interrupt, for one,
        // would end the next test's first chunk.
        CPlLua::ClearInterrupt();
        CPlLua::SetMemoryLimit(DEFAULT_LIMIT);
        CPlLua::SetInstructionBudgetForTests(0);
        CPlLua::ResetForTests();
    }
};

// File tests run in <temp>/game (the current folder for the test), with <temp>/x.lua beside it.
class CPlLuaFileTest : public CPlLuaTest {
protected:
    void SetUp() override
    {
        CPlLuaTest::SetUp();
        char szPrevious[4096];
        ASSERT_NE(getcwd(szPrevious, sizeof szPrevious), nullptr);
        m_sPrevious = szPrevious;
        // Each file sets a global of its own, so a test can tell from the globals whether the file
        // ran: x lies outside the current folder, top inside it, and inc counts its runs.
        m_dir.WriteFile("x.lua", "x = 1");
        m_dir.WriteFile("game/top.lua", "top = 1");
        m_dir.WriteFile("game/sub/inc.lua", "inc = (inc or 0) + 1");
        ASSERT_EQ(chdir((m_dir / "game").c_str()), 0);
    }

    void TearDown() override
    {
        // Goes back before m_dir is destroyed, so the process is no longer inside the temporary
        // folder at that point.
        EXPECT_EQ(chdir(m_sPrevious.c_str()), 0);
        CPlLuaTest::TearDown();
    }

    // Writes into the game folder, which is the current folder while the test runs, so scripts
    // reach the file by its bare name.
    void Write(const std::string& sName, const std::string& sBytes)
    {
        m_dir.WriteFile("game/" + sName, sBytes);
    }

    TempDir m_dir;
    std::string m_sPrevious;
};

TEST_F(CPlLuaTest, OnlyTheBaseLibraryWithTextLoadAndOurDofileIsOpen)
{
    for (const char* szName : { "print", "type", "pairs", "ipairs", "next", "select", "pcall", "xpcall",
             "error", "tostring", "tonumber", "rawget", "rawset", "rawequal", "rawlen", "getmetatable",
             "setmetatable", "collectgarbage", "load", "dofile" }) {
        EXPECT_EQ(Global(szName), "function") << szName;
    }
    EXPECT_EQ(Global("_VERSION"), "Lua 5.2");
    EXPECT_EQ(Global("_G"), "table");
    for (const char* szName : { "io", "os", "package", "debug", "string", "math", "table", "coroutine",
             "bit32", "require", "module", "loadfile", "loadstring", "unpack", "tolua" }) {
        EXPECT_EQ(Global(szName), "nil") << szName;
    }

    // load refuses binary chunks whatever mode is asked for, and still loads text.
    ASSERT_EQ(CPlLua::DoString("f1, e1 = load('\\27Lua')\n"
                               "f2, e2 = load('\\27Lua', 'c', 'bt')\n"
                               "r3 = load('return 3', 'c', 'b')()\n"
                               "r4 = load(function() local s = t4; t4 = nil; return s end)()\n"),
        CPlLua::LUA_RESULT_OK);
    // \27 is the escape character that starts a precompiled chunk. f2 asked for mode 'bt' and is
    // refused all the same; r3 asked for 'b' alone and still gets its text loaded. The last line
    // feeds load from a reader function that returns nil at once, which is an empty chunk and no
    // error.
    EXPECT_EQ(Global("f1"), "nil");
    EXPECT_EQ(Global("e1"), BINARY_TEXT);
    EXPECT_EQ(Global("f2"), "nil");
    EXPECT_EQ(Global("e2"), BINARY_TEXT);
    EXPECT_EQ(Global("r3"), "3");
    EXPECT_TRUE(g_reports.empty());
}

// The message handler hands the method the failing function at level 1; errors raised outside it
// reach the method with only the functions already active; caught errors never reach it.
TEST_F(CPlLuaTest, TheErrorMethodSeesTheFailingFunctionAtLevelOne)
{
    struct Case {
        const char* szLine;
        int nResult;
        const char* szMessage; // nullptr: no report
        std::vector<std::string> levels;
    };
    // A row without levels is a chunk that failed to compile, so no function of it was active. An
    // error raised by calling error has that C function at level 1, while calling a nil value has
    // the chunk itself there. Level 0 as error's second argument leaves out the position, and
    // values that are neither string nor number become "(no message)". The long row catches all
    // its errors itself and must report nothing.
    const Case cases[] = {
        { "error(\"x\")", 1, "[string \"error(\"x\")\"]:1: x",
            { "C error [C]:-1", "main ? [string \"error(\"x\")\"]:1" } },
        { "x = = 1", 1, "[string \"x = = 1\"]:1: unexpected symbol near '='", {} },
        { "f=nil f()", 1, "[string \"f=nil f()\"]:1: attempt to call global 'f' (a nil value)",
            { "main ? [string \"f=nil f()\"]:1" } },
        { "local function h() error(\"in h\", 0) end h()", 1, "in h",
            { "C error [C]:-1", "Lua h [string \"local function h() error(\"in h\", 0) end h()\"]:1",
                "main ? [string \"local function h() error(\"in h\", 0) end h()\"]:1" } },
        { "error({})", 1, "(no message)", { "C error [C]:-1", "main ? [string \"error({})\"]:1" } },
        { "error()", 1, "(no message)", { "C error [C]:-1", "main ? [string \"error()\"]:1" } },
        { "error(true)", 1, "(no message)", { "C error [C]:-1", "main ? [string \"error(true)\"]:1" } },
        { "error(42, 0)", 1, "42", { "C error [C]:-1", "main ? [string \"error(42, 0)\"]:1" } },
        { "\x1bLua", 1, BINARY_TEXT, {} },
        { "pcall(error, 'x') ok = pcall(function() error('y') end)\n"
          "xpcall(function() error('z') end, function(m) return m end)\n"
          "pcall(error, {}) pcall(function() local t = nil; return t.x end)",
            0, nullptr, {} },
        { "v = 1", 0, nullptr, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szLine);
        // Emptied for each row, since the size checked below must count this chunk alone.
        g_reports.clear();
        EXPECT_EQ(CPlLua::DoString(c.szLine), c.nResult);
        if (c.szMessage == nullptr) {
            EXPECT_TRUE(g_reports.empty());
            continue;
        }
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].sMessage, c.szMessage);
        EXPECT_EQ(g_reports[0].levels, c.levels);
        EXPECT_EQ(StackTop(), 0);
    }
}

TEST_F(CPlLuaTest, StringsEndAtTheirFirstNulAndStatementsBeforeAnErrorKeepTheirEffects)
{
    // The array holds both assignments, but DoString gets a plain pointer and reads up to the zero
    // byte, so v=2 is not run.
    const char text[] = "v=1\0v=2";
    EXPECT_EQ(CPlLua::DoString(text), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("v"), "1");

    EXPECT_EQ(CPlLua::DoString("w = 1 error('e') w = 2"), CPlLua::LUA_RESULT_ERROR);
    // A failing chunk is not rolled back: w keeps the value assigned before the error, and the
    // assignment after it never ran.
    EXPECT_EQ(Global("w"), "1");
    // Globals stay from chunk to chunk.
    EXPECT_EQ(CPlLua::DoString("u = v + w"), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("u"), "2");
}

TEST_F(CPlLuaTest, WithoutAnErrorMethodErrorsAreDropped)
{
    CPlLua::SetErrorMethod(nullptr);
    // The result code still tells the caller about the failure; only the report is gone.
    EXPECT_EQ(CPlLua::DoString("error('x')"), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(CPlLua::DoString("x = = 1"), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(CPlLua::DoString("v = 1"), CPlLua::LUA_RESULT_OK);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(CPlLuaTest, ManyFailingChunksLeaveTheStackAndTheMemoryAsTheyWere)
{
    // A mix of compile errors, runtime errors and a refused binary chunk. The last one throws a
    // table holding 100 others, which must become garbage once the error has been handled.
    const char* lines[] = { "x = = 1", "error('e')", "error({})", "f=nil f()", "\x1bLua",
        "local t = {} for i = 1, 100 do t[i] = {i} end error(t)" };
    // One round before measuring, so that whatever the state allocates once and keeps is already
    // part of nBefore.
    for (const char* szLine : lines) {
        CPlLua::DoString(szLine);
    }
    const size_t nBefore = MemoryAfterFullCollection();
    const int nTop = StackTop();
    for (int i = 0; i < 10000; i++) {
        ASSERT_EQ(CPlLua::DoString(lines[i % 6]), CPlLua::LUA_RESULT_ERROR);
    }
    EXPECT_EQ(g_reports.size(), 10000u + 6u);
    EXPECT_EQ(StackTop(), nTop);
    // Exact equality is meant: even one small object kept per failure would add up over 10000
    // runs.
    EXPECT_EQ(MemoryAfterFullCollection(), nBefore);
}

TEST_F(CPlLuaTest, AnInterruptEndsTheRunningChunkUntilItIsCleared)
{
    // Requested before any chunk runs. The request stays set after it has ended a chunk, which is
    // why the two further runs below end without a new one.
    CPlLua::RequestInterrupt();
    EXPECT_TRUE(CPlLua::IsInterruptRequested());
    EXPECT_EQ(CPlLua::DoString("while true do end"), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(), std::vector<std::string> { "interrupted" });

    // A script that catches the error is stopped again at its next instruction; reported once.
    g_reports.clear();
    EXPECT_EQ(CPlLua::DoString("while true do pcall(function() while true do end end) end"),
        CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(), std::vector<std::string> { "interrupted" });
    g_reports.clear();
    // Here pcall itself runs under pcall, so the error is caught at two depths and the outer loop
    // still has to end.
    EXPECT_EQ(CPlLua::DoString("while true do pcall(pcall, function() while true do end end) end"),
        CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(), std::vector<std::string> { "interrupted" });

    CPlLua::ClearInterrupt();
    EXPECT_FALSE(CPlLua::IsInterruptRequested());
    g_reports.clear();
    EXPECT_EQ(CPlLua::DoString("v = 0 for i = 1, 5000 do v = v + 1 end"), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("v"), "5000");
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(CPlLuaTest, TheInstructionBudgetCountsEachTopLevelRun)
{
    CPlLua::SetInstructionBudgetForTests(100000);
    EXPECT_EQ(CPlLua::DoString("while true do end"), CPlLua::LUA_RESULT_ERROR);
    // Catching the error does not buy more instructions: once the budget is spent, the outer loop
    // is stopped as well.
    EXPECT_EQ(CPlLua::DoString("while true do pcall(function() while true do end end) end"),
        CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(),
        (std::vector<std::string> { "instruction budget exceeded", "instruction budget exceeded" }));
    // Each run has the whole budget again (about 40,000 instructions each).
    g_reports.clear();
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(CPlLua::DoString("for i = 1, 20000 do end"), CPlLua::LUA_RESULT_OK);
    }
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(CPlLuaTest, RunningOutOfMemoryEndsTheChunkAndTheStateGoesOn)
{
    CPlLua::SetMemoryLimit(static_cast<size_t>(16) * 1024 * 1024);
    // The string doubles from 1 byte, and 24 doublings would make 16777216 bytes, the whole limit,
    // so the loop fails within a few steps.
    EXPECT_EQ(CPlLua::DoString("s=\"x\" while true do s=s..s end"), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(), std::vector<std::string> { "not enough memory" });
    EXPECT_LE(CPlLua::GetMemoryInUse(), static_cast<size_t>(16) * 1024 * 1024);
    g_reports.clear();
    // Drops the large string first, so the same state has room again.
    EXPECT_EQ(CPlLua::DoString("s = nil v = 1"), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("v"), "1");
    EXPECT_TRUE(g_reports.empty());

    // The collection that makes room for the report runs a failing finalizer.
    EXPECT_EQ(
        CPlLua::DoString("collectgarbage('stop')\n"
                         "local t = setmetatable({}, {__gc = function() error('in gc', 0) end}) t = nil\n"
                         "s = 'x' while true do s = s..s end"),
        CPlLua::LUA_RESULT_ERROR);
    // The finalizer's own error must neither replace the memory error nor add a second report.
    EXPECT_EQ(Messages(), std::vector<std::string> { "not enough memory" });
    // The collector was stopped from the script and stays so in this state until it is restarted.
    EXPECT_EQ(CPlLua::DoString("s = nil collectgarbage('restart') w = 1"), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("w"), "1");
}

// Chunks that push the interpreter to its limits end with an error; the state goes on.
TEST_F(CPlLuaTest, ChunksAtTheInterpretersLimitsEndWithAnError)
{
    struct Case {
        std::string sLine;
        const char* szPart; // a part of the reported text
    };
    // The "+ 1" in the first row prevents a tail call, so each call really uses stack. The rows
    // with 1000 brackets exceed the parser's nesting limit instead. An error inside a reader
    // function is returned by load as its message, which is why that row raises it again with
    // error. One row erases base functions before it fails, to show that reporting does not depend
    // on them.
    const Case cases[] = {
        { "local function f() return f() + 1 end f()", "stack overflow" },
        { "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) x = t.a",
            "stack overflow" },
        { "x = " + std::string(1000, '(') + "1" + std::string(1000, ')'), "C levels" },
        { "x = {" + std::string(1000, '{') + std::string(1000, '}') + "}", "C levels" },
        { "setmetatable({}, {__gc = function() error('in gc', 0) end}) collectgarbage()",
            "error in __gc metamethod (in gc)" },
        { "f, e = load(function() error('reader', 0) end) assert(e == 'reader')\n"
          "error(select(2, load(function() return {} end)), 0)",
            "reader function must return a string" },
        { "load()", "]:1: bad argument #1 to 'load' (function expected, got no value)" },
        { "error = nil print = nil dofile = nil load = nil x()", "attempt to call global 'x'" },
        { "v = '" + std::string(1024 * 1024, 'x') + "' error('long', 0)", "long" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sLine.substr(0, 80));
        // A fresh state per row, since one of them removes functions such as error and load that
        // others use.
        CPlLua::ResetForTests();
        g_reports.clear();
        EXPECT_EQ(CPlLua::DoString(c.sLine.c_str()), CPlLua::LUA_RESULT_ERROR);
        ASSERT_EQ(g_reports.size(), 1u);
        // Only a part is compared, because some messages go on with positions or details.
        EXPECT_NE(g_reports[0].sMessage.find(c.szPart), std::string::npos) << g_reports[0].sMessage;
        // The same state has to run an ordinary chunk right after the failure.
        EXPECT_EQ(CPlLua::DoString("w = 1"), CPlLua::LUA_RESULT_OK);
        EXPECT_EQ(Global("w"), "1");
    }
}

TEST_F(CPlLuaTest, ChunksRunInsideAChunkAndUnderTheCallersLock)
{
    // A native function that runs a failing chunk of its own: reported, and the outer chunk goes on.
    Register("nested", [](lua_State* L) -> int {
        // The inner result, 1 for an error, becomes the value of nested(), so r shows that the
        // failure was reported as a result and not raised into the outer chunk.
        lua_pushinteger(L, CPlLua::DoString("inner = 1 error('inner')"));
        return 1;
    });
    EXPECT_EQ(CPlLua::DoString("r = nested() after = inner + 1"), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("r"), "1");
    // inner was set by the nested chunk before its error; both chunks share their globals, so
    // inner + 1 gives 2.
    EXPECT_EQ(Global("after"), "2");
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].sMessage, "[string \"inner = 1 error('inner')\"]:1: inner");

    // The thread that holds the lock may run a chunk; DoString must not block on its own caller.
    CPlLua::Lock();
    EXPECT_EQ(CPlLua::DoString("v = 1"), CPlLua::LUA_RESULT_OK);
    CPlLua::Unlock();
    EXPECT_EQ(Global("v"), "1");
}

TEST_F(CPlLuaTest, AResetStartsAFreshStateAndKeepsTheSettings)
{
    ASSERT_EQ(CPlLua::DoString("v = 1"), CPlLua::LUA_RESULT_OK);
    EXPECT_GT(CPlLua::GetMemoryInUse(), 0u);
    CPlLua::ResetForTests();
    // Checked before Global, which asks for the state and so creates a new one: after a reset
    // there is none until it is needed.
    EXPECT_EQ(CPlLua::GetMemoryInUse(), 0u);
    EXPECT_EQ(Global("v"), "nil");
    // No error method is set after the reset, so this report shows that the earlier one was kept.
    EXPECT_EQ(CPlLua::DoString("error('x', 0)"), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(), std::vector<std::string> { "x" });
}

// Top-level files: 2 without a word when they do not open; text only, a byte-order mark and a
// "#" first line skipped with the line numbers kept.
TEST_F(CPlLuaFileTest, DoFileRunsTextFilesOfTheCurrentFolder)
{
    Write("hash.lua", "#!tk\nv=1");
    Write("bom.lua", "\xEF\xBB\xBF#!tk\nv=1");
    Write("bomonly.lua", "\xEF\xBB\xBFv=1");
    Write("hashonly.lua", "#!tk");
    Write("hashline.lua", "#!tk\n\nerror('h')");
    Write("binary.lua", "\x1bLuaR v=1");
    Write("binaryafterhash.lua", "#!tk\n\x1bLua");
    Write("fails.lua", "error('x')\ny=1");
    Write("bad.lua", "x = = 1");
    Write("empty.lua", "");

    struct Case {
        std::string sName;
        int nResult;
        const char* szMessage; // nullptr: no report
        std::vector<std::string> levels;
        const char* szV; // v afterwards
    };
    const Case cases[] = {
        { "missing.lua", 2, nullptr, {}, "nil" },
        { "sub", 2, nullptr, {}, "nil" },
        { "", 2, nullptr, {}, "nil" },
        { "../x.lua", 2, nullptr, {}, "nil" },
        { m_dir / "x.lua", 2, nullptr, {}, "nil" },
        { "sub/../top.lua", 2, nullptr, {}, "nil" },
        { "hash.lua", 0, nullptr, {}, "1" },
        { "bom.lua", 0, nullptr, {}, "1" },
        { "BOMONLY.LUA", 0, nullptr, {}, "1" },
        { "hashonly.lua", 0, nullptr, {}, "nil" },
        { "empty.lua", 0, nullptr, {}, "nil" },
        { "hashline.lua", 1, "hashline.lua:3: h", { "C error [C]:-1", "main ? hashline.lua:3" }, "nil" },
        { "binary.lua", 1, BINARY_TEXT, {}, "nil" },
        { "binaryafterhash.lua", 1, BINARY_TEXT, {}, "nil" },
        { "fails.lua", 1, "fails.lua:1: x", { "C error [C]:-1", "main ? fails.lua:1" }, "nil" },
        { "bad.lua", 1, "bad.lua:1: unexpected symbol near '='", {}, "nil" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sName);
        CPlLua::ResetForTests();
        g_reports.clear();
        EXPECT_EQ(CPlLua::DoFile(c.sName.c_str()), c.nResult);
        EXPECT_EQ(Global("v"), c.szV);
        // x and top would be set if one of the refused paths had been run after all; y stands
        // behind the error in fails.lua.
        EXPECT_EQ(Global("x"), "nil");
        EXPECT_EQ(Global("y"), "nil");
        EXPECT_EQ(Global("top"), "nil");
        EXPECT_EQ(StackTop(), 0);
        if (c.szMessage == nullptr) {
            EXPECT_TRUE(g_reports.empty());
            continue;
        }
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].sMessage, c.szMessage);
        EXPECT_EQ(g_reports[0].levels, c.levels);
    }

    // Backslashes and any letter case find the file.
    EXPECT_EQ(CPlLua::DoFile("SUB\\INC.LUA"), 0);
    EXPECT_EQ(Global("inc"), "1");
}

TEST_F(CPlLuaFileTest, DoFileRefusesDriveLetters)
{
    // The drive is mapped to the folder that really holds x.lua, so a refusal is due to the drive
    // letter and not to a missing file.
    ASSERT_TRUE(CPlPathResolver::Instance().SetDriveFolder('Q', m_dir.Path().c_str()));
    EXPECT_EQ(CPlLua::DoFile("Q:\\x.lua"), 2);
    EXPECT_EQ(CPlLua::DoString("r = dofile('Q:\\\\x.lua')"), 0);
    // The mapping belongs to the shared resolver and would outlast this test.
    CPlPathResolver::Instance().SetDriveFolder('Q', nullptr);
    EXPECT_EQ(Global("x"), "nil");
    EXPECT_EQ(Global("r"), "nil");
    EXPECT_TRUE(g_reports.empty());
}

// Kept outside the fixture because the resolver below is a plain function pointer and cannot reach
// the test object.
std::string g_sAliasFolder;

// "tst:" names the test's temporary folder (the parent of the current one).
bool TestAliasResolver(const char* szName, char* szPath, size_t nSize)
{
    // Answers false for a name without the alias. Otherwise the text after the four characters is
    // appended as it stands: "tst:\x.lua" becomes the folder followed by "\x.lua".
    if (strncmp(szName, "tst:", 4) != 0) {
        return false;
    }
    snprintf(szPath, nSize, "%s%s", g_sAliasFolder.c_str(), szName + 4);
    return true;
}

TEST_F(CPlLuaFileTest, NamesMayBeginWithADirectoryAlias)
{
    g_sAliasFolder = m_dir.Path();
    CPlLua::SetAliasResolver(&TestAliasResolver);
    EXPECT_EQ(
        CPlLua::DoString("r1 = dofile('tst:\\\\game\\\\..\\\\x.lua') r2 = dofile('sub\\\\inc.lua')"), 0);
    // The alias allows leaving the current folder, yet ".." behind it is still refused.
    EXPECT_EQ(Global("r1"), "nil");
    EXPECT_EQ(Global("r2"), "true");
    EXPECT_EQ(Global("x"), "nil");
    EXPECT_EQ(CPlLua::DoString("r3 = dofile('tst:\\\\X.LUA')"), 0);
    EXPECT_EQ(Global("r3"), "true");
    EXPECT_EQ(Global("x"), "1");
    EXPECT_EQ(CPlLua::DoFile("tst:\\game\\SUB\\inc.lua"), 0);
    // The second run of inc.lua in this state; the first came from the plain relative name above.
    EXPECT_EQ(Global("inc"), "2");
    CPlLua::SetAliasResolver(nullptr);
    // Without a resolver the same name is just one that does not open.
    EXPECT_EQ(CPlLua::DoFile("tst:\\x.lua"), 2);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(CPlLuaFileTest, AFileTooLargeForTheStateIsNotRead)
{
    // Creates the state first, so the memory it needs is already in the sum the new limit is built
    // on: 64 KB more than now, for a file of over 128 KB.
    CPlLua::GetState();
    CPlLua::SetMemoryLimit(CPlLua::GetMemoryInUse() + 64 * 1024);
    Write("big.lua", "v = 1 --" + std::string(128 * 1024, 'x'));
    // 1 and not 2: the file exists and opens, and the failure is one of memory, which is reported.
    EXPECT_EQ(CPlLua::DoFile("big.lua"), 1);
    EXPECT_EQ(Messages(), std::vector<std::string> { "not enough memory" });
    EXPECT_EQ(Global("v"), "nil");
}

// The script function dofile: nil for a file that does not open, nil after an error inside it
// (reported, the caller goes on), else the chunk's results or true.
TEST_F(CPlLuaFileTest, TheScriptsDofileFollowsTheFolderRules)
{
    Write("ret.lua", "return 1, 'two', nil");
    Write("plain.lua", "plain = 1");
    Write("binary.lua", "\x1bLua");
    Write("err.lua", "error('x')\ny=1");
    Write("bad.lua", "x = = 1");
    Write("hash.lua", "#!x\nerror('h')");
    const std::string sAbsolute = m_dir / "x.lua";

    struct Case {
        std::string sLine;
        int nResult;
        const char* szR; // r afterwards
        const char* szMessage; // nullptr: no report
        std::vector<std::string> levels;
    };
    // For an error inside a file, the levels run from the failing function through dofile to the
    // calling chunk, so the report names both places. A name with a zero byte in it is refused
    // rather than cut down to "top.lua". A missing or wrongly typed argument is the caller's own
    // error: it ends the calling chunk with result 1, while errors inside the file leave it
    // running.
    const Case cases[] = {
        { "r = dofile('missing.lua') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('SUB\\\\INC.LUA') after = 1", 0, "true", nullptr, {} },
        { "r = dofile('" + sAbsolute + "') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('/x.lua') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('\\\\x.lua') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('../x.lua') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('..\\\\x.lua') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('sub/../top.lua') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('sub') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('top.lua\\0x') after = 1", 0, "nil", nullptr, {} },
        { "r = dofile('plain.lua') after = 1", 0, "true", nullptr, {} },
        { "r = dofile('ret.lua') after = select('#', dofile('ret.lua'))", 0, "1", nullptr, {} },
        { "r = dofile('binary.lua') after = 1", 0, "nil", BINARY_TEXT,
            { "C dofile [C]:-1", "main ? [string \"r = dofile('binary.lua') after = 1\"]:1" } },
        { "r = dofile('bad.lua') after = 1", 0, "nil", "bad.lua:1: unexpected symbol near '='",
            { "C dofile [C]:-1", "main ? [string \"r = dofile('bad.lua') after = 1\"]:1" } },
        { "r = dofile('err.lua') after = 1", 0, "nil", "err.lua:1: x",
            { "C error [C]:-1", "main ? err.lua:1", "C dofile [C]:-1",
                "main ? [string \"r = dofile('err.lua') after = 1\"]:1" } },
        { "r = dofile('hash.lua') after = 1", 0, "nil", "hash.lua:2: h",
            { "C error [C]:-1", "main ? hash.lua:2", "C dofile [C]:-1",
                "main ? [string \"r = dofile('hash.lua') after = 1\"]:1" } },
        { "dofile() after = 1", 1, "nil",
            "[string \"dofile() after = 1\"]:1: bad argument #1 to 'dofile' "
            "(string expected, got no value)",
            { "C dofile [C]:-1", "main ? [string \"dofile() after = 1\"]:1" } },
        { "dofile({}) after = 1", 1, "nil",
            "[string \"dofile({}) after = 1\"]:1: bad argument #1 to 'dofile' "
            "(string expected, got table)",
            { "C dofile [C]:-1", "main ? [string \"dofile({}) after = 1\"]:1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sLine);
        CPlLua::ResetForTests();
        g_reports.clear();
        EXPECT_EQ(CPlLua::DoString(c.sLine.c_str()), c.nResult);
        EXPECT_EQ(Global("r"), c.szR);
        // For ret.lua, after holds the number of results, 3 with the trailing nil counted. A chunk
        // that failed never reached its assignment to after.
        EXPECT_EQ(Global("after"),
            c.nResult == 0 ? (c.sLine.find("ret.lua") != std::string::npos ? "3" : "1") : "nil");
        EXPECT_EQ(Global("x"), "nil");
        EXPECT_EQ(Global("y"), "nil");
        EXPECT_EQ(Global("top"), "nil");
        EXPECT_EQ(StackTop(), 0);
        if (c.szMessage == nullptr) {
            EXPECT_TRUE(g_reports.empty());
            continue;
        }
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].sMessage, c.szMessage);
        EXPECT_EQ(g_reports[0].levels, c.levels);
    }
    EXPECT_EQ(CPlLua::DoString("r, r2, r3 = dofile('ret.lua')"), 0);
    EXPECT_EQ(Global("r"), "1");
    EXPECT_EQ(Global("r2"), "two");
    EXPECT_EQ(Global("r3"), "nil");
}

TEST_F(CPlLuaFileTest, AnInterruptInsideADofileIsReportedOnceByTheOutermostRun)
{
    Write("loop.lua", "while true do end");
    Write("outer.lua", "dofile('loop.lua') outer = 1");
    CPlLua::RequestInterrupt();
    EXPECT_EQ(CPlLua::DoString("r = dofile('outer.lua') after = 1"), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(), std::vector<std::string> { "interrupted" });
    // dofile does not turn an interrupt into nil as it does other errors; otherwise outer.lua
    // would have gone on to set outer, and the first chunk after.
    EXPECT_EQ(Global("outer"), "nil");
    EXPECT_EQ(Global("after"), "nil");
}

// Named for the thread checker's run.
class CPlLuaThreadTest : public CPlLuaTest { };

TEST_F(CPlLuaThreadTest, TwoThreadsRunningChunksAtOnceTakeTurns)
{
    ASSERT_EQ(CPlLua::DoString("n = 0"), CPlLua::LUA_RESULT_OK);
    auto run = [] {
        for (int i = 0; i < 1000; i++) {
            // Reads and writes n in one chunk. Were two chunks to interleave, increments would get
            // lost and the total would fall short of 1000 + 1000.
            EXPECT_EQ(CPlLua::DoString("n = n + 1"), CPlLua::LUA_RESULT_OK);
        }
    };
    std::thread first(run);
    std::thread second(run);
    first.join();
    second.join();
    EXPECT_EQ(Global("n"), "2000");
    EXPECT_TRUE(g_reports.empty());
}

// Atomic because the looping thread sets it while the test thread polls it.
std::atomic<bool> g_bLoopStarted { false };

TEST_F(CPlLuaThreadTest, AnInterruptFromAnotherThreadEndsALoop)
{
    g_bLoopStarted = false;
    Register("started", [](lua_State*) -> int {
        g_bLoopStarted = true;
        return 0;
    });
    int nResult = -1;
    std::thread loop([&nResult] { nResult = CPlLua::DoString("started() while true do end"); });
    // Waits until the chunk is really running, so the request arrives in the middle of the loop
    // and not before the run.
    EXPECT_TRUE(WaitUntil([] { return g_bLoopStarted.load(); }));
    CPlLua::RequestInterrupt();
    // nResult is an ordinary variable written by the other thread, so it may be read only after
    // the join.
    loop.join();
    EXPECT_EQ(nResult, CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(Messages(), std::vector<std::string> { "interrupted" });
}

// Writes to stderr because EXPECT_DEATH matches its pattern against that stream, and aborts so
// that the process really dies there.
void ReportingAssertionHandler(int, const char*, const char*, const char* szMessage)
{
    fprintf(stderr, "assertion handler: %s\n", szMessage);
    fflush(stderr);
    abort();
}

// Raises an error when called; lua_error does not return, and its result only satisfies the
// signature.
int RaiseOutsideAnyProtectedRun(lua_State* L)
{
    lua_pushstring(L, "raw fault");
    return lua_error(L);
}

class CPlLuaDeathTest : public CPlLuaTest {
    CForkDeathTests m_forkDeathTests;
};

TEST_F(CPlLuaDeathTest, AnErrorOutsideAnyProtectedRunGoesToTheAssertionHandler)
{
    // lua_call gives no protection, so the error finds nothing to catch it. The block runs in a
    // child process: the handler set there does not reach the test itself, and the second block
    // meets the default handler.
    EXPECT_DEATH(
        {
            CPlLua::SetAssertionHandler(&ReportingAssertionHandler);
            lua_State* L = CPlLua::GetState();
            lua_pushcfunction(L, &RaiseOutsideAnyProtectedRun);
            lua_call(L, 0, 0);
        },
        "assertion handler: raw fault");
    // The default handler writes the text and aborts.
    EXPECT_DEATH(
        {
            lua_State* L = CPlLua::GetState();
            lua_pushcfunction(L, &RaiseOutsideAnyProtectedRun);
            lua_call(L, 0, 0);
        },
        "raw fault");
    CPlLua::SetAssertionHandler(&ReportingAssertionHandler);
    EXPECT_EQ(CPlLua::GetAssertionHandler(), &ReportingAssertionHandler);
    // Passing nullptr does not leave the wrapper without a handler but brings back a built-in one.
    CPlLua::SetAssertionHandler(nullptr);
    EXPECT_NE(CPlLua::GetAssertionHandler(), nullptr);
    EXPECT_NE(CPlLua::GetAssertionHandler(), &ReportingAssertionHandler);
}

} // namespace
