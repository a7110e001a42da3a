// The animation factory: the class of every id family, the ids no table has, the facing handed
// on, the stored id, constructors called with refused ids, and creature files naming them.
#include "CAnimationBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "CAmbientAnimation.h"
#include "CCharacterAnimation.h"
#include "CEffectAnimation.h"
#include "CFlyingAnimation.h"
#include "CGameSprite.h"
#include "CMonsterAnimation1000A.h"
#include "CMonsterAnimation3000.h"
#include "CSimpleCharacterAnimation.h"
#include "CreBuilder.h"
#include "ErrLogCapture.h"
#include "GameRecordSupport.h"
#include "MonsterAnimationSuite.h"

using namespace MonsterAnimationTest;

namespace {

// The class of an animation by its name, without the compiler's decoration.
std::string AnimationFactoryClass(const CAnimationBase* pAnim)
{
    if (pAnim == nullptr) {
        return "NULL";
    }
    if (dynamic_cast<const CEffectAnimation*>(pAnim) != nullptr) {
        return "CEffectAnimation";
    }
    if (dynamic_cast<const CFlyingAnimation*>(pAnim) != nullptr) {
        return "CFlyingAnimation";
    }
    if (dynamic_cast<const CSimpleCharacterAnimation*>(pAnim) != nullptr) {
        return "CSimpleCharacterAnimation";
    }
    if (dynamic_cast<const CAmbientAnimationLow*>(pAnim) != nullptr) {
        return "CAmbientAnimationLow";
    }
    if (dynamic_cast<const CAmbientAnimationHigh*>(pAnim) != nullptr) {
        return "CAmbientAnimationHigh";
    }
    if (dynamic_cast<const CCharacterAnimation*>(pAnim) != nullptr) {
        return "CCharacterAnimation";
    }
    const std::string sName = typeid(*pAnim).name();
    for (const char* szClass : { "CCharacterAnimationOld", "CMonsterAnimation1000B", "CMonsterAnimation1000C",
             "CMonsterAnimationE000", "CMonsterAnimation7000A", "CMonsterAnimation7000B",
             "CMonsterAnimation8000", "CMonsterAnimation9000", "CMonsterAnimationA000", "CMonsterAnimation2000",
             "CMonsterAnimation1000A", "CMonsterAnimation3000" }) {
        if (sName.find(szClass) != std::string::npos) {
            return szClass;
        }
    }
    return sName;
}

// The direction a family stored (-1 for a family that keeps none).
int AnimationFactoryDirection(CAnimationBase* pAnim)
{
    if (auto* p = dynamic_cast<CEffectAnimation*>(pAnim)) {
        return p->m_currentDirection;
    }
    if (auto* p = dynamic_cast<CSingleBodyAnimation*>(pAnim)) {
        return p->m_currentDirection;
    }
    if (auto* p = dynamic_cast<CCharacterAnimation*>(pAnim)) {
        return p->m_currentBamDirection;
    }
    if (auto* p = dynamic_cast<CMonsterAnimation1000A*>(pAnim)) {
        return p->m_currentBamDirection;
    }
    if (auto* p = dynamic_cast<CMonsterAnimation3000*>(pAnim)) {
        return p->m_currentBamDirection;
    }
    return -1;
}

} // namespace

class CAnimationFactoryTest : public MonsterAnimationSuite {
protected:
    static void SetUpTestSuite()
    {
        StartSet([](MonsterBamSet& bams) { bams.Bam("AEAGG1", 18).Bam("SNOMC", 80); });
    }
    static void TearDownTestSuite() { StopSet(); }
};

// Each family's table decides: the class of the top nibble for the ids it has, NULL with one log
// line naming the id for the others; the facing reaches the family modulo 16 and the id is kept
// as passed.
TEST_F(CAnimationFactoryTest, EveryIdGetsTheClassOfItsTable)
{
    struct Row {
        WORD nId;
        const char* szClass;
    };
    const Row aRows[] = {
        // effects: the kinds and their listed s and b
        { 0x0000, "CEffectAnimation" }, { 0x0034, "CEffectAnimation" }, { 0x0005, "NULL" },
        { 0x01FF, "CEffectAnimation" }, { 0x0240, "CEffectAnimation" }, { 0x0250, "NULL" },
        { 0x0320, "CEffectAnimation" }, { 0x0410, "CEffectAnimation" }, { 0x0420, "NULL" },
        { 0x0520, "CEffectAnimation" }, { 0x0530, "NULL" }, { 0x0610, "CEffectAnimation" },
        { 0x0620, "NULL" }, { 0x0710, "CEffectAnimation" }, { 0x0810, "CEffectAnimation" },
        { 0x0910, "CEffectAnimation" }, { 0x0901, "NULL" }, { 0x0A14, "CEffectAnimation" },
        { 0x0A15, "NULL" }, { 0x0A22, "NULL" }, { 0x0A24, "CEffectAnimation" }, { 0x0BF4, "CEffectAnimation" },
        { 0x0B05, "NULL" }, { 0x0C10, "CEffectAnimation" }, { 0x0C01, "NULL" }, { 0x0D00, "NULL" },
        { 0x0E00, "NULL" }, { 0x0F12, "NULL" },
        // simple figures
        { 0x4000, "CSimpleCharacterAnimation" }, { 0x4010, "CSimpleCharacterAnimation" },
        { 0x4001, "NULL" }, { 0x4003, "NULL" }, { 0x4101, "CSimpleCharacterAnimation" },
        { 0x48FF, "CSimpleCharacterAnimation" }, { 0x4900, "NULL" },
        // ambient creatures and birds
        { 0xB000, "CAmbientAnimationLow" }, { 0xB7FF, "CAmbientAnimationLow" }, { 0xB800, "NULL" },
        { 0xC000, "CAmbientAnimationHigh" }, { 0xCB10, "CAmbientAnimationHigh" }, { 0xCC00, "NULL" },
        { 0xD000, "CFlyingAnimation" }, { 0xD4FF, "CFlyingAnimation" }, { 0xD500, "NULL" },
        // the paper dolls; class digit 4 with race 7 and above is not the older layout
        { 0x5000, "CCharacterAnimation" }, { 0x5407, "NULL" }, { 0x5203, "NULL" },
        // the four-part monsters (second digit 0 or 1, any low byte) and the hole dweller
        { 0x1000, "CMonsterAnimation1000A" }, { 0x10FF, "CMonsterAnimation1000A" },
        { 0x1100, "CMonsterAnimation1000A" }, { 0x11FF, "CMonsterAnimation1000A" },
        { 0x3000, "CMonsterAnimation3000" }, { 0x30FF, "CMonsterAnimation3000" }, { 0x3100, "NULL" },
        { 0x3FFF, "NULL" },
        // the split-file monsters, the dragons, the 0xE000 monsters and the older character layout
        { 0x1300, "CMonsterAnimation1000B" }, { 0x13FF, "CMonsterAnimation1000B" },
        { 0x1200, "CMonsterAnimation1000C" }, { 0x1208, "CMonsterAnimation1000C" },
        { 0x1213, "CMonsterAnimation1000C" },
        { 0xE000, "CMonsterAnimationE000" }, { 0xE01F, "CMonsterAnimationE000" },
        { 0xE0F2, "CMonsterAnimationE000" }, { 0xE092, "CMonsterAnimationE000" },
        { 0xE230, "CMonsterAnimationE000" }, { 0xE840, "CMonsterAnimationE000" },
        { 0xEF00, "CMonsterAnimationE000" }, { 0xEFFF, "CMonsterAnimationE000" },
        { 0x5400, "CCharacterAnimationOld" }, { 0x5406, "CCharacterAnimationOld" },
        { 0x54F3, "CCharacterAnimationOld" }, { 0x6400, "CCharacterAnimationOld" },
        { 0x6406, "CCharacterAnimationOld" },
        // refused: dragons' low digits above 8 and the 0x1000 second digits no class has; the
        // 0xE000 kinds and variants without a row
        { 0x1209, "NULL" }, { 0x120F, "NULL" }, { 0x1400, "NULL" }, { 0x1F00, "NULL" },
        { 0xE030, "NULL" }, { 0xE0F3, "NULL" }, { 0xE0FF, "NULL" }, { 0xE100, "NULL" }, { 0xE240, "NULL" },
        { 0xE850, "NULL" }, { 0xEE20, "NULL" },
        // no family
        { 0xF000, "NULL" }, { 0xFFFF, "NULL" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        ErrLogCapture log;
        std::unique_ptr<CAnimationBase> pAnim(CAnimationBase::Create(r.nId, kColours, 0x11));
        EXPECT_EQ(AnimationFactoryClass(pAnim.get()), r.szClass);
        if (pAnim == nullptr) {
            EXPECT_EQ(log.NewLines(), 1);
            char szId[8];
            snprintf(szId, sizeof(szId), "0x%04X", r.nId);
            EXPECT_NE(log.NewText().find(szId), std::string::npos) << log.NewText();
            continue;
        }
        EXPECT_EQ(pAnim->m_animationID, r.nId);
        const int nDirection = AnimationFactoryDirection(pAnim.get());
        if (nDirection >= 0) {
            EXPECT_EQ(nDirection, 1); // facing 17
        }
    }
}

// The monster families of 0x7000, 0x8000, 0x9000, 0xA000 and 0x2000: their rows build the named
// class (0x7000 splits by the several-group test), and the ids their tables do not list get no
// animation.
TEST_F(CAnimationFactoryTest, TheMonsterFamiliesHaveTheirRows)
{
    struct Row {
        WORD nId;
        const char* szClass;
    };
    const Row aRows[] = {
        { 0x7300, "CMonsterAnimation7000A" },
        { 0x7F00, "CMonsterAnimation7000A" },
        { 0x7204, "CMonsterAnimation7000A" },
        { 0x7600, "CMonsterAnimation7000B" },
        { 0x7800, "CMonsterAnimation7000B" },
        { 0x7D00, "CMonsterAnimation7000B" },
        { 0x7201, "CMonsterAnimation7000B" },
        { 0x8000, "CMonsterAnimation8000" },
        { 0x9000, "CMonsterAnimation9000" },
        { 0xA000, "CMonsterAnimationA000" },
        { 0x2000, "CMonsterAnimation2000" },
        { 0x9100, "NULL" },
        { 0x8200, "NULL" },
        { 0xA300, "NULL" },
        { 0x2400, "NULL" },
        { 0x7F1A, "NULL" },
        { 0x7F40, "NULL" },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        std::unique_ptr<CAnimationBase> pAnim(CAnimationBase::Create(r.nId, kColours, 0));
        if (std::string(r.szClass) == "NULL") {
            EXPECT_EQ(pAnim, nullptr);
            continue;
        }
        ASSERT_NE(pAnim, nullptr);
        EXPECT_EQ(AnimationFactoryClass(pAnim.get()), r.szClass);
        EXPECT_EQ(pAnim->m_animationID, r.nId);
    }
}

// The split tests of the family digits that hold several classes. 0x1000: the second digit alone
// decides (four-part for 0 and 1, split-file for 3, nine-part for the rest); 0x5000 and 0x6000:
// class digit 4 with race digits 0 to 6 is the older layout, whatever the sex digit.
TEST_F(CAnimationFactoryTest, TheSplitTestsReadTheirDigits)
{
    struct Row {
        WORD nId;
        BOOL b1000BC;
        BOOL b1000B;
        BOOL bNewCharacter;
    };
    const Row aRows[] = {
        { 0x1000, FALSE, FALSE, TRUE },
        { 0x11FF, FALSE, FALSE, TRUE },
        { 0x1200, TRUE, FALSE, TRUE },
        { 0x1300, TRUE, TRUE, TRUE },
        { 0x13FF, TRUE, TRUE, TRUE },
        { 0x1F00, TRUE, FALSE, TRUE },
        { 0x5400, TRUE, FALSE, FALSE },
        { 0x5406, TRUE, FALSE, FALSE },
        { 0x54F6, TRUE, FALSE, FALSE },
        { 0x6400, TRUE, FALSE, FALSE },
        { 0x6436, TRUE, FALSE, FALSE },
        { 0x5407, TRUE, FALSE, TRUE },
        { 0x6417, TRUE, FALSE, TRUE },
        { 0x5000, FALSE, FALSE, TRUE },
        { 0x6306, TRUE, TRUE, TRUE },
        { 0x5B00, TRUE, FALSE, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        EXPECT_EQ(IsMonsterAnimation1000BC(r.nId), r.b1000BC);
        EXPECT_EQ(IsMonsterAnimation1000B(r.nId), r.b1000B);
        EXPECT_EQ(IsNewCharacterAnimation(r.nId), r.bNewCharacter);
    }
    // Every 0x1000 id: the low byte never counts.
    for (WORD nId = 0x1000; nId <= 0x1FFF; nId++) {
        const WORD nKind = (nId >> 8) & 0xF;
        ASSERT_EQ(IsMonsterAnimation1000BC(nId), nKind > 1) << std::hex << nId;
        ASSERT_EQ(IsMonsterAnimation1000B(nId), nKind == 3) << std::hex << nId;
    }
}

// A family constructor called with an id its table refuses logs it, keeps its defaults and binds
// nothing; its operations change nothing and stop nothing.
TEST_F(CAnimationFactoryTest, ARefusedIdBuildsAnAnimationWithoutImages)
{
    struct Row {
        const char* szCase;
        std::function<CAnimationBase*()> make;
    };
    const Row aRows[] = {
        { "effect kind 13", [] { return new CEffectAnimation(0x0D00, kColours, 3); } },
        { "bird kind 5", [] { return new CFlyingAnimation(0xD500, kColours, 3); } },
        { "figure 0x4001", [] { return new CSimpleCharacterAnimation(0x4001, kColours, 3); } },
        { "low ambient kind 8", [] { return new CAmbientAnimationLow(0xB800, kColours, 3); } },
        { "high ambient kind 12", [] { return new CAmbientAnimationHigh(0xCC00, kColours, 3); } },
        { "four-part monster kind 2", [] { return new CMonsterAnimation1000A(0x1200, kColours, 3); } },
        { "hole dweller kind 1", [] { return new CMonsterAnimation3000(0x3100, kColours, 3); } },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(r.szCase);
        ErrLogCapture log;
        std::unique_ptr<CAnimationBase> pAnim(r.make());
        EXPECT_EQ(log.NewLines(), 1) << log.NewText();
        EXPECT_TRUE(pAnim->CAnimationBase::m_resRef.IsEmpty());
        CString sBody = "x", s2, s3, s4;
        pAnim->GetCurrentResRefs(sBody, s2, s3, s4);
        EXPECT_TRUE(sBody.IsEmpty() || sBody == "x");
        log.Mark();
        pAnim->SetSequence(10);
        pAnim->ChangeDirection(12);
        pAnim->IncrementFrame();
        pAnim->DecrementFrame();
        pAnim->SetColorRangeAll(9);
        pAnim->SetColorEffectAll(0, 0x808080, 4);
        pAnim->ClearColorEffectsAll();
        RECT rFrame = { 1, 1, 1, 1 };
        POINT centre = { 1, 1 };
        pAnim->GetCurrentCenter(rFrame, centre, 0);
        EXPECT_EQ(rFrame.right, 0);
        EXPECT_EQ(rFrame.bottom, 0);
        EXPECT_EQ(log.NewLines(), 0) << log.NewText();
    }
}

// A creature file whose animation id no table has is refused; one that names a family's id is
// read.
TEST_F(CAnimationFactoryTest, ACreatureFileNamingARefusedIdIsRefused)
{
    struct Row {
        WORD nId;
        BOOL bValid;
    };
    const Row aRows[] = {
        { 0xF000, FALSE }, { 0x4001, FALSE }, { 0x0D00, FALSE }, { 0xD500, FALSE }, { 0xB800, FALSE },
        { 0x5203, FALSE }, { 0x4000, TRUE }, { 0xD000, TRUE }, { 0x0610, TRUE }, { 0x3100, FALSE },
        { 0x1209, FALSE }, { 0x1000, TRUE }, { 0x3000, TRUE },
    };
    for (const Row& r : aRows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.nId);
        CreBuilder cre;
        cre.Animation(r.nId);
        const std::vector<BYTE> a = cre.Bytes();
        ErrLogCapture log;
        {
            CGameSprite sprite(a.data(), static_cast<LONG>(a.size()));
            EXPECT_EQ(sprite.IsValid(), r.bValid);
        }
        if (!r.bValid) {
            EXPECT_NE(log.NewText().find("no animation family takes"), std::string::npos) << log.NewText();
        }
    }
    s_pGame->m_nCharacters = 0;
    GameRecordSupport::ClearGame(*s_pGame);
}
