// LuaConsoleFixture: the world screen with its message window and a console line over a game that
// is set up (no area), and a fresh interpreter with the package TavrelLUA opened and sealed, the
// error method and GetTavrelTessel installed (LuaStartUp, with no "luaAuto.cfg" in the folder).
// The talk table gives the chat prefix "/", so that other lines reach the interpreter.
//
// Entries shown in the message window are read from the world screen's record of DisplayText
// (empty name, item -1, scroll flag 0); whether the window took them is the display's line count.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../world/ScreenWorldFixture.h"
#include "CTestCallLog.h"
#include "CUIControlEditConsole.h"
#include "LuaConsole.h"
#include "lua/CPlLua.h"

extern "C" {
#include <lua.h>
}

// The console line with its Enter reachable.
class CLuaTestConsole : public CUIControlEditConsole {
public:
    using CUIControlEditConsole::CUIControlEditConsole;
    void Enter(const CString& sLine)
    {
        m_sText = sLine;
        OnEnter();
    }
};

class LuaConsoleFixture : public ScreenWorldFixture {
protected:
    void SetUp() override
    {
        ScreenWorldFixture::SetUp();
        BuildMessagePanels();
        m_shell.WriteFile("dialog.tlk", ShellFixture::TalkTable({ { 13711, "/" } }));
        ASSERT_TRUE(m_pApp->m_cTlkTable.AddTlkFile(
            (m_shell.Folder() / "dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
        CUIPanel* pPanel = AddPanel(*m_pWorld, 99, 0, 450, 640, 30);
        CHU_CONTROL_EDIT record {};
        record.nId = 0;
        record.nWidth = 600;
        record.nHeight = 20;
        record.nMaxLength = 1000;
        m_pConsole = new CLuaTestConsole(pPanel, &record);
        pPanel->AddControl(m_pConsole);

        CPlLua::ResetForTests();
        OpenLuaConsolePackage();
        ASSERT_EQ(LuaStartUp(), CPlLua::LUA_RESULT_NOFILE);
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        CPlLua::SetErrorMethod(NULL);
        CPlLua::ClearInterrupt();
        CPlLua::ResetForTests();
        m_pGame->GetOptions().m_bDisableDisplayText = 0;
        m_pGame->m_bGameLoaded = FALSE;
        ScreenWorldFixture::TearDown();
    }

    // A line entered on the console line (echoed, then run).
    void Enter(const char* szLine) { m_pConsole->Enter(szLine); }

    // The texts passed to the message window since the last Clear, in order.
    static std::vector<std::string> Entries()
    {
        static const std::string PREFIX = "CScreenWorld::DisplayText |";
        static const std::string SUFFIX = "|-1|0";
        std::vector<std::string> aEntries;
        for (const std::string& sEntry : CTestCallLog::Entries()) {
            if (sEntry.compare(0, PREFIX.size(), PREFIX) == 0
                && sEntry.size() >= PREFIX.size() + SUFFIX.size()
                && sEntry.compare(sEntry.size() - SUFFIX.size(), SUFFIX.size(), SUFFIX) == 0) {
                aEntries.push_back(
                    sEntry.substr(PREFIX.size(), sEntry.size() - PREFIX.size() - SUFFIX.size()));
            }
        }
        return aEntries;
    }

    // Paragraph lines the message window holds.
    int DisplayCount() const { return m_pSmallDisplay->m_plstStrings->GetCount(); }

    // A global of the state in its text form ("nil" for nil, "true"/"false" for booleans).
    static std::string Global(const char* szName)
    {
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

    CLuaTestConsole* m_pConsole = nullptr;
};
