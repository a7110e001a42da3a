// CGameSprite: construction from creature-file bytes, the look of the initial state, the
// constitution bonus, random colours, the second construction path, copies, the resref setter and
// blood effects.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIScript.h"
#include "CAnimationBase.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CParticleCloud.h"
#include "CNetwork.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreHeaderBuilder.h"
#include "ItemPresets.h"
#include "PartyFixture.h"
#include "stream/ByteOrder.h"
#include "win32/Random.h"

namespace {

// A whole creature file of 804 bytes: the header, the identity (EA 2, class nClass) and the item
// slot table with every slot empty.
std::vector<BYTE> GameSpriteCreatureFile(const CreHeaderBuilder& header, BYTE nClass = 2)
{
    std::vector<BYTE> a = header.File();
    a.resize(CGameSprite::CRE_HEADER_SIZE + 80, 0);
    a[0x270] = 2;
    a[0x273] = nClass;
    a[0x27B] = 0x11;
    WriteUint32LE(a.data() + 0x2B8, CGameSprite::CRE_HEADER_SIZE);
    for (DWORD w = 0; w < 38; w++) {
        WriteUint16LE(a.data() + CGameSprite::CRE_HEADER_SIZE + 2 * w, 0xFFFF);
    }
    WriteUint16LE(a.data() + CGameSprite::CRE_HEADER_SIZE + 76, 1000);
    return a;
}

// A fighter of level 1 with constitution nCon and nHp of nMaxHp hit points.
CreHeaderBuilder Fighter(BYTE nCon, SHORT nHp, SHORT nMaxHp, DWORD dwState = 0, WORD nAnimation = 0x5100)
{
    CreHeaderBuilder h;
    h.Dword(0x20, dwState).Word(0x24, static_cast<WORD>(nHp)).Word(0x26, static_cast<WORD>(nMaxHp));
    h.Dword(0x28, nAnimation).Byte(0x234, 1).Byte(0x23D, nCon);
    // The other ability scores 10: a score of 0 kills at the first statistics pass.
    h.Byte(0x238, 10).Byte(0x23A, 10).Byte(0x23B, 10).Byte(0x23C, 10).Byte(0x23E, 10);
    return h;
}

class CGameSpriteCreatureTest : public ::testing::Test {
protected:
    CGameSpriteCreatureTest()
    {
        // Constitution 16 gives a warrior 2 hit points a level, 10 none.
        std::vector<std::vector<std::string>> aRows;
        for (int r = 1; r <= 25; r++) {
            aRows.push_back({ std::to_string(r), r == 16 ? "2" : "0", "0", "0", "0", "0" });
        }
        m_fx.Set().Table("HPCONBon", "0", { "WARRIOR", "OTHER", "MIN_ROLL", "SPARE", "FATIGUE" }, aRows);
        // Column A answers 200 with rows of 11, 12, 13; column B answers 210.
        m_fx.Set().Table("RandColr", "7", { "A", "B" },
            { { "0", "200", "210" }, { "1", "11", "21" }, { "2", "12", "22" }, { "3", "13", "23" } });
        // The items of the copies: a ring that cannot be dropped (no flag 0x4), a sword and a gem
        // that can.
        for (const auto& item : { std::make_pair("DMRING", 0u), std::make_pair("DMSWORD", 0x4u),
                 std::make_pair("DMGEM", 0x4u) }) {
            SItmFile itm = ItemPresets::Item(item.first);
            itm.nFlags = item.second;
            EXPECT_TRUE(ItemPresets::WriteFile(m_fx.Set().Folder() + "/hd0/override", item.first, itm));
        }
        m_pGame = &m_fx.Build();
    }

    // A creature built from the bytes (owned by the test; its destructor leaves the table).
    std::unique_ptr<CGameSprite> Build(const std::vector<BYTE>& a, DWORD dwSchedule = CGameSprite::SCHEDULE_ALWAYS)
    {
        return std::unique_ptr<CGameSprite>(new CGameSprite(a.data(), static_cast<LONG>(a.size()), 0,
            CGameSprite::EXPIRY_NEVER, 0, 0, dwSchedule, 100, 200, 3));
    }

    BOOL InTable(LONG id)
    {
        CGameObject* pObject = nullptr;
        if (m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
            != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        return pObject != nullptr;
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
};

} // namespace

// The constructor registers the creature, stores the area-entry values, the members' defaults,
// the schedule at the world time and the personal space by the animation id; the web overlay
// takes the game object's range palette, the other overlays keep their sprites' colours.
TEST_F(CGameSpriteCreatureTest, ConstructionRegistersAndStoresTheDefaults)
{
    // As a game's start sets them up (without a gradient image the ranges keep their start colours).
    m_pGame->m_rangePalette54.SetType(1);
    m_pGame->m_rangePalette54.SetRange(0, 54, m_pGame->m_rgbMasterBitmap);
    m_pGame->m_rangePalette65.SetType(1);
    m_pGame->m_rangePalette65.SetRange(0, 65, m_pGame->m_rgbMasterBitmap);
    struct SCase {
        DWORD nWorldTime;
        DWORD dwSchedule;
        WORD nAnimation;
        BOOL bScheduled;
        BOOL bPersonalSpace;
    };
    const SCase cases[] = {
        { 97000, 1u << 22, 0x5100, TRUE, TRUE }, // hour (97000 + 2250) / 4500 = 22
        { 96700, 1u << 22, 0x5100, FALSE, TRUE }, // hour 21
        { 5, CGameSprite::SCHEDULE_ALWAYS, 0x0123, TRUE, FALSE },
        { 107999, 1u << 0, 0x1000, TRUE, TRUE }, // the day wraps to hour 0
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nWorldTime);
        m_pGame->m_worldTime.m_gameTime = c.nWorldTime;
        std::unique_ptr<CGameSprite> p
            = Build(GameSpriteCreatureFile(Fighter(10, 8, 8, 0, c.nAnimation)), c.dwSchedule);
        ASSERT_TRUE(p->IsValid());
        EXPECT_TRUE(InTable(p->m_id));
        EXPECT_EQ(p->m_bScheduled, c.bScheduled);
        EXPECT_EQ(p->m_bHasPersonalSpace, c.bPersonalSpace);
        EXPECT_EQ(p->m_posStart, CPoint(100, 200));
        // The first sequence (pause) rounds the facing of 3 down to an even direction.
        EXPECT_EQ(p->m_nDirection, 2);
        EXPECT_EQ(p->m_nCreationTime, c.nWorldTime);
        // An effect (family 0x0000) shows every sequence as ready.
        EXPECT_EQ(p->m_nSequence, c.nAnimation < 0x1000 ? 7 : 6);
        EXPECT_EQ(p->m_cFirstResRefChar, '*');
        EXPECT_EQ(p->m_markerTarget.m_nHideCount, 1);
        EXPECT_EQ(p->m_markerSelection.m_nHideCount, 0);
        EXPECT_EQ(p->m_walkingTerrainTable[8], 255);
        EXPECT_EQ(p->m_sightTerrainTable[8], 5);
        EXPECT_EQ(p->m_nVisualRange, 14);
        EXPECT_TRUE(p->m_bStatsReady);
        EXPECT_EQ(p->m_bRefreshStats, 1);
        EXPECT_FALSE(p->m_bConHPBonusPending);
        EXPECT_EQ(p->m_typeAIRemembered.m_ea, 255);
        EXPECT_EQ(p->m_equipment.m_selectedWeapon, CGameSprite::SLOT_FIST);
        for (INT i = 0; i < CGameSprite::NUM_OVERLAYS; i++) {
            const CVidCell& cell = p->m_overlays[i].m_cell;
            const BOOL bWeb = i == CGameSprite::NUM_OVERLAYS - 1;
            EXPECT_EQ(cell.m_bPaletteSet, bWeb) << CGameSprite::OVERLAY_RESREFS[i];
            if (bWeb) {
                EXPECT_EQ(cell.m_cPalette.m_pPalette, m_pGame->m_rangePalette54.m_pPalette);
                EXPECT_EQ(cell.m_cPalette.m_rangeColors[0], 54);
            }
        }
        // Reading the file empties the memorisation records made at construction; the file has
        // none of its own.
        EXPECT_EQ(p->m_memorizedSpellsLevelMage[8], nullptr);
        EXPECT_EQ(p->m_memorizedSpellsLevelInnate[0], nullptr);
        ASSERT_NE(p->m_pLocalVariables, nullptr);
        for (INT i = 0; i < 5; i++) {
            EXPECT_GE(p->m_saveRolls[i], 1);
            EXPECT_LE(p->m_saveRolls[i], 20);
        }
        const LONG id = p->m_id;
        p.reset();
        EXPECT_FALSE(InTable(id));
    }
}

// The state word gives the first look; hit points below 1 make the creature dead without the look.
TEST_F(CGameSpriteCreatureTest, InitialStateAndTheConstitutionBonus)
{
    struct SCase {
        const char* szName;
        BYTE nCon;
        SHORT nHp;
        SHORT nMaxHp;
        DWORD dwState;
        SHORT nSequence;
        SHORT nHpAfter;
        SHORT nMaxAfter;
        BOOL bDead;
        BOOL bPersonalSpace;
    };
    const SCase cases[] = {
        { "bonus +2", 16, 10, 12, 0, 6, 12, 14, FALSE, TRUE },
        { "no bonus", 10, 10, 12, 0, 6, 10, 12, FALSE, TRUE },
        { "zero hit points", 10, 0, 12, 0, 6, 0, 12, TRUE, TRUE },
        { "dead file", 16, 5, 12, CGameSprite::STATE_DEAD, 9, 0, 14, TRUE, TRUE },
        { "sleeping", 10, 4, 12, CGameSprite::STATE_SLEEPING, 16, 4, 12, FALSE, TRUE },
        { "stone", 10, 4, 12, CGameSprite::STATE_STONE_DEATH, 6, 4, 12, FALSE, FALSE },
        { "frozen", 10, 4, 12, CGameSprite::STATE_FROZEN_DEATH, 6, 4, 12, FALSE, FALSE },
        { "saturating", 16, 32767, 32767, 0, 6, 32767, 32767, FALSE, TRUE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        std::unique_ptr<CGameSprite> p
            = Build(GameSpriteCreatureFile(Fighter(c.nCon, c.nHp, c.nMaxHp, c.dwState)));
        EXPECT_EQ(p->m_nSequence, c.nSequence);
        EXPECT_EQ(p->m_baseStats.m_hitPoints, c.nHpAfter);
        EXPECT_EQ(p->m_baseStats.m_maxHitPoints, c.nMaxAfter);
        EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, c.nMaxAfter);
        EXPECT_EQ((p->m_baseStats.m_generalState & CGameSprite::STATE_DEAD) != 0, c.bDead != FALSE);
        EXPECT_EQ((p->m_derivedStats.m_generalState & CGameSprite::STATE_DEAD) != 0, c.bDead != FALSE);
        EXPECT_EQ(p->m_bHasPersonalSpace, c.bPersonalSpace);
    }

    // A later bonus of 0 lowers the maximum again and leaves the current hit points.
    std::unique_ptr<CGameSprite> p = Build(GameSpriteCreatureFile(Fighter(16, 10, 12)));
    ASSERT_EQ(p->m_nConHPBonus, 2);
    p->m_derivedStats.m_nCON = 10;
    p->ApplyConHPBonus();
    EXPECT_EQ(p->m_baseStats.m_hitPoints, 12);
    EXPECT_EQ(p->m_baseStats.m_maxHitPoints, 12);
    EXPECT_EQ(p->m_nConHPBonus, 0);
}

// 255 becomes 0, below 200 stays, 200 and up take a random row of their column, a value without a
// column and a table without rows take the default (7). A "seeded draw" reads the draw first.
TEST_F(CGameSpriteCreatureTest, RandomColours)
{
    CGameSprite sprite;
    const BYTE before[CGameSprite::COLOR_COUNT] = { 255, 199, 200, 210, 201, 0, 254 };
    memcpy(sprite.m_baseStats.m_colors, before, sizeof(before));
    srand(77);
    const int nRow200 = rand() * 3 / 32768 + 1;
    const int nRow210 = rand() * 3 / 32768 + 1;
    srand(77);
    CTestCallLog::Clear();
    sprite.ApplyRandomColors();
    const BYTE* c = sprite.m_baseStats.m_colors;
    EXPECT_EQ(c[0], 0);
    EXPECT_EQ(c[1], 199);
    EXPECT_EQ(c[2], 10 + nRow200);
    EXPECT_EQ(c[3], 20 + nRow210);
    EXPECT_EQ(c[4], 7);
    EXPECT_EQ(c[5], 0);
    EXPECT_EQ(c[6], 7);
}

// The second construction path: unregistered, header statistics with the bonus; short data is
// refused with zero statistics.
TEST_F(CGameSpriteCreatureTest, ReinitializeLeavesTheTableAlone)
{
    const std::vector<BYTE> a = GameSpriteCreatureFile(Fighter(16, 10, 12));
    struct SCase {
        LONG nSize;
        BOOL bAccepted;
    };
    for (const SCase& c : { SCase { static_cast<LONG>(a.size()), TRUE }, SCase { 725, TRUE }, SCase { 724, FALSE },
             SCase { 625, FALSE }, SCase { 0, FALSE } }) {
        SCOPED_TRACE(c.nSize);
        CGameSprite temporary;
        EXPECT_EQ(temporary.Reinitialize(a.data(), c.nSize), c.bAccepted);
        EXPECT_EQ(temporary.m_id, CGameObjectArray::INVALID_INDEX);
        EXPECT_EQ(temporary.GetAnimation(), nullptr);
        EXPECT_EQ(temporary.m_derivedStats.m_nMaxHitPoints, c.bAccepted ? 14 : 0);
        EXPECT_EQ(temporary.m_baseStats.m_hitPoints, c.bAccepted ? 12 : 0);
        EXPECT_EQ(temporary.m_typeAI.m_class, c.bAccepted ? 2 : 0);
    }
    // A dead form: the look's animation steps are skipped, the general type becomes 3.
    CGameSprite dead;
    EXPECT_TRUE(dead.Reinitialize(GameSpriteCreatureFile(Fighter(10, 0, 12, CGameSprite::STATE_DEAD)).data(), 804));
    EXPECT_EQ(dead.m_typeAI.m_general, 3);
    EXPECT_EQ(dead.m_typeAIPersistent.m_general, 3);
}

// Copies: a new registered creature without the party flag bit 0x800, the level-7 script or dialogs.
// Unless all items are kept the copy has no gold and loses the items that cannot be dropped (an
// item without the droppable flag 0x4, or one flagged undroppable 0x8 itself); the items left
// are flagged undroppable when asked, the fist never.
TEST_F(CGameSpriteCreatureTest, CopyMakesANewRegisteredCreature)
{
    CreHeaderBuilder h = Fighter(10, 8, 8);
    h.Dword(0x1C, 250).Dword(0x10, 0x800 | 0x4);
    struct SCase {
        BOOL bUndroppable;
        BOOL bKeepAll;
    };
    for (const SCase& c : { SCase { TRUE, FALSE }, SCase { TRUE, TRUE }, SCase { FALSE, FALSE } }) {
        const BOOL bKeepAll = c.bKeepAll;
        SCOPED_TRACE(std::to_string(c.bUndroppable) + " " + std::to_string(bKeepAll));
        std::unique_ptr<CGameSprite> p = Build(GameSpriteCreatureFile(h));
        // A ring that cannot be dropped, a droppable sword, a droppable gem already marked
        // undroppable on this creature, and the fist (no name: the creature's own). The copy is
        // built from creature-file data, which never holds the fist: it gets a fist of its own.
        struct SItem {
            INT nSlot;
            const char* szItem;
            DWORD dwFlags;
            BOOL bLeftWhenDropping;
        };
        const SItem items[] = {
            { CGameSprite::SLOT_RING_LEFT, "DMRING", 0, FALSE },
            { CGameSprite::SLOT_WEAPON, "DMSWORD", 0, TRUE },
            { CGameSprite::SLOT_MISC, "DMGEM", 0x8, FALSE },
            { CGameSprite::SLOT_FIST, nullptr, 0, TRUE },
        };
        for (const SItem& item : items) {
            if (item.nSlot == CGameSprite::SLOT_FIST) {
                ASSERT_NE(p->m_equipment.m_items[item.nSlot], nullptr);
                continue;
            }
            delete p->m_equipment.m_items[item.nSlot];
            p->m_equipment.m_items[item.nSlot] = new CItem(CResRef(item.szItem), 1, 0, 0, 0, item.dwFlags);
        }
        p->SetResRef(CResRef("DMCOPY"));
        p->m_dialog = CResRef("DMTALK");
        p->m_secondDialog = CResRef("DMTALK2");
        p->SetScript(7, new CAIScript(CResRef("DMSCRIPT")));
        std::unique_ptr<CGameSprite> pCopy(p->Copy(c.bUndroppable, bKeepAll));
        ASSERT_NE(pCopy, nullptr);
        EXPECT_NE(pCopy->m_id, p->m_id);
        EXPECT_TRUE(InTable(pCopy->m_id));
        EXPECT_EQ(pCopy->GetResRef(), CResRef("DMCOPY"));
        EXPECT_EQ(pCopy->m_baseStats.m_flags, 0x4u);
        EXPECT_EQ(pCopy->m_baseStats.m_gold, bKeepAll ? 250u : 0u);
        EXPECT_EQ(pCopy->GetScript(7), nullptr);
        EXPECT_TRUE(pCopy->m_dialog.IsEmpty());
        EXPECT_TRUE(pCopy->m_secondDialog.IsEmpty());
        EXPECT_EQ(pCopy->m_bGlobal, 0);
        EXPECT_EQ(pCopy->m_posStart, CPoint(-1, -1));
        for (const SItem& item : items) {
            SCOPED_TRACE(item.nSlot);
            CItem* pItem = pCopy->m_equipment.m_items[item.nSlot];
            if (!bKeepAll && !item.bLeftWhenDropping) {
                EXPECT_EQ(pItem, nullptr);
                continue;
            }
            ASSERT_NE(pItem, nullptr);
            EXPECT_EQ(pItem->GetResRef(),
                item.szItem != nullptr ? CResRef(item.szItem)
                                       : p->m_equipment.m_items[item.nSlot]->GetResRef());
            const BOOL bFlagged
                = item.dwFlags != 0 || (c.bUndroppable && item.nSlot != CGameSprite::SLOT_FIST);
            EXPECT_EQ((pItem->GetFlags() & 0x8) != 0, bFlagged);
        }
    }
}

// SetResRef keeps the first character unless it is '*'; blood type 7 makes a particle cloud, the
// others a sprite effect.
TEST_F(CGameSpriteCreatureTest, ResRefAndBloodEffects)
{
    std::unique_ptr<CGameSprite> p = Build(GameSpriteCreatureFile(Fighter(10, 8, 8)));
    p->SetResRef(CResRef("DMABC"));
    EXPECT_EQ(p->m_cFirstResRefChar, 'D');
    p->SetResRef(CResRef("*ABC"));
    EXPECT_EQ(p->m_cFirstResRefChar, 'D');
    EXPECT_EQ(p->GetResRef(), CResRef("*ABC"));

    CTestCallLog::Clear();
    p->StartBloodEffect(0, 12, 7);
    ASSERT_EQ(p->m_lstParticleClouds.GetCount(), 1);
    const CParticleCloud* pCloud = static_cast<CParticleCloud*>(p->m_lstParticleClouds.GetHead());
    EXPECT_EQ(pCloud->m_nType, CParticleCloud::TYPE_SPRAY);
    EXPECT_EQ(pCloud->m_nDirection, 0);
    EXPECT_EQ(pCloud->m_ptPos, p->m_pos);
    EXPECT_FALSE(pCloud->m_particleList.IsEmpty());
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CGameSprite::StartSpriteEffect").empty());
    for (WORD nType = 2; nType <= 6; nType++) {
        p->StartBloodEffect(0, 12, nType);
    }
    EXPECT_EQ(p->m_lstParticleClouds.GetCount(), 1);
    const std::vector<std::string> aEffects = CTestCallLog::EntriesStartingWith("CGameSprite::StartSpriteEffect");
    ASSERT_EQ(aEffects.size(), 5u);
    EXPECT_EQ(aEffects[0], "CGameSprite::StartSpriteEffect " + std::to_string(p->m_id) + " 0 2 0");
}

// The behaviour stand-ins: who may be given orders, and the statistics refresh.
TEST_F(CGameSpriteCreatureTest, ControllabilityAndTheStatisticsRefresh)
{
    struct SCase {
        const char* szName;
        DWORD dwState;
        BYTE nEnemyAlly;
        BOOL bControllable;
    };
    const SCase cases[] = {
        { "plain", 0, 2, TRUE },
        { "dead", CGameSprite::STATE_DEAD, 2, FALSE },
        { "asleep", 0x1, 2, FALSE },
        { "stunned", 0x8, 2, FALSE },
        { "enemy", 0, 255, FALSE },
        { "charmed ally", 0x2000, 5, TRUE },
        { "charmed other", 0x2000, 2, FALSE },
        { "berserk without the behaviour", 0x2, 2, TRUE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        std::unique_ptr<CGameSprite> p = Build(GameSpriteCreatureFile(Fighter(10, 8, 8)));
        p->m_derivedStats.m_generalState = c.dwState;
        p->m_typeAI.m_ea = c.nEnemyAlly;
        EXPECT_EQ(p->IsControllable(FALSE), c.bControllable);
        EXPECT_EQ(p->IsAlive(), (c.dwState & CGameSprite::STATE_DEAD) == 0);
    }

    // A refresh rebuilds the statistics from the kept header (a creature without effects); without
    // the flag nothing changes.
    std::unique_ptr<CGameSprite> p = Build(GameSpriteCreatureFile(Fighter(10, 8, 8)));
    p->m_baseStats.m_maxHitPoints = 30;
    p->m_bRefreshStats = 0;
    p->UpdateEffectsAndStats();
    EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, 8);
    p->m_bRefreshStats = 1;
    p->UpdateEffectsAndStats();
    EXPECT_EQ(p->m_derivedStats.m_nMaxHitPoints, 30);
    EXPECT_EQ(p->m_tempStats.m_nMaxHitPoints, 8);
    EXPECT_TRUE(p->m_bStatsReady);
    EXPECT_EQ(p->m_bRefreshStats, 0);
}

// Who controls a new or re-read creature: this machine outside a session; in a session only
// when the creature's controlling player is the local player.
TEST_F(CGameSpriteCreatureTest, LocalControlFollowsTheControllingPlayer)
{
    CNetwork& net = g_pTessel->cNetwork;
    struct SCase {
        const char* szName;
        BOOL bSession;
        DPID idLocal;
        LONG nController;
        BYTE bLocalControl;
    };
    const SCase cases[] = {
        { "no session", FALSE, 0, 0, 1 },
        { "no session, another controller", FALSE, 7, 9, 1 },
        { "session, the local player controls", TRUE, 7, 7, 1 },
        { "session, another player controls", TRUE, 7, 9, 0 },
        { "session, no controller yet", TRUE, 7, 0, 0 },
    };
    const std::vector<BYTE> a = GameSpriteCreatureFile(Fighter(10, 8, 8));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        net.m_bSessionOpen = c.bSession;
        net.SetLocalPlayerForTest(c.idLocal, c.idLocal != 0 ? 0 : -1);
        // Re-reading a creature file decides again.
        CGameSprite temporary;
        temporary.m_remotePlayerId = c.nController;
        temporary.m_bLocalControl = static_cast<BYTE>(1 - c.bLocalControl);
        ASSERT_TRUE(temporary.Reinitialize(a.data(), static_cast<LONG>(a.size())));
        EXPECT_EQ(temporary.m_bLocalControl, c.bLocalControl);
        // A new creature has no controlling player until the object tables give it one.
        std::unique_ptr<CGameSprite> p = Build(a);
        const BOOL bHere = !c.bSession || static_cast<LONG>(c.idLocal) == p->m_remotePlayerId;
        EXPECT_EQ(p->m_bLocalControl, bHere ? 1 : 0);
    }
    net.m_bSessionOpen = FALSE;
    net.SetLocalPlayerForTest(0, -1);
}
