// The small operations the one-image families (effects, birds, simple figures, low and high
// ambient creatures) and the several-group 0x7000 monsters answer alike: lying down, infravision,
// the area list, the move type, mirroring with "Sprite Mirror" off and on, stepping back below
// frame 0, waking forwards or backwards and the extra layer's name.
#include "CAnimationBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CAmbientAnimation.h"
#include "CEffectAnimation.h"
#include "CFlyingAnimation.h"
#include "CMonsterAnimation7000A.h"
#include "CSimpleCharacterAnimation.h"
#include "MonsterAnimationSuite.h"

namespace MAT = MonsterAnimationTest;

namespace {

using IO_Maker = std::function<CAnimationBase*()>;

IO_Maker IO_Effect(WORD nId)
{
    return [nId] { return new CEffectAnimation(nId, MAT::kColours, 0); };
}
IO_Maker IO_Flying(WORD nId)
{
    return [nId] { return new CFlyingAnimation(nId, MAT::kColours, 0); };
}
IO_Maker IO_Simple(WORD nId)
{
    return [nId] { return new CSimpleCharacterAnimation(nId, MAT::kColours, 0); };
}
IO_Maker IO_Low(WORD nId)
{
    return [nId] { return new CAmbientAnimationLow(nId, MAT::kColours, 0); };
}
IO_Maker IO_High(WORD nId)
{
    return [nId] { return new CAmbientAnimationHigh(nId, MAT::kColours, 0); };
}
IO_Maker IO_SeveralGroup(WORD nId)
{
    return [nId] { return new CMonsterAnimation7000A(nId, MAT::kColours, 0); };
}

// The body cell drawn now of any of the six families.
CVidCell* IO_BodyCell(CAnimationBase* pAnim)
{
    if (auto* p = dynamic_cast<CEffectAnimation*>(pAnim)) {
        return p->m_currentVidCell;
    }
    if (auto* p = dynamic_cast<CSingleBodyAnimation*>(pAnim)) {
        return p->m_currentVidCell;
    }
    if (auto* p = dynamic_cast<CMonsterAnimation7000A*>(pAnim)) {
        return p->m_currentVidCell;
    }
    return nullptr;
}

// -1: the family keeps the base answer, not checked here.
const int IO_SKIP = -1;

} // namespace

class CInlineOperationsTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite()
    {
        StartSet([](MonsterBamSet& bams) {
            bams.Bam("SPRING", 18).Bam("AEAGG1", 18).Bam("SNOMC", 80).Bam("LHFC", 80);
            for (const char* szPrefix : { "ACOW", "ABAT", "ACAT" }) {
                bams.Bam(std::string(szPrefix) + "G1", 48).Bam(std::string(szPrefix) + "G1E", 48);
            }
            for (const char* szName : { "MEAEG1", "MEAEG2", "MEASG1", "MEASG2" }) {
                bams.Bam(szName, 72);
            }
        });
    }
    static void TearDownTestSuite() { StopSet(); }
};

// What each family answers for lying down, infravision, the area list and the move type: birds
// are on the top list, move straight, never lie down and are not seen by infravision; the bat is
// the one high ambient creature infravision misses; effects lie down and are never seen.
TEST_F(CInlineOperationsTest, ListsLyingDownAndInfravision)
{
    struct Row {
        const char* szCase;
        IO_Maker make;
        int nCanLieDown;
        int nInfravision;
        int nListType;
        int nMoveType;
    };
    const Row aRows[] = {
        { "effect", IO_Effect(0x0000), TRUE, FALSE, IO_SKIP, IO_SKIP },
        { "bird", IO_Flying(0xD000), FALSE, FALSE, CAnimationBase::LIST_TOP, 1 },
        { "bird kind 2", IO_Flying(0xD200), FALSE, FALSE, CAnimationBase::LIST_TOP, 1 },
        { "simple figure that stands", IO_Simple(0x4000), FALSE, IO_SKIP, IO_SKIP, IO_SKIP },
        { "simple figure that lies", IO_Simple(0x4410), TRUE, IO_SKIP, IO_SKIP, IO_SKIP },
        { "high ambient bat 0xC500", IO_High(0xC500), IO_SKIP, FALSE, CAnimationBase::LIST_TOP, 1 },
        { "high ambient 0xC000 on the front list", IO_High(0xC000), IO_SKIP, TRUE, CAnimationBase::LIST_FRONT,
            1 },
        { "high ambient cat", IO_High(0xC100), IO_SKIP, TRUE, CAnimationBase::LIST_FRONT, 0 },
        { "several-group monster", IO_SeveralGroup(0x7300), TRUE, TRUE, IO_SKIP, 1 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CAnimationBase> pAnim(r.make());
        if (r.nCanLieDown != IO_SKIP) {
            EXPECT_EQ(pAnim->CanLieDown(), r.nCanLieDown);
        }
        if (r.nInfravision != IO_SKIP) {
            EXPECT_EQ(pAnim->DetectedByInfravision(), r.nInfravision);
        }
        if (r.nListType != IO_SKIP) {
            EXPECT_EQ(pAnim->GetListType(), r.nListType);
        }
        if (r.nMoveType != IO_SKIP) {
            EXPECT_EQ(pAnim->GetMoveType(), r.nMoveType);
        }
    }
}

// Which directions draw mirrored: effects, birds and the several-group monsters above 8 whatever
// "Sprite Mirror" says; the ambient creatures only with "Sprite Mirror", the low ones above 7 and
// the high ones above 9.
TEST_F(CInlineOperationsTest, MirroredDirections)
{
    struct Row {
        const char* szCase;
        IO_Maker make;
        SHORT nFirstMirroredOff; // 16: none
        SHORT nFirstMirroredOn;
    };
    const Row aRows[] = {
        { "effect", IO_Effect(0x0000), 9, 9 },
        { "bird", IO_Flying(0xD000), 9, 9 },
        { "low ambient", IO_Low(0xB000), 16, 8 },
        { "high ambient", IO_High(0xC100), 16, 10 },
        { "several-group monster", IO_SeveralGroup(0x7300), 9, 9 },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        for (BOOL bMirror : { FALSE, TRUE }) {
            SCOPED_TRACE(bMirror ? "Sprite Mirror on" : "Sprite Mirror off");
            MAT::SpriteMirror mirror(bMirror);
            std::unique_ptr<CAnimationBase> pAnim(r.make());
            const SHORT nFirst = bMirror ? r.nFirstMirroredOn : r.nFirstMirroredOff;
            for (SHORT nDirection = 0; nDirection < 16; nDirection++) {
                pAnim->ChangeDirection(nDirection);
                EXPECT_EQ(bool(pAnim->IsMirroring()), nDirection >= nFirst) << nDirection;
            }
        }
    }
}

// A step back from frame 0 leaves 65535 (no lower bound), which on a cycle of three frames is not
// its first frame; the several-group monster wakes forwards only as 0x7F3D; an unarmed one names
// no extra layer.
TEST_F(CInlineOperationsTest, FramesWakingAndTheExtraLayer)
{
    struct Row {
        const char* szCase;
        IO_Maker make;
    };
    const Row aRows[] = {
        { "bird", IO_Flying(0xD000) },
        { "simple figure", IO_Simple(0x4000) },
        { "low ambient", IO_Low(0xB000) },
        { "high ambient", IO_High(0xC100) },
        { "several-group monster", IO_SeveralGroup(0x7300) },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        std::unique_ptr<CAnimationBase> pAnim(r.make());
        CVidCell* const pCell = IO_BodyCell(pAnim.get());
        ASSERT_NE(pCell, nullptr);
        ASSERT_NE(pCell->m_cResCell.GetRes(), nullptr);
        pCell->SetFrame(0);
        EXPECT_TRUE(pAnim->IsBeginningOfSequence());
        pAnim->DecrementFrame();
        EXPECT_EQ(static_cast<WORD>(pCell->m_nCurrentFrame), 65535);
        EXPECT_FALSE(pAnim->IsBeginningOfSequence());
        pAnim->IncrementFrame();
        EXPECT_EQ(pCell->m_nCurrentFrame, 0);
        EXPECT_TRUE(pAnim->IsBeginningOfSequence());
    }

    struct AwakeRow {
        WORD nId;
        SHORT bReversed;
    };
    for (const AwakeRow& r :
        { AwakeRow { 0x7F3D, FALSE }, AwakeRow { 0x7300, TRUE }, AwakeRow { 0x7F3B, TRUE } }) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        CMonsterAnimation7000A anim(r.nId, MAT::kColours, 0);
        EXPECT_EQ(anim.GetAwakeInReverse(), r.bReversed);
    }

    CMonsterAnimation7000A unarmed(0x7300, MAT::kColours, 0);
    CString sBody, sExtra("x"), s3("x"), s4("x");
    EXPECT_TRUE(unarmed.GetCurrentResRefs(sBody, sExtra, s3, s4));
    EXPECT_EQ(MAT::Str(sBody), "MEAEG1");
    EXPECT_EQ(MAT::Str(sExtra), "");
    EXPECT_EQ(MAT::Str(s3) + MAT::Str(s4), "");
}
