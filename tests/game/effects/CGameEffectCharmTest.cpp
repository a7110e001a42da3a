// Charm and the alignment changes: the EA each kind gives against a charmer of either side, the
// creature left hostile by kinds 1, 3 and 4, the GENERAL test, the silent charm, the permanent
// path, a charm saved and loaded without its charmer, and the alignment reversal table.
#include <array>
#include <memory>
#include <vector>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameEffect_Alignment.h"
#include "CMessageDisplayTextRef.h"
#include "EffectStatesBed.h"

namespace {

constexpr DWORD CHARM_CHARMED = 0x2000;
constexpr DWORD CHARM_T = CGameEffect::TIMING_DURATION;
constexpr DWORD CHARM_P = CGameEffect::TIMING_PERMANENT;
constexpr BYTE CHARM_START_EA = 128;

class CGameEffectCharmTest : public EffectStatesBed {
protected:
    // A charm of the kind from the charmer, handed to the creature's intake as a spell does.
    static CGameEffect* Charm(CGameSprite& c, LONG nSourceId, LONG nParam1, LONG nParam2, DWORD nTiming)
    {
        CGameEffect* p = Make(5, nParam1, nParam2, nTiming, 30).release();
        p->m_sourceId = nSourceId;
        c.AddEffect(p, 1, TRUE, TRUE);
        return Holds(c, p) ? p : nullptr;
    }
};

TEST_F(CGameEffectCharmTest, KindsAndTheirEAs)
{
    struct Row {
        const char* szCase;
        BYTE nCharmerEA; // 0: no charmer
        LONG nParam1;
        LONG nParam2;
        DWORD nTiming;
        BYTE nEA;
        BYTE nStartEA;
        DWORD nBase;
        BOOL bStays;
        STRREF nText; // 0: none
    };
    const Row rows[] = {
        { "kind 0 from EA 2", 2, 0, 0, CHARM_T, 7, CHARM_START_EA, 0, TRUE, 14672 },
        { "kind 0 from EA 255", 255, 0, 0, CHARM_T, 254, CHARM_START_EA, 0, TRUE, 14672 },
        { "kind 1 from EA 2: hostile afterwards", 2, 0, 1, CHARM_T, 7, 200, 0, TRUE, 14672 },
        { "kind 1 from EA 255: hostile afterwards", 255, 0, 1, CHARM_T, 254, 30, 0, TRUE, 14672 },
        { "kind 2 from EA 2", 2, 0, 2, CHARM_T, 5, CHARM_START_EA, 0, TRUE, 14780 },
        { "kind 2 from EA 255", 255, 0, 2, CHARM_T, 255, CHARM_START_EA, 0, TRUE, 14780 },
        { "1002 acts as kind 2, silently", 2, 0, 1002, CHARM_T, 5, CHARM_START_EA, 0, TRUE, 0 },
        { "kind 4", 2, 0, 4, CHARM_T, 5, 200, 0, TRUE, 61394 },
        { "kind 5", 2, 0, 5, CHARM_T, 255, CHARM_START_EA, 0, TRUE, 14672 },
        { "kind 3 for good", 2, 0, 3, CHARM_P, 5, 5, CHARM_CHARMED, FALSE, 14780 },
        { "no charmer: the kind's default", 0, 0, 0, CHARM_T, 7, CHARM_START_EA, 0, TRUE, 14672 },
        { "kind 7: charmed, no specifier changed", 2, 0, 7, CHARM_T, CHARM_START_EA, CHARM_START_EA, 0, TRUE, 0 },
    };
    Game().m_cOptions.m_nEffectTextLevel |= 8;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        LONG nSourceId = -1;
        if (row.nCharmerEA != 0) {
            CGameSprite& charmer = Add(CPoint(400, 300));
            charmer.m_typeAI.m_ea = row.nCharmerEA;
            nSourceId = charmer.m_id;
        }
        ClearMessages();
        CGameEffect* p = Charm(c, nSourceId, row.nParam1, row.nParam2, row.nTiming);
        EXPECT_EQ(p != nullptr, row.bStays);
        EXPECT_EQ(c.m_typeAI.GetEA(), row.nEA);
        EXPECT_EQ(c.GetLiveTypeAI().GetEA(), row.nEA);
        EXPECT_EQ(c.m_typeAIPersistent.GetEA(), row.nStartEA);
        EXPECT_EQ(c.m_derivedStats.m_generalState & CHARM_CHARMED, CHARM_CHARMED);
        EXPECT_EQ(c.m_baseStats.m_generalState & CHARM_CHARMED, row.nBase);
        EXPECT_EQ(c.m_derivedStats.m_nStat149, row.nParam2 == 5 ? 1 : 0);
        auto pText = Make(5, row.nParam1, row.nParam2, row.nTiming, 30);
        ClearMessages();
        pText->DisplayFeedback(&c);
        const auto texts = Sent<CMessageDisplayTextRef>();
        if (row.nText == 0) {
            EXPECT_TRUE(texts.empty());
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0]->m_strText, row.nText);
        }
        if (p != nullptr) {
            // The charm holds through the next pass, which puts the start type back first; once
            // the charm is gone the creature has its start type.
            Pass(c);
            EXPECT_EQ(c.m_typeAI.GetEA(), row.nEA);
            c.m_timedEffects.RemoveAt(c.m_timedEffects.Find(p, nullptr));
            delete p;
            Pass(c);
            EXPECT_EQ(c.m_typeAI.GetEA(), row.nStartEA);
            EXPECT_EQ(c.m_derivedStats.m_generalState & CHARM_CHARMED, 0u);
        }
    }

    // A charm that asks for GENERAL 4 on a creature of GENERAL 1 changes nothing and shows no
    // text.
    CGameSprite& c = Add();
    c.m_typeAI.m_general = 1;
    c.m_typeAIPersistent.m_general = 1;
    c.m_typeAIOriginal.m_general = 1;
    ClearMessages();
    CGameEffect* p = Charm(c, -1, 4, 0, CHARM_T);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(c.m_typeAI.GetEA(), CHARM_START_EA);
    EXPECT_EQ(c.m_derivedStats.m_generalState & CHARM_CHARMED, 0u);
    p->DisplayFeedback(&c);
    EXPECT_TRUE(Sent<CMessageDisplayTextRef>().empty());
}

// The EA chosen at the first application travels with the saved effect: loaded into a game where
// the charmer is gone (or has changed sides), the charm gives the same EA.
TEST_F(CGameEffectCharmTest, SavedCharmKeepsItsEAWithoutItsCharmer)
{
    CGameSprite& c = Add();
    CGameSprite& charmer = Add(CPoint(400, 300));
    charmer.m_typeAI.m_ea = 255;
    CGameEffect* p = Charm(c, charmer.m_id, 0, 0, CHARM_T);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(c.m_typeAI.GetEA(), 254);

    std::array<BYTE, CGameEffectBase::SIZE> block {};
    p->WriteRecord(block.data());
    charmer.m_typeAI.m_ea = 2;
    for (const LONG nSourceId : std::vector<LONG> { charmer.m_id, -1, 0x7FFF0000 }) {
        SCOPED_TRACE(nSourceId);
        CGameSprite& d = Add(CPoint(300, 260));
        std::unique_ptr<CGameEffect> pLoaded(CGameEffect::CreateFromBytes(block.data(), block.size()));
        ASSERT_NE(pLoaded, nullptr);
        pLoaded->m_sourceId = nSourceId;
        pLoaded->ApplyEffect(&d);
        EXPECT_EQ(d.m_typeAI.GetEA(), 254);
        EXPECT_EQ(pLoaded->m_diceCount, 255);
    }
}

TEST_F(CGameEffectCharmTest, AlignmentReversalAndChange)
{
    struct Row {
        BYTE nAlign;
        BYTE nReversed;
    };
    const Row rows[] = {
        { 0x11, 0x33 }, { 0x33, 0x11 }, { 0x12, 0x32 }, { 0x32, 0x12 }, { 0x13, 0x31 }, { 0x31, 0x13 },
        { 0x21, 0x23 }, { 0x23, 0x21 }, { 0x22, 0x22 }, { 0x01, 0x00 }, { 0x00, 0x00 }, { 0xFF, 0x00 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.nAlign));
        EXPECT_EQ(CGameEffectAlignmentReversal::Reverse(row.nAlign), row.nReversed);
    }

    // Timed: the three types while it lasts, the start type back after it; permanent: the start
    // type too, and the effect ends.
    for (const DWORD nTiming : std::vector<DWORD> { CHARM_T, CHARM_P }) {
        SCOPED_TRACE(nTiming);
        CGameSprite& c = Add();
        c.m_typeAIPersistent.m_align = 0x12;
        Pass(c);
        ASSERT_EQ(c.m_typeAI.m_align, 0x12);
        CGameEffect* p = Give(c, 56, 0, 0, nTiming, 30);
        EXPECT_EQ(p == nullptr, nTiming == CHARM_P);
        EXPECT_EQ(c.m_typeAI.m_align, 0x32);
        EXPECT_EQ(c.GetLiveTypeAI().m_align, 0x32);
        EXPECT_EQ(c.m_typeAIPersistent.m_align, nTiming == CHARM_P ? 0x32 : 0x12);
        Pass(c);
        EXPECT_EQ(c.m_typeAI.m_align, 0x32);

        CGameSprite& d = Add(CPoint(330, 200));
        CGameEffect* q = Give(d, 57, 0, 0x113, nTiming, 30);
        EXPECT_EQ(q == nullptr, nTiming == CHARM_P);
        EXPECT_EQ(d.m_typeAI.m_align, 0x13);
        EXPECT_EQ(d.GetLiveTypeAI().m_align, 0x13);
        EXPECT_EQ(d.m_typeAIPersistent.m_align, nTiming == CHARM_P ? 0x13 : d.m_typeAIPersistent.m_align);
    }
}

} // namespace
