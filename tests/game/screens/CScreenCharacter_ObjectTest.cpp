// The character record screen's object: game init (popups hidden, the record's tooltips, a layout
// without a control), the keys and the key map, the selection of a party member and the
// activation in creation mode.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelEngine.h"
#include "CUIControlButton.h"
#include "CUIPanel.h"
#include "ErrLogCapture.h"
#include "RecordScreenFixture.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"
#include "win32/VirtualKeys.h"

namespace {

std::vector<int> s_aSwitches;

class CScreenCharacterObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Start();
        m_pFirst = m_fx.AddMember();
        m_pSecond = m_fx.AddMember();
        s_aSwitches.clear();
        CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aSwitches.push_back(nScreen); };
    }
    void TearDown() override
    {
        CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
        m_fx.Stop();
    }

    CScreenCharacter& Screen() { return m_fx.Screen(); }

    RecordScreenFixture m_fx;
    CGameSprite* m_pFirst = nullptr;
    CGameSprite* m_pSecond = nullptr;
};

TEST_F(CScreenCharacterObjectTest, GameInitHidesThePopupsAndGivesTheRecordItsTooltips)
{
    for (DWORD nPanel = 3; nPanel <= 24; nPanel++) {
        CUIPanel* pPanel = m_fx.Panel(nPanel);
        ASSERT_NE(pPanel, nullptr) << nPanel;
        EXPECT_FALSE(pPanel->IsActive()) << "popup " << nPanel << " is hidden until summoned";
    }
    const STRREF aTips[] = { 17183, 17184, 17378 };
    for (int n = 0; n < 3; n++) {
        CUIControlBase* pLabel = m_fx.Control(2, RecordScreenFixture::LABEL_TIPS[n]);
        ASSERT_NE(pLabel, nullptr);
        EXPECT_EQ(pLabel->GetToolTipStrRef(), aTips[n]);
    }
    EXPECT_EQ(Screen().m_nSelectedCharacter, 0);
    EXPECT_EQ(Screen().GetTopPopup(), nullptr);
}

// A layout without the record's tooltip labels: one log line for each, and the game goes on.
TEST(CScreenCharacterLayoutTest, ALayoutWithoutAControlItNeedsIsLoggedAndSkipped)
{
    RecordScreenFixture fx;
    fx.Start(TRUE);
    ErrLogCapture log;
    fx.Screen().EngineGameUninit();
    fx.Screen().EngineGameInit();
    const std::string sLog = log.LogText();
    for (const char* szControl : { "268435496", "268435497", "268435498" }) {
        EXPECT_NE(sLog.find(std::string("GUIREC panel 2 has no control ") + szControl), std::string::npos)
            << szControl << " in:\n"
            << sLog;
    }
    fx.AddMember();
    fx.Screen().SelectCharacter(0);
    fx.Screen().OnStatisticsButtonClick();
    EXPECT_EQ(fx.Stack(), (std::vector<DWORD> { 4 }));
    fx.Stop();
}

// The keys: the key map's first matching entry by key and Ctrl state, its party screens, the
// arbitration entry only while its side-bar button is enabled, the member keys and Enter.
TEST_F(CScreenCharacterObjectTest, KeysFollowTheKeyMapAndThePopups)
{
    COmnGame& game = m_fx.Game();
    struct SCase {
        const char* szWhat;
        std::vector<std::pair<SHORT, BYTE>> aEntries; // entry, Ctrl flag (all bound to 'K')
        BYTE nKey;
        BOOL bCtrl;
        DWORD nPopup; // 0 none
        BOOL bArbitration;
        std::vector<int> aSwitches;
        std::vector<DWORD> aStack;
        LONG nSelected;
    };
    const SCase aCases[] = {
        { "inventory", { { 0, 0 } }, 'K', FALSE, 0, FALSE, { 3 }, {}, 0 },
        { "a Ctrl entry without Ctrl", { { 0, 1 } }, 'K', FALSE, 0, FALSE, {}, {}, 0 },
        { "a Ctrl entry with Ctrl", { { 0, 1 } }, 'K', TRUE, 0, FALSE, { 3 }, {}, 0 },
        { "a plain entry with Ctrl", { { 0, 0 } }, 'K', TRUE, 0, FALSE, {}, {}, 0 },
        { "the lower of two entries", { { 6, 0 }, { 3, 0 } }, 'K', FALSE, 0, FALSE, { 2 }, {}, 0 },
        { "the record itself", { { 1, 0 } }, 'K', FALSE, 0, FALSE, { 4 }, {}, 0 },
        { "arbitration disabled", { { 8, 0 } }, 'K', FALSE, 0, FALSE, {}, {}, 0 },
        { "arbitration enabled", { { 8, 0 } }, 'K', FALSE, 0, TRUE, { 8 }, {}, 0 },
        { "an entry of no screen", { { 20, 0 } }, 'K', FALSE, 0, FALSE, {}, {}, 0 },
        { "the key map under a popup", { { 0, 0 } }, 'K', FALSE, 4, FALSE, {}, { 4 }, 0 },
        { "rest (refused: nobody in an area)", { { 31, 0 } }, 'K', FALSE, 0, FALSE, {}, { 9 }, 0 },
        { "member 2", {}, '2', FALSE, 0, FALSE, {}, {}, 1 },
        { "member 2 under a popup", {}, '2', FALSE, 4, FALSE, {}, { 4 }, 0 },
        { "member 6 of two", {}, '6', FALSE, 0, FALSE, {}, {}, 0 },
        { "Enter on the biography editor", {}, VK_RETURN, FALSE, 23, FALSE, {}, { 23 }, 0 },
        { "Enter on the statistics", {}, VK_RETURN, FALSE, 4, FALSE, {}, {}, 0 },
        { "Escape on the statistics", {}, VK_ESCAPE, FALSE, 4, FALSE, {}, {}, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        for (SHORT n = 0; n < COMNGAME_KEYMAP_SIZE; n++) {
            game.m_pKeymap[n] = 0;
            game.m_pKeymapFlags[n] = 0;
        }
        for (const auto& entry : c.aEntries) {
            game.m_pKeymap[entry.first] = 'K';
            game.m_pKeymapFlags[entry.first] = entry.second;
        }
        CUIControlBase* pArbitration = m_fx.Control(0, 8);
        ASSERT_NE(pArbitration, nullptr);
        Screen().SelectCharacter(0);
        pArbitration->SetActive(c.bArbitration);
        if (c.nPopup != 0) {
            Screen().SummonPopup(c.nPopup, m_pFirst);
        }
        Screen().SetCtrlKey(c.bCtrl);
        s_aSwitches.clear();
        m_fx.Keys({ c.nKey });
        EXPECT_EQ(s_aSwitches, c.aSwitches);
        EXPECT_EQ(m_fx.Stack(), c.aStack);
        EXPECT_EQ(Screen().m_nSelectedCharacter, c.nSelected);
        Screen().SetCtrlKey(FALSE);
        Screen().CleanUp();
    }
}

// Selecting: a member beyond the party is ignored; the current one is refreshed again.
TEST_F(CScreenCharacterObjectTest, SelectingBeyondThePartyDoesNothingAndTheCurrentMemberRefreshes)
{
    Screen().SelectCharacter(1);
    EXPECT_EQ(Screen().m_nSelectedCharacter, 1);
    EXPECT_TRUE(Screen().m_bCharacterValid);

    Screen().m_bCharacterValid = FALSE;
    Screen().SelectCharacter(2);
    EXPECT_EQ(Screen().m_nSelectedCharacter, 1) << "member 2 of two does not exist";
    EXPECT_FALSE(Screen().m_bCharacterValid) << "and nothing was refreshed";

    Screen().SelectCharacter(1);
    EXPECT_TRUE(Screen().m_bCharacterValid) << "the current member's status was taken again";
    EXPECT_EQ(Screen().GetActionCharacterId(), m_pSecond->m_id);
}

// In a session the member selected is claimed: every character slot that holds it is brought up
// to date from its player, without the progress display.
TEST_F(CScreenCharacterObjectTest, SelectingInASessionDemandsTheMembersSlots)
{
    COmnGame& game = m_fx.Game();
    const LONG aKept[3] = { game.m_characters[0], game.m_characters[1], game.m_characters[4] };
    game.m_characters[0] = m_pSecond->m_id;
    game.m_characters[1] = m_pFirst->m_id;
    game.m_characters[4] = m_pSecond->m_id;
    // The host, with Bob controlling the three slots; Bob never answers, so each demand ends when
    // the host removes him after the time-out (the clock moves by the waits' sleeps).
    CSessionNetworkDouble net;
    net.Host(1, "Host");
    net.SetPlayer(1, 2, "Bob");
    net.Install();
    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    const DWORD aControl[3] = { settings.m_pnCharacterControlledByPlayer[0],
        settings.m_pnCharacterControlledByPlayer[1], settings.m_pnCharacterControlledByPlayer[4] };
    for (INT nSlot : { 0, 1, 4 }) {
        settings.m_pnCharacterControlledByPlayer[nSlot] = 2;
    }
    g_pTavrelTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTavrelTessel->cNetwork.m_idPlayer = 1;
    DWORD nClock = 0;
    PlFreezeTickCount(TRUE);
    PlSetTickCountOffset(0);
    PlHookSleep(TRUE, [&](DWORD nMs) {
        nClock += nMs;
        PlSetTickCountOffset(nClock);
    });
    Screen().SelectCharacter(1);
    PlHookSleep(FALSE);
    PlFreezeTickCount(FALSE);
    PlSetTickCountOffset(0);
    g_pTavrelTessel->cNetwork.m_bSessionOpen = FALSE;
    g_pTavrelTessel->cNetwork.m_idPlayer = 0;
    settings.m_pnCharacterControlledByPlayer[0] = aControl[0];
    settings.m_pnCharacterControlledByPlayer[1] = aControl[1];
    settings.m_pnCharacterControlledByPlayer[4] = aControl[2];
    // The slots demanded ('P','U' with the slot), each once however often it was asked again.
    std::vector<INT> aSlots;
    for (const auto& send : net.m_aSends) {
        if (send.message.size() >= 5 && send.message[1] == 'P' && send.message[2] == 'U') {
            const INT nSlot = send.message[3] | (send.message[4] << 8);
            if (aSlots.empty() || aSlots.back() != nSlot) {
                aSlots.push_back(nSlot);
            }
        }
    }
    EXPECT_EQ(aSlots, (std::vector<INT> { 0, 4 }));
    game.m_characters[0] = aKept[0];
    game.m_characters[1] = aKept[1];
    game.m_characters[4] = aKept[2];
}

// Creation mode: activation opens the level-up popup on generation's creature, or with a popup
// already up only refreshes it; the selection stays a party index, so that once the mode ends the
// record shows its member again.
TEST_F(CScreenCharacterObjectTest, CreationModeWorksOnGenerationsCreatureAndKeepsTheSelection)
{
    CGameSprite* pNew = m_fx.MakeCreature(CreBuilder().Identity(2, 1, 1, 2, 0, 1, 17).Bytes());
    ASSERT_NE(pNew, nullptr);
    m_fx.CreateChar().m_nCharacterId = pNew->m_id;
    Screen().m_bCreationMode = TRUE;
    Screen().EngineActivated();
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 3 }));
    EXPECT_EQ(Screen().GetActionCharacterId(), pNew->m_id);
    EXPECT_EQ(Screen().m_nSelectedCharacter, 0);

    Screen().SummonPopup(4, pNew);
    Screen().EngineActivated();
    EXPECT_EQ(m_fx.Stack(), (std::vector<DWORD> { 3, 4 })) << "a popup up: panel 3 only refreshed";
    Screen().DismissPopup(pNew);

    Screen().OnDoneButtonClick();
    EXPECT_FALSE(Screen().m_bCreationMode);
    EXPECT_TRUE(m_fx.Stack().empty());
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, &m_fx.CreateChar()) << "back to generation";
    EXPECT_EQ(Screen().GetActionCharacterId(), m_pFirst->m_id) << "the record shows member 0 again";
}

} // namespace
