// The expansion start: the area table merged into the world map (with its refused rows), the move
// of the party onto the expansion's world, the experience floor, the companions, the bags and the
// innate abilities.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AreaRecordBuilder.h"
#include "CCreatureFileKnownSpell.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessage.h"
#include "CMessageAddEffect.h"
#include "CMessageAppendAction.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessageSetVariable.h"
#include "COmnGame.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

using W = CWorldMapWriter;

W::SArea MapArea(const std::string& sName, LONG nX, LONG nY)
{
    W::SArea area;
    area.sArea = sName;
    area.nFlags = W::VISIBLE | W::REACHABLE;
    area.nX = nX;
    area.nY = nY;
    return area;
}

// A fighter of the game's object table (which owns it), alive, of level 1.
CGameSprite* NewMember(COmnGame& game)
{
    CGameSprite* pSprite = new CGameSprite();
    game.m_cObjectArray.Add(&pSprite->m_id, pSprite, -1);
    pSprite->GetActiveStats()->m_nMaxHitPoints = 10;
    pSprite->m_baseStats.m_hitPoints = 10;
    CAIObjectType& type = pSprite->GetAIType();
    type.m_class = 2;
    return pSprite;
}

// A known innate ability, added as a record (a creature may know one twice).
void KnowInnate(CGameSprite& sprite, const char* szName)
{
    CCreatureFileKnownSpell* pSpell = new CCreatureFileKnownSpell();
    pSpell->m_knownSpellId = CResRef(szName);
    pSpell->m_spellType = 2;
    sprite.m_knownSpellsInnate[0].AddTail(pSpell);
}

// An innate ability of level 1.
std::vector<BYTE> InnateSpellBytes()
{
    SSplFile spell;
    spell.nSpellType = 4;
    spell.nLevel = 1;
    spell.aAbilities.push_back(SSplAbility());
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

class COmnGameExpansionTest : public ::testing::Test {
protected:
    // Stand-ins of the party fixture's names.
    struct SFixture {
        RecordSetBuilder set;
        COmnGame* pGame = nullptr;
        RecordSetBuilder& Set() { return set; }
        COmnGame& Build() { return *(pGame = &set.Build()); }
        CGameSprite* Creature() { return NewMember(*pGame); }
        std::vector<CMessage*> Messages()
        {
            std::vector<CMessage*> a;
            for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
                a.push_back(p.get());
            }
            return a;
        }
        void ClearMessages()
        {
            if (g_pTavrelTessel != nullptr) {
                g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
            }
        }
    };

    void SetUp() override
    {
        for (const char* szItem :
            { "BAG19", "BAG19A", "AMUL27", "FAMCAT", "FAMDUST", "FAMCAT25", "FAMDUS25" }) {
            m_fx.Set().Record(szItem, "ITM", ItemPresets::Bytes(szItem));
        }
        // Two familiars' creatures, told apart by their experience.
        m_fx.Set().Record("FAMCAT25", "CRE", AreaRecordBuilder::CreatureData(7));
        m_fx.Set().Record("FAMDUS25", "CRE", AreaRecordBuilder::CreatureData(9));
        // The innate abilities the start replaces and gives.
        for (const char* szSpell : { "SPIN101", "SPIN102", "SPIN103", "SPIN104", "SPIN105", "SPIN106", "SPIN200",
                 "SPIN201", "SPIN202", "SPIN203", "SPIN822" }) {
            m_fx.Set().Record(szSpell, "SPL", InnateSpellBytes());
        }
        // Area table: columns 0-13 by index (see the game object's merge).
        const std::string sHeader = "2DA V1.0\n*\nNAME TEXT FLAGS ICON X Y CAPTION EXTRA LINKS N E S W IN\n";
        m_fx.Set().Table("ZZAREAS",
            sHeader
                + "R1 ZZNEW1 New_one 5 2 300 300 100 101 ZZLNK1 1 0 0 0 1\n"
                  "R2 ZZNEW2 New_two 5 3 400 400 102 103 ZZLNK2 0 1 0 0 0\n"
                  "R3 ZZBAD1 Missing 5 0 500 500 0 0 ZZNOLNK 1 0 0 0 0\n"
                  "R4 ZZBAD2 Rows 5 0 600 600 0 0 ZZLNK4 1 0 0 0 0\n"
                  "R5 ZZBAD3 Nowhere 5 0 700 700 0 0 ZZLNK5 1 0 0 0 0\n"
                  "R6 ZZSAME Same 5 0 100 100 0 0 ZZLNK6 0 0 0 0 0\n");
        m_fx.Set().Table("ZZSAMEPL", sHeader + "R6 ZZSAME Same 5 0 100 100 0 0 ZZLNK6 0 0 0 0 0\n");
        const std::string sLinks = "2DA V1.0\n*\nAREA FLAGS ENTRY DIST CHANCE E1 E2 E3 E4 X E5\n";
        // ZZNEW1: one own link north to ZZOLD, and one link from ZZOLD into it (group east).
        m_fx.Set().Table(
            "ZZLNK1", sLinks + "L0 ZZOLD 1 Gate 4 10 ZZENC * * * x *\nL1 ZZOLD 2 * 6 0 * * * * x 1\n");
        // ZZNEW2: one own link east to ZZNEW1, which the first row added.
        m_fx.Set().Table("ZZLNK2", sLinks + "L0 ZZNEW1 0 * 2 0 * * * * x *\n");
        m_fx.Set().Table("ZZLNK4", sLinks + "L0 ZZOLD 0 * 2 0 * * * * x *\nL1 ZZOLD 0 * 2 0 * * * * x *\n");
        m_fx.Set().Table("ZZLNK5", sLinks + "L0 ZZNOWHER 0 * 2 0 * * * * x *\n");
        m_pGame = &m_fx.Build();
        W::SWorldMap wmap;
        wmap.aMaps.resize(1);
        wmap.aMaps[0].aAreas = { MapArea("ZZOLD", 100, 100) };
        std::vector<BYTE> aBytes;
        std::string sError;
        ASSERT_TRUE(W::Build(wmap, aBytes, sError)) << sError;
        ASSERT_TRUE(m_pGame->m_cWorldMap.UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size())));
    }
    void TearDown() override
    {
        m_fx.ClearMessages();
        g_nLoadScreenCount = 6;
    }

    SFixture m_fx;
    COmnGame* m_pGame = nullptr;
};

} // namespace

TEST_F(COmnGameExpansionTest, TheAreaTableJoinsTheMapAndBrokenRowsAreSkippedWhole)
{
    CWorldMap& map = m_pGame->m_cWorldMap;
    ErrLogCapture log;
    m_pGame->AddWorldMapAreas(0, "ZZAREAS");
    // The missing link table, the table of the wrong height and the unknown area: one line each.
    EXPECT_EQ(log.NewLines(), 3) << log.NewText();
    for (const char* szName : { "ZZBAD1", "ZZBAD2", "ZZBAD3" }) {
        EXPECT_NE(log.NewText().find(szName), std::string::npos) << szName;
        EXPECT_EQ(map.FindAreaByName(0, szName), -1) << szName;
    }
    ASSERT_EQ(map.GetNumAreas(0), 3u) << "ZZOLD, ZZNEW1, ZZNEW2; the row at ZZOLD's place adds nothing";
    const LONG nNew1 = map.FindAreaByName(0, "ZZNEW1");
    const LONG nNew2 = map.FindAreaByName(0, "ZZNEW2");
    ASSERT_GE(nNew1, 0);
    ASSERT_GE(nNew2, 0);
    const CWorldMapArea* pNew1 = map.GetArea(0, static_cast<DWORD>(nNew1));
    EXPECT_EQ(std::string(pNew1->m_szName), "New_one");
    EXPECT_EQ(pNew1->m_dwFlags, 5u);
    EXPECT_EQ(pNew1->m_nIconSequence, 2u);
    EXPECT_EQ(pNew1->m_nX, 300);
    EXPECT_EQ(pNew1->m_strrefCaption, 100u);
    EXPECT_EQ(pNew1->m_strrefExtra, 101u);
    ASSERT_EQ(pNew1->m_nLinkCountNorth, 1u);
    const CWorldMapLinks* pOwn = map.GetLinkNorth(0, static_cast<DWORD>(nNew1), 0);
    EXPECT_EQ(pOwn->m_nArea, 0u);
    EXPECT_EQ(std::string(pOwn->m_szEntryPoint), "Gate");
    EXPECT_EQ(pOwn->m_nDistance, 4u);
    EXPECT_EQ(pOwn->m_nEncounterChance, 10u);
    EXPECT_EQ(CResRef(pOwn->m_resEncounter[0]), CResRef("ZZENC"));
    EXPECT_EQ(pOwn->m_resEncounter[1][0], 0) << "a * is no encounter";
    // ZZOLD's link into ZZNEW1 sits in its east group; ZZNEW2's link leads to ZZNEW1.
    const CWorldMapArea* pOld = map.GetArea(0, 0);
    ASSERT_EQ(pOld->m_nLinkCountEast, 1u);
    EXPECT_EQ(map.GetLinkEast(0, 0, 0)->m_nArea, static_cast<DWORD>(nNew1));
    EXPECT_EQ(map.GetLinkEast(0, static_cast<DWORD>(nNew2), 0)->m_nArea, static_cast<DWORD>(nNew1));
    EXPECT_EQ(m_pGame->m_bExpansionMapMerged, 1u);

    // The merged map is written and read back unchanged.
    std::vector<BYTE> aData;
    ASSERT_TRUE(map.MarshalData(aData));
    CWorldMap again;
    ASSERT_TRUE(again.UnmarshalData(aData.data(), static_cast<DWORD>(aData.size())));
    std::vector<BYTE> aAgain;
    ASSERT_TRUE(again.MarshalData(aAgain));
    EXPECT_EQ(aData, aAgain);
}

TEST_F(COmnGameExpansionTest, ARowAtAnExistingPlaceAddsNothingButSetsTheFlag)
{
    m_pGame->AddWorldMapAreas(0, "ZZNOTABLE");
    EXPECT_EQ(m_pGame->m_bExpansionMapMerged, 0u) << "no table, no row";
    m_pGame->AddWorldMapAreas(0, "ZZSAMEPL");
    EXPECT_EQ(m_pGame->m_bExpansionMapMerged, 1u);
    EXPECT_EQ(m_pGame->m_cWorldMap.GetNumAreas(0), 1u);
}

TEST_F(COmnGameExpansionTest, TheStartMovesTheParty_RaisesExperienceOnceAndReplacesAbilities)
{
    CGameSprite* pLeader = m_fx.Creature();
    CGameSprite* pHigh = m_fx.Creature();
    CGameSprite* pLow = m_fx.Creature();
    pLeader->m_baseStats.m_xp = 100;
    pHigh->m_baseStats.m_xp = 2500000;
    pLow->m_baseStats.m_xp = 2400000;
    KnowInnate(*pLow, "SPIN101");
    KnowInnate(*pLow, "SPIN101");
    KnowInnate(*pLeader, "SPIN104");
    for (CGameSprite* p : { pLeader, pHigh, pLow }) {
        ASSERT_TRUE(m_pGame->AddCharacterToParty(p->m_id, -1));
    }
    m_fx.ClearMessages();
    CTestCallLog::Clear();
    pLow->m_bRecordFeedBack = TRUE;
    pLeader->m_bRecordFeedBack = TRUE;
    m_pGame->StartExpansion(FALSE, FALSE, -1);
    EXPECT_EQ(m_pGame->m_bExpansion, 1u);
    EXPECT_EQ(m_pGame->m_bExpansionCampaign, 1u);
    EXPECT_EQ(g_nLoadScreenCount, 16);
    EXPECT_EQ(m_pGame->GetGlobalValue("INACW"), 1);
    // "XPGiven" holds the last member's amount.
    EXPECT_EQ(m_pGame->GetGlobalValue("XPGiven"), 100000);
    std::vector<std::string> aExperience;
    int nLeaveActions = 0;
    for (CMessage* p : m_fx.Messages()) {
        if (auto* pEffect = dynamic_cast<CMessageAddEffect*>(p)) {
            if (pEffect->m_pEffect->m_effectId == 104) {
                aExperience.push_back(
                    std::to_string(p->m_targetId) + " " + std::to_string(pEffect->m_pEffect->m_param1));
            }
        } else if (auto* pAppend = dynamic_cast<CMessageAppendAction*>(p)) {
            if (pAppend->m_action.GetActionID() == 110) {
                nLeaveActions++;
                EXPECT_EQ(pAppend->m_action.GetString1(), CString("AR4000"));
                EXPECT_EQ(pAppend->m_action.GetDest(), CPoint(1300, 1840));
            }
        }
    }
    EXPECT_EQ(aExperience,
        (std::vector<std::string> {
            std::to_string(pLeader->m_id) + " 2499900", std::to_string(pLow->m_id) + " 100000" }));
    EXPECT_EQ(nLeaveActions, 3);
    // Innate abilities: SPIN101 known twice becomes SPIN200 twice with two lines; the leader's
    // become SPIN822 without one.
    auto gained = [](CGameSprite* p) {
        int n = 0;
        for (const auto& call : p->m_aFeedBackCalls) {
            n += call.nFeedback == 36;
        }
        return n;
    };
    EXPECT_EQ(gained(pLow), 2);
    EXPECT_EQ(gained(pLeader), 0);
    std::vector<std::string> aLowCopies;
    for (POSITION pos = pLow->m_memorizedSpellsInnate[0].GetHeadPosition(); pos != nullptr;) {
        const auto* pCopy = static_cast<const CCreatureFileMemorizedSpell*>(pLow->m_memorizedSpellsInnate[0].GetNext(pos));
        aLowCopies.push_back(std::string(pCopy->m_spellId.GetTerminated().c_str())
            + ((pCopy->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0 ? "" : "-"));
    }
    EXPECT_EQ(aLowCopies, (std::vector<std::string> { "SPIN200", "SPIN200" }));
    int nLeader822 = 0;
    int nLeader104 = 0;
    for (CPtrList& list : pLeader->m_knownSpellsInnate) {
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            const CResRef& name = static_cast<CCreatureFileKnownSpell*>(list.GetNext(pos))->m_knownSpellId;
            nLeader822 += name == CResRef("SPIN822");
            nLeader104 += name == CResRef("SPIN104");
        }
    }
    EXPECT_EQ(nLeader822, 1);
    EXPECT_EQ(nLeader104, 0);
    // The leader gets the amulet nobody carries.
    EXPECT_GE(pLeader->FindItem(CResRef("AMUL27"), 0, FALSE, FALSE), 18);

    // A second call only sets the flag and the background.
    m_fx.ClearMessages();
    m_pGame->m_bExpansion = 0;
    m_pGame->StartExpansion(TRUE, TRUE, 0);
    EXPECT_EQ(m_pGame->m_bExpansion, 1u);
    EXPECT_TRUE(m_fx.Messages().empty());
}

TEST_F(COmnGameExpansionTest, BagsByImportedExperienceAndNoneWhenAChosenCompanionLeadsAndLeaves)
{
    struct {
        const char* szLeader;
        DWORD nXP;
        LONG nShortfall;
        const char* szBag; // "" none
    } const aCases[] = {
        { "ZZHERO", 2000000, 2500000 - 2000000, "BAG19A" },
        { "ZZHERO", 2000000, 2500000 - 1000000, "BAG19" },
        { "ZZHERO", 1000000, 2500000 - 2000000, "BAG19" },
        { "KESTRIL", 2000000, 2500000 - 2000000, "" },
        // An import of 161,000 or less gets its class's starting gear instead of a bag.
        { "ZZHERO", 161000, 2500000 - 161000, "" },
        { "ZZHERO", 161001, 2500000 - 161001, "BAG19" },
    };
    for (const auto& c : aCases) {
        m_pGame->m_bExpansionCampaign = 0;
        CGameSprite* pLeader = m_fx.Creature();
        pLeader->GetAIType().m_name = c.szLeader;
        pLeader->m_baseStats.m_xp = c.nXP;
        for (LONG& id : m_pGame->m_characters) {
            id = -1;
        }
        for (LONG& id : m_pGame->m_characterPortraits) {
            id = -1;
        }
        m_pGame->m_nCharacters = 0;
        ASSERT_TRUE(m_pGame->AddCharacterToParty(pLeader->m_id, -1));
        m_pGame->StartExpansion(FALSE, TRUE, c.nShortfall);
        std::string sBag;
        for (const char* szBag : { "BAG19", "BAG19A" }) {
            if (pLeader->FindItem(CResRef(szBag), 0, FALSE, FALSE) != -1) {
                sBag = szBag;
            }
        }
        EXPECT_EQ(sBag, c.szBag) << c.szLeader << " " << c.nXP << " " << c.nShortfall;
        m_fx.ClearMessages();
    }
}

// A member carrying two familiar items: both items change, and one familiar is made, from the last
// name found (famdust before famcat in the table's order), with its three effects.
TEST_F(COmnGameExpansionTest, TwoFamiliarItemsMakeOneFamiliar)
{
    CGameSprite* pLeader = m_fx.Creature();
    pLeader->m_equipment.m_items[0] = new CItem(CResRef("famcat"), 0, 0, 0, 0, 0);
    pLeader->m_equipment.m_items[1] = new CItem(CResRef("famdust"), 0, 0, 0, 0, 0);
    ASSERT_TRUE(m_pGame->AddCharacterToParty(pLeader->m_id, -1));
    m_pGame->m_lstFamiliars.RemoveAll();
    m_fx.ClearMessages();
    m_pGame->StartExpansion(FALSE, FALSE, -1);
    EXPECT_EQ(pLeader->m_equipment.m_items[0]->GetResRef(), CResRef("famcat25"));
    EXPECT_EQ(pLeader->m_equipment.m_items[1]->GetResRef(), CResRef("famdus25"));
    ASSERT_EQ(m_pGame->m_lstFamiliars.GetCount(), 1);
    const LONG idFamiliar = static_cast<LONG>(reinterpret_cast<intptr_t>(m_pGame->m_lstFamiliars.GetHead()));
    CGameObject* pObject = nullptr;
    ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(idFamiliar, CGameObjectArray::THREAD_ASYNCH, &pObject, -1),
        CGameObjectArray::SUCCESS);
    m_pGame->m_cObjectArray.ReleaseShare(idFamiliar, CGameObjectArray::THREAD_ASYNCH, -1);
    EXPECT_EQ(static_cast<CGameSprite*>(pObject)->m_baseStats.m_xp, 9u) << "made from famdus25";
    EXPECT_EQ(static_cast<CGameSprite*>(pObject)->GetAIType().m_ea, 3);
    std::vector<DWORD> aEffects;
    for (CMessage* p : m_fx.Messages()) {
        if (auto* pEffect = dynamic_cast<CMessageAddEffect*>(p)) {
            if (p->m_targetId == idFamiliar) {
                aEffects.push_back(pEffect->m_pEffect->m_effectId);
            }
        }
    }
    EXPECT_EQ(aEffects, (std::vector<DWORD> { 195, 268, 196 }));
    m_pGame->m_lstFamiliars.RemoveAll();
}

// ---- the companions who cast at themselves ----

namespace {

// A spell of one ability (any caster level) with projectile type nProjectile.
std::vector<BYTE> SelfSpellBytes(WORD nProjectile)
{
    SSplFile spell;
    spell.nName = 4100;
    spell.nSpellType = 4;
    spell.nLevel = 1;
    SSplAbility a;
    a.nMinCasterLevel = 1;
    a.nRange = 0xFFFF;
    a.nProjectileType = nProjectile;
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

} // namespace

// HASKO casts his spell at himself, DOVREN his only while lawful neutral; others cast nothing. The
// members stand in an area (a release needs the caster's area), each in a run of its own: the
// projectile fired (its type tells the spell apart) is aimed at the caster, by the caster.
TEST(COmnGameExpansionCompanionsTest, HaskoAndDovrenCastAtThemselves)
{
    constexpr WORD PROJECTILE_HASKO = 21;
    constexpr WORD PROJECTILE_DOVREN = 22;
    const struct {
        const char* szName;
        BYTE nAlignment;
        INT nProjectile; // the projectile of the release, 0 for none
    } cases[] = {
        { "hasko", 0x33, PROJECTILE_HASKO },
        { "Dovren", 0x12, PROJECTILE_DOVREN },
        { "DOVREN", 0x11, 0 },
        { "DOVREN", 0x22, 0 },
        { "ZZHERO", 0x12, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(c.nAlignment));
        CreatureTestBed bed;
        bed.Set().Record("SPIN661", "SPL", SelfSpellBytes(PROJECTILE_HASKO));
        bed.Set().Record("SPIN678", "SPL", SelfSpellBytes(PROJECTILE_DOVREN));
        bed.Build();
        COmnGame& game = bed.Game();
        // A leader in slot 0 and the companion in slot 1.
        CCreWriter::SCreature leader = CreatureTestBed::Creature(0x7F01);
        leader.sScriptName = "ZZLEADER";
        CCreWriter::SCreature companion = CreatureTestBed::Creature(0x7F01);
        companion.sScriptName = c.szName;
        companion.nAlignment = c.nAlignment;
        CGameSprite* pLeader = bed.AddPartyMember(leader, CPoint(100, 96));
        CGameSprite* pCompanion = bed.AddPartyMember(companion, CPoint(196, 96));
        ASSERT_NE(pLeader, nullptr);
        ASSERT_NE(pCompanion, nullptr);
        ASSERT_EQ(game.m_characters[1], pCompanion->m_id);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();

        game.StartExpansion(FALSE, FALSE, -1);

        std::vector<std::string> aFired;
        for (auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
            if (p->GetMsgSubType() == CMessageFireProjectile::SUBTYPE) {
                const auto* pFire = static_cast<const CMessageFireProjectile*>(p.get());
                aFired.push_back(std::to_string(pFire->m_nProjectileType) + " by "
                    + std::to_string(p->m_callerId) + " at " + std::to_string(pFire->m_projectileTargetId));
            }
        }
        std::vector<std::string> aExpected;
        if (c.nProjectile != 0) {
            aExpected.push_back(std::to_string(c.nProjectile) + " by " + std::to_string(pCompanion->m_id) + " at "
                + std::to_string(pCompanion->m_id));
        }
        EXPECT_EQ(aFired, aExpected);
        EXPECT_EQ(game.m_bExpansionCampaign, 1u);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }
    g_nLoadScreenCount = 6;
}
