// Accept on the character generation screen: the last rule pass, the party slot, the gold, the
// way out; the debugging party of premade creatures; the party gold message where it runs.
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessagePartyGold.h"
#include "COmnGame.h"
#include "CMultiplayerSettings.h"
#include "CScreenCreateChar.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CUIPanel.h"
#include "CreBuilder.h"
#include "PartyFixture.h"
#include "RecordSetBuilder.h"
#include "ItemPresets.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CScreenCreateCharAcceptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Set().Table("StrtGold", "0", { "SIDES", "ROLLS", "MODIFIER", "MULTIPLIER" },
            { { "FIGHTER", "1", "5", "0", "10" } });
        // The bags an imported leader is given, in the set's override folder.
        for (const char* szItem : { "BAG19", "BAG19A" }) {
            ASSERT_TRUE(ItemPresets::WriteFile(m_fx.Set().Folder() + "/hd0/override", szItem, ItemPresets::Item(szItem)));
        }
        m_fx.Build();
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        CTestCallLog::Clear();
    }

    // A creature under construction for the slot, generation started for a new game.
    CGameSprite* Begin(INT nSlot, BYTE nClass, DWORD nGold)
    {
        PartyFixture::SCreature c;
        c.nClass = nClass;
        CGameSprite* pSprite = m_fx.Creature(c);
        pSprite->m_baseStats.m_gold = nGold;
        m_pScreen->m_nCharacterId = pSprite->m_id;
        m_pScreen->m_nCharacterSlot = nSlot;
        m_pScreen->m_nEngineState = CScreenCreateChar::STATE_NEW_GAME;
        return pSprite;
    }

    // The party gold message handed over since the last call (NULL when none).
    CMessagePartyGold* GoldMessage()
    {
        for (CMessage* pMessage : m_fx.Messages()) {
            if (auto* pGold = dynamic_cast<CMessagePartyGold*>(pMessage)) {
                return pGold;
            }
        }
        return nullptr;
    }

    static void AddMageSpell(CGameSprite* pSprite)
    {
        auto* pKnown = new CCreatureFileKnownSpell();
        pKnown->m_knownSpellId = CResRef("SPWI101");
        pSprite->m_knownSpellsMage[0].AddTail(pKnown);
        auto* pMemorized = new CCreatureFileMemorizedSpell();
        pMemorized->m_spellId = CResRef("SPWI101");
        pSprite->m_memorizedSpellsMage[0].AddTail(pMemorized);
        // The level's record counts the copy, as memorising does.
        if (pSprite->m_memorizedSpellsLevelMage[0] == nullptr) {
            pSprite->SetMemorizationMage(0, 1);
        }
        pSprite->m_memorizedSpellsLevelMage[0]->m_nSpellCount++;
    }

    static void AddPriestSpell(CGameSprite* pSprite)
    {
        auto* pKnown = new CCreatureFileKnownSpell();
        pKnown->m_knownSpellId = CResRef("SPPR101");
        pSprite->m_knownSpellsPriest[0].AddTail(pKnown);
        auto* pMemorized = new CCreatureFileMemorizedSpell();
        pMemorized->m_spellId = CResRef("SPPR101");
        pSprite->m_memorizedSpellsPriest[0].AddTail(pMemorized);
        if (pSprite->m_memorizedSpellsLevelPriest[0] == nullptr) {
            pSprite->SetMemorizationPriest(0, 1);
        }
        pSprite->m_memorizedSpellsLevelPriest[0]->m_nSpellCount++;
    }

    static BOOL AllReady(CPtrList* pLists, INT nLevels)
    {
        for (INT n = 0; n < nLevels; n++) {
            POSITION pos = pLists[n].GetHeadPosition();
            while (pos != nullptr) {
                auto* pSpell = static_cast<CCreatureFileMemorizedSpell*>(pLists[n].GetNext(pos));
                if ((pSpell->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) == 0) {
                    return FALSE;
                }
            }
        }
        return TRUE;
    }

    PartyFixture m_fx;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
};

TEST_F(CScreenCreateCharAcceptTest, AcceptPlacesTheCharacterAndAddsItsGoldToTheParty)
{
    struct Case {
        INT nSlot;
        DWORD nGold;
        DWORD nExpectedGold;
        BOOL bFirstTokens;
    };
    // Gold 0 becomes the fighter's starting gold (1 x 5 x 10); gold already set is kept. Either
    // way the amount goes to the party gold through the message.
    const Case aCases[] = { { 0, 0, 50, TRUE }, { 3, 120, 120, FALSE } };
    COmnGame& game = m_fx.Game();
    for (const Case& c : aCases) {
        SCOPED_TRACE("slot " + std::to_string(c.nSlot));
        CTestCallLog::Clear();
        m_fx.ClearMessages();
        CGameSprite* pSprite = Begin(c.nSlot, 2, c.nGold);
        const LONG id = pSprite->m_id;
        const DWORD nPartyGold = game.m_gameSave.m_nPartyGold;

        m_pScreen->OnAcceptButtonClick();

        // In the party (which the new game packs from slot 0 on); its gold went to the party.
        BOOL bInParty = FALSE;
        for (INT n = 0; n < 6; n++) {
            bInParty = bInParty || game.GetCharacterSlot(n) == id;
        }
        EXPECT_TRUE(bInParty);
        EXPECT_EQ(pSprite->m_bGlobal, TRUE);
        // The first character is the protagonist: the talk table's protagonist tokens name it.
        CString sCharName;
        const BOOL bToken = g_pTavrelTessel->m_cTlkTable.LookupToken("CHARNAME", sCharName);
        if (c.bFirstTokens) {
            EXPECT_EQ(game.m_iProtagonist, id);
            EXPECT_TRUE(bToken);
            EXPECT_EQ(std::string(static_cast<const char*>(sCharName)),
                std::string(static_cast<const char*>(pSprite->GetName())));
        } else {
            EXPECT_NE(game.m_iProtagonist, id);
        }
        // The generation is over.
        EXPECT_EQ(m_pScreen->m_nEngineState, CScreenCreateChar::STATE_IDLE);
        EXPECT_EQ(m_pScreen->m_nCharacterSlot, -1);

        CMessagePartyGold* pGold = GoldMessage();
        ASSERT_NE(pGold, nullptr);
        EXPECT_EQ(pGold->m_nAmount, static_cast<LONG>(c.nExpectedGold));
        EXPECT_EQ(pGold->m_nMode, 1);
        EXPECT_EQ(pGold->m_bFeedback, 1);
        EXPECT_EQ(pGold->m_targetId, id);
        // Outside a session the message adds the amount where it runs.
        pGold->Run();
        EXPECT_EQ(game.m_gameSave.m_nPartyGold, nPartyGold + c.nExpectedGold);
    }
}

TEST_F(CScreenCreateCharAcceptTest, PartyGoldMessageSetsOrAddsOutsideASession)
{
    COmnGame& game = m_fx.Game();
    struct Case {
        DWORD nBefore;
        BYTE nMode;
        LONG nAmount;
        DWORD nAfter;
    };
    const Case aCases[] = {
        { 100, 1, 25, 125 },
        { 100, 1, -300, 0 },
        { 100, 0, 40, 40 },
        { 0xFFFFFF00u, 2, 0x7FFFFFFF, 0x7FFFFFFF },
        { 0xFFFFFF00u, 0, 7, 7 },
        { 10, 0, -5, 0 },
    };
    for (const Case& c : aCases) {
        game.m_gameSave.m_nPartyGold = c.nBefore;
        CMessagePartyGold message(0, c.nMode, c.nAmount, -1, -1);
        message.Run();
        EXPECT_EQ(game.m_gameSave.m_nPartyGold, c.nAfter)
            << "mode " << int(c.nMode) << " amount " << c.nAmount;
    }
}

TEST_F(CScreenCreateCharAcceptTest, FinalizeKeepsOnlyTheClassesSpellsAndReadiesThem)
{
    // A fighter ends without mage and priest spells.
    CGameSprite* pFighter = Begin(1, 2, 10);
    AddMageSpell(pFighter);
    AddPriestSpell(pFighter);
    m_pScreen->FinalizeCharacter(pFighter);
    EXPECT_TRUE(pFighter->m_knownSpellsMage[0].IsEmpty());
    EXPECT_TRUE(pFighter->m_memorizedSpellsMage[0].IsEmpty());
    EXPECT_TRUE(pFighter->m_knownSpellsPriest[0].IsEmpty());
    EXPECT_TRUE(pFighter->m_memorizedSpellsPriest[0].IsEmpty());
    EXPECT_EQ(m_pScreen->m_nDualClassKit, CScreenCreateChar::NO_KIT);

    // A cleric/mage keeps both kinds, every memorised spell ready.
    CGameSprite* pClericMage = Begin(2, 14, 10);
    AddMageSpell(pClericMage);
    AddPriestSpell(pClericMage);
    m_pScreen->m_nImportedMaxHP = 12;
    m_pScreen->m_nDualClass = 3;
    m_pScreen->FinalizeCharacter(pClericMage);
    EXPECT_EQ(pClericMage->m_knownSpellsMage[0].GetCount(), 1);
    EXPECT_EQ(pClericMage->m_knownSpellsPriest[0].GetCount(), 1);
    EXPECT_EQ(pClericMage->m_memorizedSpellsMage[0].GetCount(), 1);
    EXPECT_TRUE(AllReady(pClericMage->m_memorizedSpellsMage, CGameSprite::MAGE_LEVELS));
    EXPECT_TRUE(AllReady(pClericMage->m_memorizedSpellsPriest, CGameSprite::PRIEST_LEVELS));
    // The class-change members are cleared.
    EXPECT_EQ(m_pScreen->m_nImportedMaxHP, 0);
    EXPECT_EQ(m_pScreen->m_nDualClass, 0);
}

// The expansion starts with the created flag 1 for a character made here and 0 for an imported
// one: with the experience bonus asked for, a created leader gets its class's start gear (none in
// this set) and no bag, an imported one the bag instead.
TEST_F(CScreenCreateCharAcceptTest, ExpansionStartsWithTheCreatedFlag)
{
    COmnGame& game = m_fx.Game();
    game.m_bExpansion = 1;
    const struct {
        const char* szCase;
        INT nImportKind;
        BOOL bBag;
    } aCases[] = { { "created", 0, FALSE }, { "imported", 40, TRUE } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        game.m_bExpansionCampaign = 0;
        // Each case with a party of its own: the bag goes to the party's first member.
        for (LONG& id : game.m_characters) {
            id = -1;
        }
        for (LONG& id : game.m_characterPortraits) {
            id = -1;
        }
        game.m_nCharacters = 0;
        CGameSprite* pSprite = Begin(0, 2, 5);
        m_pScreen->m_nImportKind = c.nImportKind;
        m_pScreen->m_bExperienceBonus = TRUE;
        m_pScreen->m_nExperienceBonus = -1;
        m_pScreen->OnAcceptButtonClick();
        // The expansion started: the party is on its way to the expansion's world.
        EXPECT_EQ(game.m_bExpansionCampaign, 1u);
        EXPECT_EQ(game.GetGlobalValue("INACW"), 1);
        EXPECT_EQ(m_pScreen->m_nImportKind, 0);
        ASSERT_EQ(game.m_characters[0], pSprite->m_id);
        const BOOL bBag = pSprite->FindItem(CResRef("BAG19"), 0, FALSE, FALSE) != -1
            || pSprite->FindItem(CResRef("BAG19A"), 0, FALSE, FALSE) != -1;
        EXPECT_EQ(bBag, c.bBag);
    }
    g_nLoadScreenCount = 6;
}

// The premade party: creature resources "merlin", "e32" ... one per party slot.
class CScreenCreateCharPremadeTest : public ::testing::Test {
protected:
    COmnGame& Build(INT nResources)
    {
        static const char* const NAMES[] = { "MERLIN", "E32", "E33", "E34", "E35", "E36" };
        for (INT n = 0; n < nResources; n++) {
            m_set.Record(NAMES[n], "CRE", CreBuilder().Bytes());
        }
        COmnGame& game = m_set.Build();
        m_pScreen = new CScreenCreateChar();
        g_pTavrelTessel->m_pEngineCreateChar = m_pScreen;
        m_pScreen->m_nCharacterSlot = 0;
        m_pScreen->m_nEngineState = CScreenCreateChar::STATE_NEW_GAME;
        return game;
    }

    RecordSetBuilder m_set;
    CScreenCreateChar* m_pScreen = nullptr; // the application's
};

// Ctrl+E fills the party only with the game's debug mode, Ctrl held and no popup shown.
TEST_F(CScreenCreateCharPremadeTest, FourResourcesFillFourSlotsAndLeave)
{
    COmnGame& game = Build(4);
    CHU_PANEL record;
    record.nId = CScreenCreateChar::PANEL_GENDER;
    record.nWidth = 200;
    record.nHeight = 100;
    CUIPanel popup(&m_pScreen->m_cUIManager, &record);
    struct {
        DWORD nDebug;
        BOOL bCtrl;
        BOOL bPopup;
        BOOL bFilled;
    } const aCases[] = {
        { 0, TRUE, FALSE, FALSE }, { 1, FALSE, FALSE, FALSE }, { 1, TRUE, TRUE, FALSE },
        { 1, TRUE, FALSE, TRUE }, // last: it fills the party
    };
    for (const auto& c : aCases) {
        game.GetOptions().m_bDebugMode = c.nDebug;
        m_pScreen->SetCtrlKey(c.bCtrl);
        if (c.bPopup) {
            m_pScreen->m_lPopupStack.AddTail(&popup);
        }
        m_pScreen->m_pVirtualKeysFlags[0] = 'E';
        m_pScreen->OnKeyDown(1);
        m_pScreen->m_lPopupStack.RemoveAll();
        EXPECT_EQ(game.GetCharacterSlot(0) != -1, static_cast<bool>(c.bFilled))
            << c.nDebug << " " << c.bCtrl << " " << c.bPopup;
    }
    game.GetOptions().m_bDebugMode = 0;
    for (INT n = 0; n < 4; n++) {
        EXPECT_NE(game.GetCharacterSlot(n), -1) << "slot " << n;
    }
    EXPECT_EQ(game.GetCharacterSlot(4), -1);
    EXPECT_EQ(game.GetCharacterSlot(5), -1);
    // The first missing creature ended the filling; the screen is left as Accept leaves it.
    EXPECT_EQ(m_pScreen->m_nEngineState, CScreenCreateChar::STATE_IDLE);
}

TEST_F(CScreenCreateCharPremadeTest, NoResourceLeavesTheScreenAsItWas)
{
    COmnGame& game = Build(0);
    m_pScreen->CreatePremadeParty();
    EXPECT_EQ(game.GetCharacterSlot(0), -1);
    EXPECT_EQ(m_pScreen->m_nEngineState, CScreenCreateChar::STATE_NEW_GAME);
    EXPECT_EQ(m_pScreen->m_nCharacterSlot, 0);
}

// On a host, the slot opened for the first creature that cannot be read is closed again: a slot
// left in creation would keep the lobby from ever starting the game.
TEST_F(CScreenCreateCharPremadeTest, TheSlotPastTheLastCreatureIsNotLeftInCreation)
{
    COmnGame& game = Build(4);
    CSessionNetworkDouble net;
    net.Install();
    net.Host(101, "Ann");
    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    for (const INT nState : { CScreenCreateChar::STATE_NEW_GAME, CScreenCreateChar::STATE_MULTIPLAYER_LOBBY }) {
        SCOPED_TRACE(nState);
        for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
            game.m_characters[n] = CGameObjectArray::INVALID_INDEX;
            settings.m_pnCharacterStatus[n] = 0;
            settings.m_pnCharacterControlledByPlayer[n] = 101;
        }
        m_pScreen->m_nCharacterSlot = 0;
        m_pScreen->m_nEngineState = nState;
        m_pScreen->CreatePremadeParty();
        for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
            EXPECT_EQ(settings.GetCharacterStatus(n), n < 4 ? 1 : 0) << "slot " << n;
        }
    }
}

// While a client waits for the host's settings it keeps its screen drawn: each pass asks the
// main thread for a frame before it sleeps.
TEST_F(CScreenCreateCharPremadeTest, TheWaitForTheHostKeepsTheScreenDrawn)
{
    Build(0);
    CSessionNetworkDouble net;
    net.Install();
    net.Client(1, 102, "Bob", 0, 101, "Ann");
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->m_bFrameRequested = FALSE;
    std::vector<BOOL> aRequestedAtSleep;
    PlClearHookedSleeps();
    PlHookSleep(TRUE, [&aRequestedAtSleep](DWORD) {
        aRequestedAtSleep.push_back(g_pTessel->m_bFrameRequested.load());
        g_pTessel->m_bFrameRequested = FALSE;
    });
    m_pScreen->WaitForHostSettings();
    m_pScreen->WaitForHostSettings();
    EXPECT_EQ(PlGetHookedSleeps(), (std::vector<DWORD> { 60, 60 }));
    EXPECT_EQ(aRequestedAtSleep, (std::vector<BOOL> { TRUE, TRUE }));
    PlHookSleep(FALSE);
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
}

} // namespace
