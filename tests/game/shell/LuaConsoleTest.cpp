// The console's interpreter in the program: the start and end scripts, console lines entered on
// the console line, the error method with its stack trace in the message window and on standard
// error, and dofile from a line.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AliasEntry.h"
#include "LuaConsoleFixture.h"

namespace {

using Entries_t = std::vector<std::string>;

class LuaConsoleTest : public LuaConsoleFixture {
protected:
    void WriteText(const std::string& sName, const std::string& sText)
    {
        m_shell.WriteFile(sName, std::vector<BYTE>(sText.begin(), sText.end()));
    }

    // Entries after the echo of the line.
    Entries_t EnterAndRead(const char* szLine)
    {
        CTestCallLog::Clear();
        Enter(szLine);
        Entries_t aEntries = Entries();
        EXPECT_FALSE(aEntries.empty());
        if (aEntries.empty()) {
            return aEntries;
        }
        EXPECT_EQ(aEntries.front(), szLine) << "the echo comes first";
        aEntries.erase(aEntries.begin());
        return aEntries;
    }
};

// Without "luaAuto.cfg" the start returns 2 and shows nothing; with a failing one it returns 1,
// stops at the error, shows nothing (no game yet) but writes the error on standard error; either
// way GetTavrelTessel exists afterwards.
TEST_F(LuaConsoleTest, StartUpScript)
{
    m_pGame->m_bGameLoaded = FALSE;
    const int nBefore = DisplayCount();

    CPlLua::ResetForTests();
    OpenLuaConsolePackage();
    testing::internal::CaptureStderr();
    EXPECT_EQ(LuaStartUp(), CPlLua::LUA_RESULT_NOFILE);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Global("GetTavrelTessel"), "function");

    WriteText("luaAuto.cfg", "error('x')\ny=1");
    CPlLua::ResetForTests();
    OpenLuaConsolePackage();
    testing::internal::CaptureStderr();
    EXPECT_EQ(LuaStartUp(), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "lua: luaAuto.cfg:1: x\n");
    EXPECT_EQ(Global("y"), "nil");
    EXPECT_EQ(Global("GetTavrelTessel"), "function");
    EXPECT_EQ(DisplayCount(), nBefore);
}

// GetTavrelTessel gives the application object whatever it is passed.
TEST_F(LuaConsoleTest, GetTavrelTesselIgnoresItsArguments)
{
    ASSERT_EQ(CPlLua::DoString("a = GetTavrelTessel(1, {}, nil) b = GetTavrelTessel() t = type(a)"
                               " same = a == b"),
        CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(Global("t"), "userdata");
    EXPECT_EQ(Global("same"), "true");
}

// Errors inside files run by dofile from a line: the file's error with the whole stack, and the
// line goes on with nil.
TEST_F(LuaConsoleTest, DofileErrorsShowTheStackAndTheLineGoesOn)
{
    WriteText("luaAuto.cfg", "error('x')\ny=1");
    WriteText("bad.lua", "x = = 1");
    const struct {
        const char* szLine;
        Entries_t aEntries;
        const char* szPrinted;
    } aCases[] = {
        { "r = dofile(\"luaAuto.cfg\"); print(r, y)",
            { "lua: luaAuto.cfg:1: x\n", "Active Stack:\n\t", "function error [in file [C]]\n", "\t",
                "main of luaAuto.cfg at line 1\n", "\t", "function dofile [in file [C]]\n", "\t",
                "main of [string \"r = dofile(\"luaAuto.cfg\"); print(r, y)\"] at line 1\n" },
            "nil\tnil\n" },
        { "r = dofile(\"bad.lua\"); print(r)",
            { "lua: bad.lua:1: unexpected symbol near '='\n", "Active Stack:\n\t",
                "function dofile [in file [C]]\n", "\t",
                "main of [string \"r = dofile(\"bad.lua\"); print(r)\"] at line 1\n" },
            "nil\n" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szLine);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const Entries_t aEntries = EnterAndRead(c.szLine);
        const std::string sStderr = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.szPrinted);
        EXPECT_EQ(aEntries, c.aEntries);
        EXPECT_EQ(sStderr, "lua: " + c.aEntries[0].substr(5));
    }
}

// dofile's names: resolved in the game folder (any case, backslashes), nothing outside it, a
// missing file is nil without a word, a binary file is refused.
TEST_F(LuaConsoleTest, DofileNames)
{
    std::filesystem::create_directories(m_shell.Folder() / "sub");
    WriteText("sub/inc.lua", "inc = (inc or 0) + 1 return 7");
    WriteText("inc.lua", "outside = 1");
    m_shell.WriteFile("bin.lua", { 27, 'L', 'u', 'a', 0x52, 0 });
    const struct {
        const char* szLine;
        const char* szResult; // the value of r
        const char* szFirstEntry; // nullptr: nothing shown after the echo
    } aCases[] = {
        { "r = dofile(\"missing.lua\")", "nil", nullptr },
        { "r = dofile(\"SUB\\\\INC.LUA\")", "7", nullptr },
        { "r = dofile(\"/x.lua\")", "nil", nullptr },
        { "r = dofile(\"../x.lua\")", "nil", nullptr },
        { "r = dofile(\"sub/../inc.lua\")", "nil", nullptr },
        { "r = 1 r = dofile()", "1", "lua: " },
        { "r = 1 r = dofile({})", "1", "lua: " },
        { "r = 1 r = dofile(\"bin.lua\")", "nil", "lua: attempt to load a binary chunk (mode is 't')" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szLine);
        testing::internal::CaptureStderr();
        const Entries_t aEntries = EnterAndRead(c.szLine);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Global("r"), c.szResult);
        if (c.szFirstEntry == nullptr) {
            EXPECT_EQ(aEntries, Entries_t {});
        } else {
            ASSERT_FALSE(aEntries.empty());
            EXPECT_EQ(aEntries[0].compare(0, strlen(c.szFirstEntry), c.szFirstEntry), 0) << aEntries[0];
        }
    }
    EXPECT_EQ(Global("inc"), "1");
    EXPECT_EQ(Global("outside"), "nil");
}

// Globals set by console lines stay for later lines and for "luaAutoS.cfg"; the end script runs
// even after a quit asked to interrupt; without it LuaShutDown returns 2.
TEST_F(LuaConsoleTest, SharedStateReachesTheEndScript)
{
    EXPECT_EQ(LuaShutDown(), CPlLua::LUA_RESULT_NOFILE);
    Enter("v = 5");
    Enter("w = v + 1");
    EXPECT_EQ(Global("w"), "6");
    WriteText("luaAutoS.cfg", "print(v, w)");
    CPlLua::RequestInterrupt();
    testing::internal::CaptureStdout();
    EXPECT_EQ(LuaShutDown(), CPlLua::LUA_RESULT_OK);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "5\t6\n");
    EXPECT_FALSE(CPlLua::IsInterruptRequested());
}

// A failing line shows the error text, then two entries per active level; the same text goes to
// standard error as one line.
TEST_F(LuaConsoleTest, FailingLinesShowTheErrorAndTheStack)
{
    const struct {
        const char* szLine;
        Entries_t aEntries;
        bool bFirstOnly = false; // only the error text is checked
    } aCases[] = {
        { "c=CLUAConsole:new(); c:CreateItem(\"x\",\"y\")",
            { "lua: toLua - argument 2 of function 'CreateItem' should be of type 'short'.\n",
                "Active Stack:\n\t", "Active Stack:\n\t", "\t",
                "main of [string \"c=CLUAConsole:new(); c:CreateItem(\"x\",\"y\")\"] at line 1\n" } },
        { "error(\"boom\")",
            { "lua: [string \"error(\"boom\")\"]:1: boom\n", "Active Stack:\n\t",
                "function error [in file [C]]\n", "\t",
                "main of [string \"error(\"boom\")\"] at line 1\n" } },
        { "x = = 1", { "lua: [string \"x = = 1\"]:1: unexpected symbol near '='\n" } },
        { "f=nil f()",
            { "lua: [string \"f=nil f()\"]:1: attempt to call global 'f' (a nil value)\n",
                "Active Stack:\n\t", "main of [string \"f=nil f()\"] at line 1\n" } },
        { "print(CGameOptions.m_gore)",
            { "lua: toLua - 'self' is not appropriate to function 'm_gore'.\n", "Active Stack:\n\t",
                "`index' tag method [in file [C]]\n", "\t",
                "main of [string \"print(CGameOptions.m_gore)\"] at line 1\n" } },
        { "local function h() error(\"in h\", 0) end h()",
            { "lua: in h\n", "Active Stack:\n\t", "function error [in file [C]]\n", "\t",
                "function ([string \"local function h() error(\"in h\", 0) end h()\"]:1) at line 1\n", "\t",
                "main of [string \"local function h() error(\"in h\", 0) end h()\"] at line 1\n" } },
        { "function g() error(\"in g\") end g()",
            { "lua: [string \"function g() error(\"in g\") end g()\"]:1: in g\n", "Active Stack:\n\t",
                "function error [in file [C]]\n", "\t",
                "function g [in file [string \"function g() error(\"in g\") end g()\"]]\n", "\t",
                "main of [string \"function g() error(\"in g\") end g()\"] at line 1\n" } },
        { "error({})", { "lua: (no message)\n" }, true },
        { "error()", { "lua: (no message)\n" }, true },
        { "error(12.5, 0)", { "lua: 12.5\n" }, true },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szLine);
        const int nBefore = DisplayCount();
        testing::internal::CaptureStderr();
        Entries_t aEntries = EnterAndRead(c.szLine);
        const std::string sStderr = testing::internal::GetCapturedStderr();
        EXPECT_GT(DisplayCount(), nBefore);
        ASSERT_FALSE(aEntries.empty());
        EXPECT_EQ(sStderr, aEntries[0]);
        if (c.bFirstOnly) {
            aEntries.resize(1);
        }
        EXPECT_EQ(aEntries, c.aEntries);
    }
}

// With "Disable Display Text" set, or without a game, a failing line leaves no entry in the
// window (standard error still has it); text is never a format.
TEST_F(LuaConsoleTest, NoEntriesWhenTextIsOffAndTextIsNeverAFormat)
{
    for (int nCase = 0; nCase < 2; nCase++) {
        SCOPED_TRACE(nCase == 0 ? "option" : "no game");
        if (nCase == 0) {
            ASSERT_EQ(
                CPlLua::DoString("GetTavrelTessel():GetObjectGame():GetOptions().m_bDisableDisplayText = 1"),
                CPlLua::LUA_RESULT_OK);
            EXPECT_EQ(m_pGame->GetOptions().m_bDisableDisplayText, 1u);
        } else {
            m_pGame->GetOptions().m_bDisableDisplayText = 0;
            m_pGame->m_bGameLoaded = FALSE;
        }
        const int nBefore = DisplayCount();
        testing::internal::CaptureStderr();
        Enter("error(\"boom\")");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "lua: [string \"error(\"boom\")\"]:1: boom\n");
        EXPECT_EQ(DisplayCount(), nBefore);
    }

    m_pGame->m_bGameLoaded = TRUE;
    testing::internal::CaptureStderr();
    const Entries_t aEntries = EnterAndRead("%s%n");
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(), "lua: [string \"%s%n\"]:1: unexpected symbol near '%'\n");
    EXPECT_EQ(aEntries, (Entries_t { "lua: [string \"%s%n\"]:1: unexpected symbol near '%'\n" }));
}

// A quit asks a console line still running on the game-loop thread to stop, before anything waits
// for that thread; LuaShutDown clears the request before the end script.
TEST(LuaConsoleQuitTest, ShutDownRequestsTheInterrupt)
{
    ShellFixture shell;
    shell.WriteKeyFile();
    CTavrelTessel& app = shell.Start();
    CPlLua::ClearInterrupt();
    app.ShutDown(-1, nullptr, nullptr);
    EXPECT_TRUE(CPlLua::IsInterruptRequested());
    CPlLua::ResetForTests();
    EXPECT_EQ(CPlLua::DoString("while true do end"), CPlLua::LUA_RESULT_ERROR);
    EXPECT_EQ(LuaShutDown(), CPlLua::LUA_RESULT_NOFILE);
    EXPECT_FALSE(CPlLua::IsInterruptRequested());
    EXPECT_EQ(CPlLua::DoString("v = 1"), CPlLua::LUA_RESULT_OK);
    CPlLua::ResetForTests();
}

} // namespace

// A recursion down to "stack overflow" leaves a deep stack: the trace shows its first twelve and
// last ten levels with one "..." entry between them, and the game goes on.
TEST_F(LuaConsoleTest, DeepStackShowsItsEnds)
{
    testing::internal::CaptureStderr();
    const Entries_t aEntries = EnterAndRead("local function f() f() end f()");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(aEntries.size(), 1u + 2 * (12 + 1 + 10));
    EXPECT_NE(aEntries[0].find("stack overflow"), std::string::npos) << aEntries[0];
    EXPECT_EQ(aEntries[1], "Active Stack:\n\t");
    EXPECT_EQ(aEntries[2 * 12 + 1], "\t");
    EXPECT_EQ(aEntries[2 * 12 + 2], "...\n");
    EXPECT_EQ(aEntries.back(), "main of [string \"local function f() f() end f()\"] at line 1\n");
    EnterAndRead("after = 1");
    EXPECT_EQ(Global("after"), "1");
}

// dofile reaches a script through one of the application's directory aliases.
TEST_F(LuaConsoleTest, DofileThroughAnAlias)
{
    std::filesystem::create_directories(m_shell.Folder() / "scripts");
    WriteText("scripts/aliased.lua", "aliased = 3");
    AliasEntry* pEntry = new AliasEntry(CString("lua0:=") + (m_shell.Folder() / "scripts").c_str() + "/");
    ASSERT_TRUE(m_pApp->m_cAliases.AddIfValid(pEntry));
    EXPECT_EQ(EnterAndRead("dofile(\"LUA0:\\\\ALIASED.LUA\")"), Entries_t {});
    EXPECT_EQ(Global("aliased"), "3");
}
