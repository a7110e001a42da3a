// The console line: chat and Lua routing, the debug-dump mode, and the history kept in the ini
// file.
#include "CUIControlEditConsole.h"

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArrayTestHooks.h"
#include "CTestCallLog.h"
#include "SharedControlsFixture.h"
#include "VisibleAreaSlot.h"
#include "lua/CPlLua.h"
#include "win32/Ini.h"

extern "C" {
#include <lua.h>
}

namespace {

// The console with its Enter reachable.
class CTestConsole : public CUIControlEditConsole {
public:
    using CUIControlEditConsole::CUIControlEditConsole;
    void Enter(const CString& sLine)
    {
        m_sText = sLine;
        OnEnter();
    }
};

// An object whose debug dump is recorded ("CGameObject::DebugDump <id> <heading>|<show>").
class CDumpedObject : public CGameObject {
public:
    void DebugDump(const CString& sHeading, BOOL bShow) override
    {
        CTestCallLog::Add("CGameObject::DebugDump %ld %s|%d", static_cast<long>(m_id),
            static_cast<const char*>(sHeading), bShow ? 1 : 0);
    }
};

class CUIControlEditConsoleTest : public SharedControlsFixture {
protected:
    CTestConsole* MakeConsole()
    {
        if (m_pPanel == nullptr) {
            m_pPanel = AddPanel(*m_pWorld, 6);
        }
        CHU_CONTROL_EDIT record {};
        record.nId = 0;
        record.nWidth = 300;
        record.nHeight = 20;
        record.nMaxLength = 1000;
        CTestConsole* pConsole = new CTestConsole(m_pPanel, &record);
        m_pPanel->AddControl(pConsole);
        return pConsole;
    }

    void OpenTalkTable(const std::map<DWORD, std::string>& mapTexts)
    {
        m_shell.WriteFile("dialog.tlk", ShellFixture::TalkTable(mapTexts));
        ASSERT_TRUE(m_pApp->m_cTlkTable.AddTlkFile(
            (m_shell.Folder() / "dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
    }

    void SetPlayer(const char* szName, BOOL bPresent)
    {
        m_pApp->cNetwork.SetPlayerForTest(0, 5, szName, bPresent);
    }

    void TearDown() override
    {
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        m_pApp->cNetwork.SetPlayerForTest(0, 0, "", FALSE);
        SharedControlsFixture::TearDown();
    }

    static std::string History(int n)
    {
        char szValue[512] = {};
        std::string sKey = "String" + std::to_string(n);
        GetPrivateProfileString(
            "Lua Edit", sKey.c_str(), "<none>", szValue, sizeof(szValue), ".\\Tavrel.ini");
        return szValue;
    }

    // The global "ran" of the interpreter in its text form ("nil" when unset).
    static std::string Ran()
    {
        CPlLua::Lock();
        lua_State* L = CPlLua::GetState();
        lua_getglobal(L, "ran");
        const std::string sRan = lua_isstring(L, -1) ? lua_tostring(L, -1) : "nil";
        lua_pop(L, 1);
        CPlLua::Unlock();
        return sRan;
    }

    CUIPanel* m_pPanel = nullptr;
};

const std::string NOT_CONNECTED = "CScreenWorld::DisplayText |You are not connected to multiplayer.|-1|0";

// Chat by prefix or by a present player's name, while a session is open; anything else is
// echoed and run in the interpreter (the lines record which of them ran in the global "ran").
TEST_F(CUIControlEditConsoleTest, LinesGoToChatOrToTheInterpreter)
{
    OpenTalkTable({ { 13711, "/" } });
    CTestConsole* pConsole = MakeConsole();
    CPlLua::ResetForTests();
    ASSERT_EQ(CPlLua::DoString("x = { Foo = function(self) ran = 'x' end }"
                               " Bob = { hello = function(self) ran = 'Bob' end }"),
        CPlLua::LUA_RESULT_OK);
    const struct {
        const char* szLine;
        BOOL bSession;
        BOOL bPresent;
        std::vector<std::string> aExpected;
        const char* szRan;
    } cases[] = {
        { "/hi", FALSE, TRUE, { NOT_CONNECTED }, "nil" },
        { "/hi", TRUE, TRUE, { "CTavrelMessage::SendChatMessage hi" }, "nil" },
        { "Bob:hello()", TRUE, TRUE, { "CTavrelMessage::SendChatMessage hello()" }, "nil" },
        { "Bob:hello()", FALSE, TRUE, { NOT_CONNECTED }, "nil" },
        { "x:Foo()", TRUE, TRUE, { "CScreenWorld::DisplayText |x:Foo()|-1|0" }, "x" },
        { "x:Foo()", FALSE, TRUE, { "CScreenWorld::DisplayText |x:Foo()|-1|0" }, "x" },
        { "Bob:hello()", FALSE, FALSE, { "CScreenWorld::DisplayText |Bob:hello()|-1|0" }, "Bob" },
        { "ran = 'line'", TRUE, TRUE, { "CScreenWorld::DisplayText |ran = 'line'|-1|0" }, "line" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.szLine) + (c.bSession ? " session" : " alone") + (c.bPresent ? "" : " absent"));
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        SetPlayer("Bob", c.bPresent);
        ASSERT_EQ(CPlLua::DoString("ran = nil"), CPlLua::LUA_RESULT_OK);
        CTestCallLog::Clear();
        CChatBuffer& chat = m_pApp->m_cTavrelMessage.m_cChatBuffer;
        const LONG nChatLines = chat.GetMessageCount();
        pConsole->Enter(c.szLine);
        // A chat line shows as the text that went into the chat history.
        std::vector<std::string> aCalls = Calls({ "CScreenWorld::DisplayText" });
        std::vector<std::pair<CString, CString>> aChat;
        chat.GetLinesSince(nChatLines, aChat);
        for (const auto& line : aChat) {
            aCalls.push_back(std::string("CTavrelMessage::SendChatMessage ") + static_cast<const char*>(line.second));
        }
        EXPECT_EQ(aCalls, c.aExpected);
        EXPECT_EQ(Ran(), c.szRan);
    }
    CPlLua::ResetForTests();
}

// Return takes the line: the field is empty afterwards, whichever way the line went, and the
// history offers the line again.
TEST_F(CUIControlEditConsoleTest, ReturnEmptiesTheLine)
{
    OpenTalkTable({ { 13711, "/" } });
    CTestConsole* pConsole = MakeConsole();
    CPlLua::ResetForTests();
    for (const char* szLine : { "ran = 'typed'", "/hello", "Bob:hi" }) {
        SCOPED_TRACE(szLine);
        pConsole->Enter(szLine);
        EXPECT_STREQ(static_cast<const char*>(pConsole->GetText()), "");
        EXPECT_EQ(History(0), szLine);
    }
    CPlLua::ResetForTests();
}

// An empty chat prefix makes every line chat.
TEST_F(CUIControlEditConsoleTest, EmptyPrefixMakesEveryLineChat)
{
    CTestConsole* pConsole = MakeConsole();
    pConsole->Enter("print(1)");
    EXPECT_EQ(Calls({ "CScreenWorld::DisplayText", "CTavrelMessage::SendChatMessage" }),
        std::vector<std::string> { NOT_CONNECTED });
}

// The visible area's dump closes the console; a share the object table refuses keeps the mode.
TEST_F(CUIControlEditConsoleTest, DebugDumpOfTheAreaOrAnObject)
{
    CGameArea area(0);
    ShowArea(*m_pGame, &area);
    m_pWorld->m_bConsoleInputActive = TRUE;
    CTestConsole* pConsole = MakeConsole();
    EXPECT_EQ(pConsole->m_bDebugDump, 0);
    EXPECT_EQ(pConsole->m_nDebugObjectId, -1);

    pConsole->m_bDebugDump = 1;
    pConsole->Enter("area heading");
    // The area's dump goes to the message window (its title, then the heading), then the console
    // closes.
    const std::vector<std::string> aAreaCalls
        = Calls({ "CGameObject::", "CScreenWorld::DisplayText", "CScreenWorld::StopConsoleInput" });
    ASSERT_GE(aAreaCalls.size(), 3u);
    EXPECT_EQ(aAreaCalls[0], "CScreenWorld::DisplayText |DEBUG DUMP: CGameArea|-1|0");
    EXPECT_EQ(aAreaCalls[1], "CScreenWorld::DisplayText |area heading|-1|0");
    EXPECT_EQ(aAreaCalls.back(), "CScreenWorld::StopConsoleInput");
    EXPECT_EQ(pConsole->m_bDebugDump, 0);
    EXPECT_FALSE(m_pWorld->m_bConsoleInputActive);

    CDumpedObject object;
    LONG id = CGameObjectArray::INVALID_INDEX;
    ASSERT_EQ(m_pGame->GetObjectArray().Add(&id, &object, INFINITE), CGameObjectArray::SUCCESS);
    pConsole->m_bDebugDump = 1;
    pConsole->m_nDebugObjectId = id;
    GameObjectArrayInjectAnswers(m_pGame->GetObjectArray(), { CGameObjectArray::DENIED });
    CTestCallLog::Clear();
    pConsole->Enter("object heading");
    EXPECT_TRUE(Calls({ "CGameArea::", "CGameObject::", "CScreenWorld::StopConsoleInput" }).empty());
    EXPECT_EQ(pConsole->m_bDebugDump, 1);
    EXPECT_EQ(pConsole->m_nDebugObjectId, id);

    pConsole->Enter("object heading");
    EXPECT_EQ(Calls({ "CGameArea::", "CGameObject::", "CScreenWorld::StopConsoleInput" }),
        (std::vector<std::string> { "CGameObject::DebugDump " + std::to_string(id) + " object heading|1",
            "CScreenWorld::StopConsoleInput" }));
    EXPECT_EQ(pConsole->m_nDebugObjectId, -1);
    GameObjectArrayResetTestHooks(m_pGame->GetObjectArray());
    EXPECT_EQ(m_pGame->GetObjectArray().Delete(id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE),
        CGameObjectArray::SUCCESS);
    ShowArea(*m_pGame, nullptr);
}

// Eleven lines leave the ten newest, newest first; a repeated line is one entry and the file is
// still written; a long entry reads back cut to 127 characters and is offered as the text.
TEST_F(CUIControlEditConsoleTest, HistoryLivesInTheIniFile)
{
    CTestConsole* pConsole = MakeConsole();
    EXPECT_EQ(pConsole->m_nHistoryCount, 10);
    for (int n = 1; n <= 11; n++) {
        pConsole->Enter(("line " + std::to_string(n)).c_str());
    }
    for (int n = 0; n < 10; n++) {
        EXPECT_EQ(History(n), "line " + std::to_string(11 - n)) << n;
    }

    WritePrivateProfileString("Lua Edit", "String0", NULL, ".\\Tavrel.ini");
    pConsole->Enter("line 11");
    EXPECT_EQ(History(0), "line 11");
    EXPECT_EQ(History(1), "line 10");

    const std::string sLong(200, 'a');
    WritePrivateProfileString("Lua Edit", "String0", sLong.c_str(), ".\\Tavrel.ini");
    CTestConsole* pReborn = MakeConsole();
    EXPECT_EQ(std::string(static_cast<const char*>(pReborn->m_aHistory[0])), std::string(127, 'a'));
    EXPECT_EQ(std::string(static_cast<const char*>(pReborn->m_sText)), std::string(127, 'a'));
    EXPECT_EQ(std::string(static_cast<const char*>(pReborn->m_aHistory[9])), "line 2");

    // The whole line is written.
    pReborn->Enter(sLong.c_str());
    EXPECT_EQ(History(0), sLong);
}

} // namespace
