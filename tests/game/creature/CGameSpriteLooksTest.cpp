// A creature's looks and standing set from outside its own update: the portrait-state message, the
// colours of its sprite effects, the class abilities granted anew by a kit change or a fall from
// grace, the object-type reset, and what a hand-over to another controller resets.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CAnimationBase.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageSetPortraitState.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD LOOKS_ANIMATION = 0x7F01;

void ParseTable(C2DArray& table, const char* szText)
{
    table.Parse(szText, static_cast<int>(std::strlen(szText)), FALSE);
}

class CGameSpriteLooksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* sz : { "BLOODL", "SPFIRIMP", "SPBURN", "SPSHKIMP", "SPSPARKS" }) {
            BamBuilder bam;
            BamFrameSpec frame;
            frame.nWidth = 1;
            frame.nHeight = 1;
            frame.aPixels = { 2 };
            bam.AddFrame(frame);
            bam.AddSequence(std::vector<WORD>(4, 0));
            m_bed.Set().Record(sz, "BAM", bam.Bam());
        }
        for (const char* sz : { "ZZPAL", "ZZFALL" }) {
            SSplFile spell;
            spell.nSpellType = 4;
            spell.nLevel = 1;
            spell.aAbilities.push_back(SSplAbility());
            std::vector<BYTE> bytes;
            std::string sError;
            EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
            m_bed.Set().Record(sz, "SPL", bytes);
        }
        SItmFile item;
        item.nItemType = 1;
        std::vector<BYTE> bytes;
        std::string sError;
        EXPECT_TRUE(CItmWriter::Build(item, bytes, sError)) << sError;
        m_bed.Set().Record("ZZCHARM", "ITM", bytes);
        m_bed.Build();
        CTestCallLog::Clear();
    }
    void TearDown() override { CTestCallLog::Clear(); }

    CGameSprite* NewCreature(BYTE nClass = 2)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(LOOKS_ANIMATION);
        cre.nClass = nClass;
        CGameSprite* p = m_bed.AddCreature(cre, CPoint(100, 100));
        EXPECT_NE(p, nullptr);
        return p;
    }

    // The memorised innate abilities, in list order.
    static std::vector<std::string> Innate(CGameSprite& sprite)
    {
        std::vector<std::string> a;
        for (POSITION pos = sprite.m_memorizedSpellsInnate[0].GetHeadPosition(); pos != nullptr;) {
            a.push_back(static_cast<const CCreatureFileMemorizedSpell*>(sprite.m_memorizedSpellsInnate[0].GetNext(pos))
                            ->m_spellId.GetTerminated()
                            .c_str());
        }
        return a;
    }

    CreatureTestBed m_bed;
};

// Each kind changes its own look and nothing else; an overlay switched on starts from its first
// frame; switching it on again while on keeps its place; unknown kinds change nothing.
TEST_F(CGameSpriteLooksTest, PortraitStateKindsSetTheirLook)
{
    CGameSprite* p = NewCreature();
    ASSERT_NE(p, nullptr);
    struct SCase {
        const char* szName;
        BYTE nKind;
        BYTE nValue;
        INT nOverlay; // index of m_overlays, -1 none
        BYTE nBlur;
        BYTE nShimmer;
        BYTE nMirrors;
        DWORD dwStateBits; // of 0x10 | 0x400000, after the run
    };
    const SCase cases[] = {
        { "blur on", 0, 1, -1, 1, 0, 0, 0 },
        { "shimmer of invisibility", 2, 1, -1, 1, 1, 0, 0x10 },
        { "three mirror images", 3, 3, -1, 1, 1, 3, 0x10 },
        { "shimmer of the other invisibility off", 9, 0, -1, 1, 0, 3, 0x10 },
        { "shimmer of the other invisibility on", 9, 1, -1, 1, 1, 3, 0x400010 },
        { "shimmer of invisibility off", 2, 0, -1, 1, 0, 3, 0x400000 },
        { "entangle on", 1, 1, 1, 1, 0, 3, 0x400000 },
        { "sanctuary on", 4, 1, 0, 1, 0, 3, 0x400000 },
        { "minor globe on", 5, 1, 2, 1, 0, 3, 0x400000 },
        { "shield on", 6, 1, 3, 1, 0, 3, 0x400000 },
        { "web on", 7, 1, 5, 1, 0, 3, 0x400000 },
        { "grease on", 8, 1, 4, 1, 0, 3, 0x400000 },
        { "unknown kind", 10, 1, -1, 1, 0, 3, 0x400000 },
        { "blur off, mirrors gone", 0, 0, -1, 0, 0, 3, 0x400000 },
        { "mirrors gone", 3, 0, -1, 0, 0, 0, 0x400000 },
    };
    const char* const aOverlays[] = { "Sanctry", "SPEntaCI", "MinorGlb", "SpShield", "GreaseD", "WebEntD" };
    for (INT n = 0; n < CGameSprite::NUM_OVERLAYS; n++) {
        ASSERT_STREQ(CGameSprite::OVERLAY_RESREFS[n], aOverlays[n]);
    }
    for (const SCase& tc : cases) {
        if (tc.nOverlay >= 0) {
            // A switched-on overlay starts again from its first frame.
            p->m_overlays[tc.nOverlay].m_cell.SetSequence(0);
            p->m_overlays[tc.nOverlay].m_cell.SetFrame(2);
        }
        CMessageSetPortraitState message(p->m_id, p->m_id, tc.nKind, tc.nValue);
        message.Run();
        EXPECT_EQ(p->m_bBlur, tc.nBlur) << tc.szName;
        EXPECT_EQ(p->m_bInvisibleShimmer, tc.nShimmer) << tc.szName;
        EXPECT_EQ(p->m_nMirrorImages, tc.nMirrors) << tc.szName;
        EXPECT_EQ(p->GetActiveStats()->m_generalState & 0x400010u, tc.dwStateBits) << tc.szName;
        if (tc.nOverlay >= 0) {
            EXPECT_TRUE(p->m_overlays[tc.nOverlay].m_bActive) << tc.szName;
            EXPECT_EQ(p->m_overlays[tc.nOverlay].m_cell.m_nCurrentFrame, 0) << tc.szName;
        }
    }
    // Every overlay is on now; one switched on again keeps its frame, one switched off is off.
    p->m_overlays[0].m_cell.SetFrame(2);
    CMessageSetPortraitState again(p->m_id, p->m_id, 4, 1);
    again.Run();
    EXPECT_EQ(p->m_overlays[0].m_cell.m_nCurrentFrame, 2);
    CMessageSetPortraitState off(p->m_id, p->m_id, 4, 0);
    off.Run();
    EXPECT_FALSE(p->m_overlays[0].m_bActive);
    EXPECT_TRUE(p->m_overlays[2].m_bActive) << "the other overlays stay";
    // A target that is gone changes nothing and does not fail.
    CMessageSetPortraitState none(p->m_id, 9999, 0, 1);
    EXPECT_FALSE(none.Run());
}

// Blood takes the animation's blood gradient, the two fires their flame gradients (67 or 71) with
// the edge gradient 65 on both cells, the shock cells their own colours again.
TEST_F(CGameSpriteLooksTest, SpriteEffectsTakeTheGradientsOfTheirKind)
{
    CGameSprite* p = NewCreature();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->m_animation.m_animation, nullptr);
    const BYTE nBlood = p->m_animation.m_animation->GetColorBlood();
    struct SCase {
        const char* szName;
        BYTE nKind;
        BYTE nParam;
        INT nRange0; // of the impact palette
        INT nRange1; // -1: not checked
        BOOL bPiecesColoured;
        BOOL bImpactColoured;
    };
    const SCase cases[] = {
        { "blood", 0, 3, nBlood, -1, FALSE, TRUE },
        { "fire", 1, 0, 67, 65, TRUE, TRUE },
        { "white fire", 3, 1, 71, 65, TRUE, TRUE },
        { "shock after fire", 2, 0, -1, -1, FALSE, FALSE },
        { "fire after shock", 1, 2, 67, 65, TRUE, TRUE },
    };
    for (const SCase& tc : cases) {
        p->StartSpriteEffect(tc.nKind, tc.nParam, 0);
        ASSERT_GT(p->m_nEffectTicks, 0) << tc.szName;
        EXPECT_EQ(p->m_cellEffect.m_bPaletteSet != FALSE, tc.bImpactColoured != FALSE) << tc.szName;
        if (tc.bImpactColoured) {
            EXPECT_EQ(p->m_palEffect.m_nType, CVidPalette::TYPE_RANGE) << tc.szName;
            EXPECT_EQ(p->m_palEffect.m_rangeColors[0], tc.nRange0) << tc.szName;
            if (tc.nRange1 >= 0) {
                EXPECT_EQ(p->m_palEffect.m_rangeColors[1], tc.nRange1) << tc.szName;
            }
        }
        if (tc.nKind != 0) {
            EXPECT_EQ(p->m_cellEffectPieces.m_bPaletteSet != FALSE, tc.bPiecesColoured != FALSE) << tc.szName;
        }
        if (tc.bPiecesColoured) {
            EXPECT_EQ(p->m_palEffectPieces.m_rangeColors[0], tc.nRange0) << tc.szName;
            EXPECT_EQ(p->m_palEffectPieces.m_rangeColors[1], tc.nRange1) << tc.szName;
        }
    }
}

// A kit change (274) takes the abilities away and grants them again; 289 only grants; a fall
// (281) moves a paladin to the fallen table and a redemption (283) back; each grants every level.
TEST_F(CGameSpriteLooksTest, KitChangesAndFallsGrantTheClassAbilitiesAnew)
{
    ParseTable(m_bed.Game().GetRuleTables().m_tCLABPA01, "2DA V1.0\n****\n L1 L2\nA GA_ZZPAL ****\n");
    ParseTable(m_bed.Game().GetRuleTables().m_tCLABPA05, "2DA V1.0\n****\n L1 L2\nA GA_ZZFALL ****\n");
    CGameSprite* p = NewCreature(6);
    ASSERT_NE(p, nullptr);
    p->m_baseStats.m_flags &= ~0x600u;
    p->m_derivedStats.m_nLevel1 = 2;
    p->GainClassAbilities(6, -1, FALSE);
    ASSERT_EQ(Innate(*p), (std::vector<std::string> { "ZZPAL" }));
    m_bed.Game().m_nReputation = 150;
    struct SCase {
        const char* szName;
        SHORT nAction;
        LONG n;
        std::vector<std::string> aInnate;
        DWORD dwFallen; // m_flags & 0x600
        WORD nKit;
    };
    const SCase cases[] = {
        { "kit change", 274, 7, { "ZZPAL" }, 0, 7 },
        { "kit change without removal", 289, 9, { "ZZPAL", "ZZPAL" }, 0, 9 },
        { "fall", 281, 0, { "ZZFALL" }, 0x200, 9 },
        { "redemption", 283, 0, { "ZZPAL" }, 0, 9 },
    };
    for (const SCase& tc : cases) {
        CAIAction action(tc.nAction);
        action.m_specificID = tc.n;
        p->SetCurrAction(action);
        p->ExecuteAction();
        EXPECT_EQ(Innate(*p), tc.aInnate) << tc.szName;
        EXPECT_EQ(p->m_baseStats.m_flags & 0x600u, tc.dwFallen) << tc.szName;
        EXPECT_EQ(p->m_baseStats.m_kitLow, tc.nKit) << tc.szName;
    }
}

// The object type comes back from its saved copy; the original keeps its own general byte.
TEST_F(CGameSpriteLooksTest, ResetAITypeRestoresTheSavedObjectType)
{
    CGameSprite* p = NewCreature();
    ASSERT_NE(p, nullptr);
    p->m_typeAIPersistent.m_ea = 200;
    p->m_typeAIPersistent.m_general = 1;
    p->m_typeAIPersistent.m_specific = 7;
    p->m_typeAI.m_ea = 5;
    p->m_typeAI.m_general = 3;
    p->m_typeAIOriginal.m_ea = 6;
    p->m_typeAIOriginal.m_general = 4;
    p->ResetAIType();
    EXPECT_EQ(p->m_typeAI.m_ea, 200);
    EXPECT_EQ(p->m_typeAI.m_general, 1);
    EXPECT_EQ(p->m_typeAI.m_specific, 7);
    EXPECT_EQ(p->m_typeAIOriginal.m_ea, 200);
    EXPECT_EQ(p->m_typeAIOriginal.m_specific, 7);
    EXPECT_EQ(p->m_typeAIOriginal.m_general, 4);
}

// A creature handed to a controller: its next update sends everything, its dialog state is
// (0, 1), and the item of its last miscellaneous slot is gone unless an effect 112 is there.
TEST_F(CGameSpriteLooksTest, AHandOverResetsTheCreaturesSharedState)
{
    struct SCase {
        const char* szName;
        BOOL bEffect112;
        BOOL bItemKept;
    };
    const SCase cases[] = { { "no effect 112", FALSE, FALSE }, { "an effect 112", TRUE, TRUE } };
    const SHORT nLast = CGameSprite::SLOT_MISC + 19;
    for (const SCase& tc : cases) {
        CGameSprite* p = NewCreature();
        ASSERT_NE(p, nullptr);
        p->m_equipment.m_items[nLast] = new CItem(CResRef("ZZCHARM"), 0, 0, 0, 0, 0);
        if (tc.bEffect112) {
            ITEM_EFFECT record;
            CGameEffect::ClearItemEffect(&record, 112);
            CGameEffect* pEffect = CGameEffect::CreateEffect(&record, p->m_pos, p->m_id, p->m_pos, -1);
            ASSERT_NE(pEffect, nullptr);
            p->m_timedEffects.AddTail(pEffect);
        }
        p->m_lastUpdate.m_bForceFull = FALSE;
        p->m_nDialogStateB = 5;
        p->m_nDialogStateC = 5;
        const LONG nRemote = 0x00700007 + (tc.bEffect112 ? 1 : 0);
        EXPECT_TRUE(m_bed.Game().m_cRemoteObjectArray.Add(0, nRemote, p->m_id, TRUE)) << tc.szName;
        EXPECT_TRUE(p->m_lastUpdate.m_bForceFull) << tc.szName;
        EXPECT_EQ(p->m_nDialogStateB, 0) << tc.szName;
        EXPECT_EQ(p->m_nDialogStateC, 1) << tc.szName;
        EXPECT_EQ(p->m_equipment.m_items[nLast] != nullptr, tc.bItemKept != FALSE) << tc.szName;
    }
}

} // namespace
