// The world screen's debug chords ("Debug Mode" on): the sequence, speed and facing steps on their
// shared counter, the sight step, the surge number behind "WILD SURGE KEYS", the position report,
// the kill and heal effects and the orders they send, the toggles the main thread reads, the
// clock, the flash, the loaded areas and the chords of the key table's lists.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../area/AreaPointerFixture.h"
#include "CAIGroup.h"
#include "CGameEffect.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessageSetDirection.h"
#include "CGamePermission.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CVidMode.h"
#include "win32/Ini.h"
#include "win32/VirtualKeys.h"

namespace {

// One message the chords handed over, as the test reads it.
struct SSent {
    std::string sKind; // "effect", "action", "direction"
    LONG nTarget = -1;
    DWORD nEffectId = 0;
    LONG nParam1 = 0;
    LONG nParam2 = 0;
    DWORD nTiming = 0;
    DWORD nDuration = 0;
    DWORD nFlags = 0;
    SHORT nValue = 0; // action id or direction
};

class CScreenWorldDebugKeysTest : public AreaPointerFixture {
protected:
    void SetUp() override
    {
        AreaPointerFixture::SetUp();
        m_pGame->m_group.RemoveAll();
        m_pGame->m_bGameLoaded = TRUE;
        m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
        m_pArea->m_resRef = CResRef("KEYAREA");
        m_pArea->m_cOmnara.rViewPort = CRect(0, 0, 800, 500);
        m_pArea->m_cOmnara.SetViewPosition(0, 0, FALSE);
        m_pApp->m_pActiveEngine = m_pWorld.get();
        m_pWorld->m_bDebugMode = FALSE;
        m_pGame->m_cOptions.m_bDebugMode = 1;
        m_pWorld->m_nDebugSequence = 0;
        m_pWorld->m_nDebugCounter = 0;
        g_nWildSurgeOverride = 0;
        m_aSent.clear();
        m_pApp->m_cMessageHandler.m_fnAddedForTest = [this](const CMessage& message, BOOL) {
            SSent s;
            s.nTarget = message.m_targetId;
            if (const auto* p = dynamic_cast<const CMessageAddEffect*>(&message)) {
                s.sKind = "effect";
                if (p->m_pEffect != nullptr) {
                    s.nEffectId = p->m_pEffect->m_effectId;
                    s.nParam1 = p->m_pEffect->m_param1;
                    s.nParam2 = p->m_pEffect->m_param2;
                    s.nTiming = p->m_pEffect->m_timing;
                    s.nDuration = p->m_pEffect->m_duration;
                    s.nFlags = p->m_pEffect->m_effectFlags;
                }
            } else if (const auto* pAction = dynamic_cast<const CMessageAddAction*>(&message)) {
                s.sKind = "action";
                s.nValue = pAction->m_action.GetActionID();
            } else if (const auto* pDirection = dynamic_cast<const CMessageSetDirection*>(&message)) {
                s.sKind = "direction";
                s.nValue = pDirection->m_nDirection;
            } else {
                return;
            }
            m_aSent.push_back(s);
        };
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        m_pApp->m_cMessageHandler.m_fnAddedForTest = nullptr;
        WritePrivateProfileString("Game Options", "WILD SURGE KEYS", "0", m_pApp->GetIniFileName());
        g_nWildSurgeOverride = 0;
        CAIGroup::s_pfnTrace = nullptr;
        m_pGame->m_group.RemoveAll();
        m_pGame->m_nCharacters = 0;
        m_pGame->m_bGameLoaded = FALSE;
        m_pGame->m_cOptions.m_bDebugMode = 0;
        m_pWorld->m_bDebugMode = FALSE;
        m_pApp->m_ptPointer = POINT { -1, -1 };
        AreaPointerFixture::TearDown();
    }

    // One chord: the key with Ctrl (and Shift when asked) held, in a frame of its own.
    void Chord(BYTE nKey, BOOL bShift = FALSE)
    {
        m_pWorld->m_pVirtualKeysFlags[0] = nKey;
        m_pWorld->SetCtrlKey(TRUE);
        m_pWorld->SetShiftKey(bShift);
        m_pWorld->OnKeyDown(1);
        m_pWorld->SetCtrlKey(FALSE);
        m_pWorld->SetShiftKey(FALSE);
    }
    void Chords(BYTE nKey, int nTimes)
    {
        for (int n = 0; n < nTimes; n++) {
            Chord(nKey);
        }
    }
    // The message window's texts since the last call.
    static std::vector<std::string> Shown()
    {
        std::vector<std::string> a;
        const std::string sPrefix = "CScreenWorld::DisplayText |";
        for (const std::string& s : CTestCallLog::EntriesStartingWith("CScreenWorld::DisplayText ")) {
            const std::string sRest = s.substr(sPrefix.size());
            a.push_back(sRest.substr(0, sRest.rfind("|-1|0")));
        }
        CTestCallLog::Clear();
        return a;
    }
    std::vector<SSent> TakeSent()
    {
        std::vector<SSent> a;
        a.swap(m_aSent);
        return a;
    }
    CPointerCreature* Leader()
    {
        CPointerCreature* p = AddCreature(CRect(90, 90, 110, 110));
        SetGroup({ p->GetId() });
        return p;
    }

    std::vector<SSent> m_aSent;
};

} // namespace

// The sequence table steps with Ctrl+S and plays on the leader with Ctrl+A, which then takes no
// action step. Speed, facing and the VVC list share one counter: Ctrl+B 23 times runs 1 to 22
// and 0, each press sending the rate's removal and the new rate; Ctrl+B twice more and Ctrl+F face
// the leader 3.
TEST_F(CScreenWorldDebugKeysTest, SequenceSpeedAndFacingSteps)
{
    CPointerCreature* pLeader = Leader();
    Chords('S', 3);
    Chord('A');
    EXPECT_EQ(Shown(), (std::vector<std::string> { "Sequence Ready", "Sequence Attack - Slash",
                           "Sequence Attack - Backslash", "Sequence Attack - Backslash" }));
    // The sequence asked of the animation (which shows what it has of it).
    EXPECT_EQ(pLeader->m_animation.m_nValue, 12);
    EXPECT_EQ(pLeader->m_bSequenceTest, TRUE);
    EXPECT_FALSE(pLeader->RunCurrentAction(FALSE));
    Chords('S', 9);
    EXPECT_EQ(Shown().back(), "Sequence Pause");

    std::vector<std::string> aSpeeds;
    for (int n = 1; n <= 22; n++) {
        aSpeeds.push_back("Speed " + std::to_string(n));
    }
    aSpeeds.push_back("Speed 0");
    Chords('B', 23);
    EXPECT_EQ(Shown(), aSpeeds);
    const std::vector<SSent> sent = TakeSent();
    ASSERT_EQ(sent.size(), 46u);
    EXPECT_EQ(sent[0].nEffectId, 163u);
    EXPECT_EQ(sent[0].nParam2, 1);
    EXPECT_EQ(sent[0].nTiming, 1u);
    EXPECT_EQ(sent[1].nEffectId, 126u);
    EXPECT_EQ(sent[1].nParam1, 1);
    EXPECT_EQ(sent[1].nTiming, 4u);
    EXPECT_EQ(sent[1].nDuration, 1u);
    EXPECT_EQ(sent[45].nParam1, 0);
    EXPECT_EQ(sent[45].nTarget, -1); // nothing under the pointer

    Chords('B', 2);
    TakeSent();
    Chord('F');
    const std::vector<SSent> facing = TakeSent();
    ASSERT_EQ(facing.size(), 1u);
    EXPECT_EQ(facing[0].sKind, "direction");
    EXPECT_EQ(facing[0].nValue, 3);
    EXPECT_EQ(facing[0].nTarget, pLeader->GetId());
    // Facing wraps after 15.
    m_pWorld->m_nDebugCounter = 15;
    Chord('F');
    EXPECT_EQ(TakeSent().at(0).nValue, 0);
}

// Ctrl+E lowers the leader's sight by one, from 1 to 24; Ctrl+H only with "WILD SURGE KEYS",
// showing 1 first and 0 at the 101st press, which clears the override.
TEST_F(CScreenWorldDebugKeysTest, SightAndSurgeNumber)
{
    CPointerCreature* pLeader = Leader();
    for (const auto& c : { std::pair<BYTE, BYTE> { 15, 14 }, std::pair<BYTE, BYTE> { 1, 24 } }) {
        pLeader->SetVisualRange(c.first);
        Chord('E');
        EXPECT_EQ(pLeader->GetVisualRange(), c.second * 32) << static_cast<int>(c.first);
    }

    Chord('H');
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(g_nWildSurgeOverride, 0);
    WritePrivateProfileString("Game Options", "WILD SURGE KEYS", "1", m_pApp->GetIniFileName());
    Chord('H');
    EXPECT_EQ(Shown(), std::vector<std::string> { "Surge Number 1" });
    EXPECT_EQ(g_nWildSurgeOverride, 2);
    Chords('H', 99);
    EXPECT_EQ(Shown().back(), "Surge Number 100");
    Chord('H');
    EXPECT_EQ(Shown(), std::vector<std::string> { "Surge Number 0" });
    EXPECT_EQ(g_nWildSurgeOverride, 0);
}

// The reports: the position under the pointer with its tile and search square, the loaded areas.
TEST_F(CScreenWorldDebugKeysTest, PositionAndAreaReports)
{
    m_pApp->m_ptPointer = POINT { 130, 100 };
    Chord('X');
    EXPECT_EQ(Shown(), std::vector<std::string> {
                           "Mouse Position:130,100  Tile Position:2,1  Search Square:8,8 Area: KEYAREA" });
    m_pApp->m_ptPointer = POINT { -1, -1 };
    Chord('X');
    EXPECT_EQ(Shown(), std::vector<std::string> {
                           "Mouse Position:-1,-1  Tile Position:0,0  Search Square:0,0 Area: KEYAREA" });

    CGameArea* pSaved = m_pGame->m_gameAreas[3];
    m_pGame->m_gameAreas[3] = m_pArea.get();
    Chord('G');
    m_pGame->m_gameAreas[3] = pSaved;
    std::vector<std::string> aWant { "The Following Areas are Loaded" };
    for (INT n = 0; n < COMNGAME_MAX_AREAS; n++) {
        CGameArea* pArea = n == 3 ? m_pArea.get() : m_pGame->m_gameAreas[n];
        if (pArea != nullptr) {
            aWant.push_back(pArea->m_resRef.GetTerminated().c_str());
        }
    }
    EXPECT_EQ(Shown(), aWant);
}

// The effects and orders for the object under the pointer: the kill's three damage effects (kind
// 8 each with Shift) and the death, each with flag bit 2; the heal; the dialog and leave-party
// orders; the follow.
TEST_F(CScreenWorldDebugKeysTest, EffectsAndOrdersForThePickedObject)
{
    CPointerCreature* pPicked = AddCreature(CRect(300, 300, 320, 320));
    m_pArea->m_iPicked = pPicked->GetId();
    const LONG id = pPicked->GetId();
    struct SCase {
        const char* szWhat;
        BYTE nKey;
        BOOL bShift;
        std::vector<std::vector<LONG>> aEffects; // id, param1, param2
        std::vector<SHORT> aActions;
    };
    const SCase aCases[] = {
        { "kill", 'Y', FALSE, { { 12, 1149, 0x400000 }, { 12, 1149, 0x80000 }, { 12, 1149, 0x20000 }, { 13, 49, 8 } },
            {} },
        { "kill with Shift", 'Y', TRUE, { { 12, 1149, 8 }, { 12, 1149, 8 }, { 12, 1149, 8 }, { 13, 49, 8 } }, {} },
        { "heal", 'R', FALSE, { { 17, 200, 0x30000 } }, {} },
        { "dialog", 'Q', FALSE, {}, { 19 } },
        { "leave the party", 'K', FALSE, {}, { 21 } },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Chord(c.nKey, c.bShift);
        std::vector<std::vector<LONG>> aEffects;
        std::vector<SHORT> aActions;
        for (const SSent& s : TakeSent()) {
            EXPECT_EQ(s.nTarget, id);
            if (s.sKind == "effect") {
                aEffects.push_back({ static_cast<LONG>(s.nEffectId), s.nParam1, s.nParam2 });
                if (c.nKey == 'Y') {
                    EXPECT_NE(s.nFlags & 0x2, 0u);
                }
            } else if (s.sKind == "action") {
                aActions.push_back(s.nValue);
            }
        }
        EXPECT_EQ(aEffects, c.aEffects);
        EXPECT_EQ(aActions, c.aActions);
    }
    // In a session a creature another player controls needs the leader permission.
    m_pApp->cNetwork.m_bSessionOpen = TRUE;
    pPicked->m_remotePlayerId = static_cast<LONG>(m_pApp->cNetwork.GetLocalPlayerID()) + 1;
    const auto leader = [this](BYTE bValue) {
        m_pGame->m_singlePlayerPermissions.SetPermission(CGamePermission::LEADER, bValue);
    };
    leader(0);
    Chord('K');
    EXPECT_TRUE(TakeSent().empty());
    leader(1);
    Chord('K');
    EXPECT_EQ(TakeSent().size(), 1u);
    m_pApp->cNetwork.m_bSessionOpen = FALSE;

    Chord('P');
    EXPECT_EQ(m_pWorld->m_nScrollFollowId, id);
    m_pArea->m_iPicked = CGameObjectArray::INVALID_INDEX;
    Chord('P');
    EXPECT_EQ(m_pWorld->m_nScrollFollowId, -1);
}

// The group chords: the fade goes to the leader in place of the group's stop; the jump pulses the
// selection, moves it to the pointer at once and appends a wait of 30.
TEST_F(CScreenWorldDebugKeysTest, GroupChords)
{
    Leader();
    CAIGroup::s_pfnTrace = [](const char*) {};
    CAIGroup::ClearRecordedOrders();
    Chord('2');
    Chord('3');
    m_pApp->m_ptPointer = POINT { 200, 150 };
    Chord('J');
    const std::vector<CAIGroup::RecordedOrder> orders = CAIGroup::GetRecordedOrders();
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(orders[0].action.GetActionID(), 0);
    EXPECT_TRUE(orders[0].bClearActions);
    EXPECT_TRUE(orders[0].bFirstMemberAction);
    EXPECT_EQ(orders[0].firstMemberAction.GetActionID(), 202);
    EXPECT_EQ(orders[1].firstMemberAction.GetActionID(), 203);
    EXPECT_EQ(orders[2].action.GetActionID(), 48);
    EXPECT_EQ(orders[2].action.GetDest(), CPoint(200, 150));
    EXPECT_TRUE(orders[2].bClearActions);
    EXPECT_EQ(orders[3].action.GetActionID(), 83);
    EXPECT_EQ(orders[3].action.GetSpecificID(), 30);
    EXPECT_FALSE(orders[3].bClearActions);
    CAIGroup::ClearRecordedOrders();
}

// Toggles, clock, flash and the key table's lists; any other key does nothing but end the frame.
TEST_F(CScreenWorldDebugKeysTest, TogglesClockFlashAndLists)
{
    CVidMode* pMode = m_pApp->GetCurrentVideoMode();
    ASSERT_NE(pMode, nullptr);
    const BYTE bTriggers = m_pGame->m_bShowTriggerRegions.load();
    const BOOL bRates = pMode->m_bShowFrameRates;
    const BOOL bOutline = pMode->m_bDrawFXBounds;
    const LONG nFont = m_pApp->GetTextToggle();
    Chord('4');
    Chord('D');
    Chord('9');
    Chord('8');
    EXPECT_EQ(m_pGame->m_bShowTriggerRegions.load() != 0, bTriggers == 0);
    EXPECT_EQ(pMode->m_bShowFrameRates != 0, bRates == 0);
    EXPECT_EQ(pMode->m_bDrawFXBounds, static_cast<BOOL>(~bOutline));
    EXPECT_EQ(m_pApp->GetTextToggle(), ~nFont);
    for (BYTE nKey : { '4', 'D', '9', '8' }) {
        Chord(nKey);
    }
    EXPECT_EQ(m_pGame->m_bShowTriggerRegions.load(), bTriggers);
    EXPECT_EQ(pMode->m_bShowFrameRates, bRates);
    EXPECT_EQ(pMode->m_bDrawFXBounds, bOutline);
    EXPECT_EQ(m_pApp->GetTextToggle(), nFont);

    const DWORD nTime = m_pGame->m_worldTime.m_gameTime.load();
    Chord('T');
    EXPECT_EQ(m_pGame->m_worldTime.m_gameTime.load(), nTime + 4500);

    Chord('N');
    EXPECT_EQ(m_pArea->m_nViewportFlashCounter, 90);
    EXPECT_EQ(m_pArea->m_nViewportFlashThreshold, 30);
    EXPECT_EQ(m_pArea->m_rgbViewportFlash, 0x80u);

    Chord('U');
    EXPECT_EQ(m_pWorld->m_nContainerHighlightDelay.load(),
        m_pWorld->m_pVirtualKeys[CScreenWorld::KEY_QUOTE_ENTRY].m_nRepeatDelay + 1);
    m_pWorld->m_nContainerHighlightDelay = 0;

    // No VVC in the key table: the banter is forced, the counter becomes 0, nothing is shown or
    // made.
    m_pWorld->m_nDebugCounter = 5;
    m_pWorld->m_bBanterForced = FALSE;
    Chord('I');
    EXPECT_TRUE(m_pWorld->m_bBanterForced);
    EXPECT_EQ(m_pWorld->m_nDebugCounter, 0);
    m_pWorld->m_nDebugCounter = 5;
    Chord('L');
    EXPECT_EQ(m_pWorld->m_nDebugCounter, 0);
    EXPECT_TRUE(Shown().empty());
    m_pWorld->m_bBanterForced = FALSE;

    // A key without a chord, and the key after it in the same frame, do nothing.
    CPointerCreature* pLeader = Leader();
    m_pWorld->m_pVirtualKeysFlags[0] = 'Z';
    m_pWorld->m_pVirtualKeysFlags[1] = 'S';
    m_pWorld->SetCtrlKey(TRUE);
    m_pWorld->OnKeyDown(2);
    m_pWorld->SetCtrlKey(FALSE);
    EXPECT_EQ(m_pWorld->m_nDebugSequence, 0);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(TakeSent().empty());
    EXPECT_FALSE(pLeader->m_bSequenceTest);
}
