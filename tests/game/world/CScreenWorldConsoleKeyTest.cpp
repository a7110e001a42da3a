// The world screen's keys of the console line: Ctrl+Space opens and closes it while the debug keys
// or cheats are on, and while the line is up it holds the keyboard: a key it takes goes no further,
// Enter included, and losing the keyboard closes it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CUIControlEditConsole.h"
#include "ScreenWorldFixture.h"
#include "win32/VirtualKeys.h"

namespace {

class CScreenWorldConsoleKeyTest : public ScreenWorldFixture {
protected:
    void SetUp() override
    {
        ScreenWorldFixture::SetUp();
        m_pGame->m_bGameLoaded = TRUE;
        m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
        CUIPanel* pSmall = AddPanel(*m_pWorld, 4, 0, 390, 640, 90);
        m_pSmallDisplay = AddTextDisplay(pSmall, 3, 5, TRUE);
        m_pWorld->m_pActiveTextDisplay = m_pSmallDisplay;
        AddPanel(*m_pWorld, 3, 0, 390, 640, 90);
        CUIPanel* pConsolePanel = AddPanel(*m_pWorld, 6, 0, 450, 640, 30);
        CHU_CONTROL_EDIT record {};
        record.nId = 0;
        record.nWidth = 600;
        record.nHeight = 20;
        record.nMaxLength = 160;
        m_pConsole = new CUIControlEditConsole(pConsolePanel, &record);
        pConsolePanel->AddControl(m_pConsole);
        pConsolePanel->SetControlsActive(FALSE);
        // The chat prefix, so that a line without it runs as a command.
        m_shell.WriteFile(
            "dialog.tlk", ShellFixture::TalkTable({ { CUIControlEditConsole::STRREF_CHAT_PREFIX, "/" } }));
        ASSERT_TRUE(m_pApp->m_cTlkTable.AddTlkFile(
            (m_shell.Folder() / "dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));
    }
    void TearDown() override
    {
        m_pGame->m_cOptions.m_bDebugMode = 0;
        m_pGame->m_cOptions.m_bCheatsEnabled = 0;
        m_pWorld->m_bPaused = 0;
        m_pGame->m_bGameLoaded = FALSE;
        ScreenWorldFixture::TearDown();
    }

    // The keys fire in one frame, in this order, with Ctrl held or not.
    void Press(const std::vector<BYTE>& aKeys, BOOL bCtrl = FALSE)
    {
        for (size_t n = 0; n < aKeys.size(); n++) {
            m_pWorld->m_pVirtualKeysFlags[n] = aKeys[n];
        }
        m_pWorld->m_bCtrlKeyDown = bCtrl;
        m_pWorld->OnKeyDown(static_cast<SHORT>(aKeys.size()));
        m_pWorld->m_bCtrlKeyDown = FALSE;
    }
    void CtrlSpace() { Press({ VK_SPACE }, TRUE); }

    BOOL ConsoleHoldsTheKeyboard()
    {
        return m_pWorld->m_cUIManager.GetCapture() == m_pConsole
            && m_pWorld->m_cUIManager.m_nCaptureType == CUIManager::CAPTURE_KEYBOARD;
    }
    BOOL ConsoleOpen()
    {
        return m_pWorld->GetTopPopupId() == 6 && m_pWorld->m_bConsoleInputActive != 0 && PanelActive(6)
            && !PanelActive(3);
    }
    BOOL ConsoleClosed()
    {
        return m_pWorld->GetTopPopupId() == -1 && m_pWorld->m_bConsoleInputActive == 0 && !PanelActive(6)
            && PanelActive(3) && m_pWorld->m_cUIManager.GetCapture() == nullptr;
    }
    // The message window's entries, as "name|text".
    std::vector<std::string> Messages()
    {
        std::vector<std::string> aMessages;
        CString sName;
        CString sText;
        for (int n = 0; m_pSmallDisplay->GetItemStrings(n, sName, sText); n++) {
            aMessages.push_back(std::string(sName) + "|" + std::string(sText));
        }
        return aMessages;
    }

    CUIControlEditConsole* m_pConsole = nullptr;
};

// With the debug keys on (set, or switched on by the game's "Debug Mode" copy at the key) or with
// "Cheats" on, Ctrl+Space opens the line in command mode holding the keyboard and closes it again
// (the line takes every other key); Escape closes it too. With both off it stays closed and the
// chord pauses as Space does.
TEST_F(CScreenWorldConsoleKeyTest, CtrlSpaceOpensAndClosesTheConsoleWhileDebugKeysOrCheatsAreOn)
{
    const struct {
        const char* szName;
        BOOL bDebugKeys;
        DWORD nDebugCopy;
        DWORD nCheats;
        BOOL bOpens;
    } aCases[] = {
        { "debug keys", TRUE, 0, 0, TRUE },
        { "debug mode copy", FALSE, 1, 0, TRUE },
        { "cheats", FALSE, 0, 1, TRUE },
        { "both off", FALSE, 0, 0, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pWorld->m_bDebugMode = c.bDebugKeys;
        m_pGame->m_cOptions.m_bDebugMode = c.nDebugCopy;
        m_pGame->m_cOptions.m_bCheatsEnabled = c.nCheats;
        m_pConsole->m_bDebugDump = 1;
        m_pConsole->m_nDebugObjectId = 7;

        CtrlSpace();
        EXPECT_EQ(m_pWorld->m_bDebugMode, c.bDebugKeys || c.nDebugCopy != 0);
        if (!c.bOpens) {
            // Without them the chord is Space: it pauses.
            EXPECT_TRUE(ConsoleClosed());
            EXPECT_EQ(m_pConsole->m_bDebugDump, 1);
            EXPECT_EQ(m_pWorld->m_bPaused, 1);
            m_pWorld->m_bPaused = 0;
            continue;
        }
        EXPECT_EQ(m_pWorld->m_bPaused, 0);
        EXPECT_TRUE(ConsoleOpen());
        EXPECT_EQ(m_pWorld->m_bConsoleInputActive, 0xFF);
        EXPECT_TRUE(ConsoleHoldsTheKeyboard());
        EXPECT_EQ(m_pConsole->m_bDebugDump, 0);
        EXPECT_EQ(m_pConsole->m_nDebugObjectId, -1);

        // While the line holds the keyboard the chord still closes it.
        CtrlSpace();
        EXPECT_TRUE(ConsoleClosed());
        EXPECT_EQ(m_pWorld->m_bPaused, 0);

        // Escape takes the keyboard from the line, which closes it: no line shows without it.
        CtrlSpace();
        ASSERT_TRUE(ConsoleHoldsTheKeyboard());
        Press({ VK_ESCAPE });
        EXPECT_TRUE(ConsoleClosed());
        EXPECT_EQ(m_pWorld->m_bPaused, 0);
    }
}

// A line typed into the open console: the keys reach the line only, Space included (no pause);
// Enter echoes the line into the message window, runs it and empties the line; the console stays
// up holding the keyboard, so the keys after Enter, in its frame and after it, still go to the
// line (a letter of the key map opens no screen, Space does not pause).
TEST_F(CScreenWorldConsoleKeyTest, KeysTypedIntoTheConsoleGoNoFurther)
{
    m_pGame->m_cOptions.m_bCheatsEnabled = 1;
    m_pConsole->m_sText = "";
    CtrlSpace();
    ASSERT_TRUE(ConsoleHoldsTheKeyboard());
    m_pConsole->m_nCursor = 0;

    Press({ 'A', VK_SPACE, 'B' });
    EXPECT_EQ(std::string(m_pConsole->m_sText), "a b");
    EXPECT_EQ(m_pWorld->m_bPaused, 0);
    EXPECT_TRUE(Messages().empty());

    static std::vector<BYTE> s_aSwitches;
    s_aSwitches.clear();
    CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aSwitches.push_back(nScreen); };
    Press({ VK_RETURN, VK_SPACE });
    EXPECT_EQ(Messages(), std::vector<std::string> { "|a b" });
    EXPECT_EQ(m_pWorld->m_bPaused, 0);
    EXPECT_TRUE(ConsoleOpen());
    EXPECT_TRUE(ConsoleHoldsTheKeyboard());

    // Return emptied the line; the Space after it is the new line's first key.
    EXPECT_EQ(std::string(m_pConsole->m_sText), " ");
    Press({ 'C', 'M', 'I', VK_SPACE });
    CTavrelEngine::s_pfnSwitchToScreenHook = nullptr;
    EXPECT_EQ(m_pWorld->m_bPaused, 0);
    EXPECT_TRUE(s_aSwitches.empty());
    EXPECT_TRUE(ConsoleOpen());
    EXPECT_EQ(std::string(m_pConsole->m_sText), " cmi ");
}

// The line is offered a key only while bit 1 of the input mode is set: in a mode without it the
// key stays out of the line; with it (a cut-scene mode) the line takes it. An interface that is
// hidden keeps the console closed.
TEST_F(CScreenWorldConsoleKeyTest, TheLineIsOfferedKeysOnlyInInputModesWithBitOne)
{
    m_pGame->m_cOptions.m_bCheatsEnabled = 1;
    m_pConsole->m_sText = "";
    CtrlSpace();
    ASSERT_TRUE(ConsoleHoldsTheKeyboard());
    m_pConsole->m_nCursor = 0;
    const struct {
        DWORD nMode;
        const char* szText;
    } aCases[] = { { 0x8000, "" }, { 0x1000, "" }, { 0x1016E, "a" }, { 0x182, "aa" } };
    for (const auto& c : aCases) {
        m_pGame->m_gameSave.m_mode = c.nMode;
        Press({ 'A' });
        EXPECT_EQ(std::string(m_pConsole->m_sText), c.szText) << std::hex << c.nMode;
    }
    m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
    Press({ VK_ESCAPE });
    ASSERT_TRUE(ConsoleClosed());

    m_pWorld->m_cUIManager.m_bHidden = TRUE;
    CtrlSpace();
    m_pWorld->m_cUIManager.m_bHidden = FALSE;
    EXPECT_TRUE(ConsoleClosed());
}

} // namespace

// Ctrl+M with the debug keys on opens the line in dump mode: with nothing under the pointer the
// next line entered dumps the visible area (target -1). Ctrl+Space closes that line too.
TEST_F(CScreenWorldConsoleKeyTest, CtrlMOpensTheLineForADump)
{
    m_pWorld->m_bDebugMode = TRUE;
    m_pConsole->m_bDebugDump = 0;
    m_pConsole->m_nDebugObjectId = 7;
    Press({ 'M' }, TRUE);
    EXPECT_TRUE(ConsoleOpen());
    EXPECT_EQ(m_pConsole->m_bDebugDump, 1);
    EXPECT_EQ(m_pConsole->m_nDebugObjectId, -1);
    // Ctrl+Space closes it as it closes its own line.
    CtrlSpace();
    EXPECT_TRUE(ConsoleClosed());
    m_pWorld->m_bDebugMode = FALSE;
}
