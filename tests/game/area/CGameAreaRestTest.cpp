// CGameArea::CheckRestEncounter: which hour of a rest fires, the chances above 100, the refusals,
// and where the ambush stands: on the first unseen or opaque cell in the direction where the
// party's sight reaches furthest.
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddAction.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVisibilityMap.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD REST_ANIMATION = 0x7F01;

// A corridor of rows 19 to 21 (code 1) between walls (code 0, opaque to sight); a wall at
// (17, 20) shortens the way west.
std::vector<std::string> RestMap()
{
    std::vector<std::string> a(40, std::string(40, '0'));
    for (int y = 19; y <= 21; y++) {
        a[static_cast<size_t>(y)] = std::string(40, '1');
    }
    a[20][17] = '0';
    return a;
}

struct SRestCase {
    const char* szWhat;
    WORD nEnabled;
    WORD nDayChance;
    WORD nNightChance;
    WORD nCount;
    WORD nMaximum;
    DWORD nTime;
    LONG nUnseenFromTileX; // tiles of x at or beyond it unseen (-1: all seen)
    BOOL bFires;
    LONG nHour; // the hour that fires
    WORD nDayChanceAfter;
    LONG nOriginX; // the ambush origin's cell on row 20 (the corridor's middle)
};

class CGameAreaRestTest : public ::testing::Test {
protected:
    CGameAreaRestTest()
        : m_bed("ZZREST", 10, 8, RestMap())
    {
    }

    void SetUp() override
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(REST_ANIMATION);
        cre.nFlags = 1;
        m_bed.Set().Record("ZZAMBUSH", "CRE", CreatureTestBed::CreatureFile(cre));
        // A calendar for the rest's feedback line.
        for (const auto& [szName, szText] :
            { std::pair<const char*, const char*> { "MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n" },
                { "YEARS", "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n" } }) {
            const std::string sText(szText);
            m_bed.Set().Record(szName, "2DA", std::vector<BYTE>(sText.begin(), sText.end()));
        }
        m_bed.Build();
        // The party member on cell (20, 20).
        m_pParty = m_bed.AddPartyMember(
            CreatureTestBed::Creature(REST_ANIMATION), CPoint(20 * 16 + 8, 20 * 12 + 6));
        ASSERT_NE(m_pParty, nullptr);
    }

    void SetRecord(const SRestCase& c)
    {
        BYTE* r = m_bed.Area().m_restEncounter.m_data;
        memset(r, 0, CAreaFileRestEncounter::SIZE);
        for (int n = 0; n < 10; n++) {
            WriteUint32LE(r + 0x20 + 4 * n, static_cast<DWORD>(70 + n));
            memcpy(r + 0x48 + 8 * n, "ZZAMBUSH", 8);
        }
        WriteUint16LE(r + 0x98, c.nCount);
        WriteUint16LE(r + 0x9A, 1);
        WriteUint32LE(r + 0x9C, 300);
        WriteUint16LE(r + 0xA4, c.nMaximum);
        WriteUint16LE(r + 0xA6, c.nEnabled);
        WriteUint16LE(r + 0xA8, c.nDayChance);
        WriteUint16LE(r + 0xAA, c.nNightChance);
    }

    // The creatures of the area other than the party member, taken out again.
    std::vector<CPoint> TakeAmbush()
    {
        CGameArea& area = m_bed.Area();
        area.UpdateVertLists();
        std::vector<CGameSprite*> a;
        for (CPtrList* pList : { &area.m_lVertSort, &area.m_lVertSortBack }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                CGameSprite* p
                    = m_bed.Find(static_cast<LONG>(reinterpret_cast<intptr_t>(pList->GetNext(pos))));
                if (p != nullptr && p != m_pParty) {
                    a.push_back(p);
                }
            }
        }
        std::vector<CPoint> aCells;
        for (CGameSprite* p : a) {
            aCells.push_back(CPoint(p->GetPos().x / 16, p->GetPos().y / 12));
            p->RemoveFromArea();
        }
        area.UpdateVertLists();
        return aCells;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pParty = nullptr;
};

TEST_F(CGameAreaRestTest, FiresInTheFirstHourWhoseRollPassesAndAmbushesOutOfSight)
{
    const SRestCase aCases[] = {
        { "disabled", 0, 100, 100, 1, 2, 40000, -1, FALSE, 0, 100, 0 },
        { "a chance of 0 never fires", 1, 0, 0, 1, 2, 40000, -1, FALSE, 0, 0, 0 },
        { "a chance of 150 fires in hour 0 and leaves 50", 1, 150, 0, 1, 2, 40000, -1, TRUE, 0, 50, 34 },
        { "a chance of 100 stays", 1, 100, 0, 1, 2, 40000, -1, TRUE, 0, 100, 34 },
        { "the first night hour after a day hour", 1, 0, 100, 1, 2, 96000, -1, TRUE, 1, 0, 34 },
        { "no creature entries", 1, 100, 100, 0, 2, 40000, -1, FALSE, 0, 100, 0 },
        { "a maximum of 0", 1, 100, 100, 1, 0, 40000, -1, FALSE, 0, 100, 0 },
        // Tile 15 holds cells 30 and 31 of the corridor: the walk east stops at cell 30.
        { "the first unseen cell east", 1, 100, 100, 12, 2, 40000, 15, TRUE, 0, 100, 30 },
    };
    for (const SRestCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        SetRecord(c);
        m_bed.Game().m_worldTime.m_gameTime = c.nTime;
        m_bed.ExploreAll(TRUE);
        if (c.nUnseenFromTileX >= 0) {
            CVisibilityMap& map = m_bed.Area().m_visibility;
            for (LONG y = 0; y < map.m_nHeight; y++) {
                for (LONG x = c.nUnseenFromTileX; x < map.m_nWidth; x++) {
                    map.m_pMap[y * map.m_nWidth + x].store(0x8000);
                }
            }
        }
        srand(3);
        LONG nTicks = -1;
        EXPECT_EQ(m_bed.Area().CheckRestEncounter(&nTicks), c.bFires);
        EXPECT_EQ(ReadUint16LE(m_bed.Area().m_restEncounter.m_data + 0xA8), c.nDayChanceAfter);
        const std::vector<CPoint> aCells = TakeAmbush();
        if (!c.bFires) {
            EXPECT_EQ(nTicks, 0);
            EXPECT_TRUE(aCells.empty());
            continue;
        }
        EXPECT_GE(nTicks, 4500 * c.nHour);
        EXPECT_LT(nTicks, 4500 * (c.nHour + 1));
        // One creature of the budget (difficulty 1 × level 1), in the corridor near the origin.
        ASSERT_EQ(aCells.size(), 1u);
        EXPECT_LE(std::abs(aCells[0].y - 20), 1) << aCells[0].y;
        EXPECT_LE(std::abs(aCells[0].x - c.nOriginX), 3) << aCells[0].x;
    }
}

// A rest the encounter interrupts counts no round: the clock stays, no heal effect, rest action
// or rested trigger goes out, and the ambush stays in the area. Without the encounter (disabled
// record) the same rest moves the clock one round and rests the member.
TEST_F(CGameAreaRestTest, AnInterruptedRestCountsNoRound)
{
    const struct {
        const char* szWhat;
        WORD nEnabled;
        BOOL bInterrupted;
    } aCases[] = {
        { "the encounter fires", 1, TRUE },
        { "no encounter", 0, FALSE },
    };
    auto& messages = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szWhat);
        const SRestCase c { k.szWhat, k.nEnabled, 100, 100, 1, 2, 40000, -1, k.bInterrupted, 0, 100, 34 };
        SetRecord(c);
        COmnGame& game = m_bed.Game();
        game.m_worldTime.m_gameTime = c.nTime;
        game.m_bRestNoEncounters = 0;
        m_bed.ExploreAll(TRUE);
        messages.clear();
        srand(3);
        // The rest alone: the world screen it would come back to is not part of this test.
        CScreenWorld* pWorld = g_pTavrelTessel->m_pEngineWorld;
        g_pTavrelTessel->m_pEngineWorld = nullptr;
        game.RestPartyLocal(0xFF, 1, FALSE, FALSE, 0);
        g_pTavrelTessel->m_pEngineWorld = pWorld;
        // The rest's own messages (an ambush creature the party sights sends its seen trigger,
        // 0x33, which is not the rest's).
        INT nRestSent = 0;
        for (const auto& p : messages) {
            const CMessageSetTrigger* pTrigger = dynamic_cast<CMessageSetTrigger*>(p.get());
            nRestSent += dynamic_cast<CMessageAddEffect*>(p.get()) != nullptr
                    || dynamic_cast<CMessageAddAction*>(p.get()) != nullptr
                    || (pTrigger != nullptr && pTrigger->m_trigger.m_triggerID != 0x33)
                ? 1
                : 0;
        }
        messages.clear();
        const std::vector<CPoint> aAmbush = TakeAmbush();
        if (k.bInterrupted) {
            EXPECT_EQ(game.m_worldTime.m_gameTime.load(), c.nTime);
            EXPECT_EQ(nRestSent, 0);
            EXPECT_EQ(aAmbush.size(), 1u) << "the ambush stays";
        } else {
            EXPECT_EQ(game.m_worldTime.m_gameTime.load(), c.nTime + 36000);
            EXPECT_GT(nRestSent, 0);
            EXPECT_TRUE(aAmbush.empty());
        }
    }
}

} // namespace
