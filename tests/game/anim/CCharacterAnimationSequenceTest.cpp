// CCharacterAnimation: the sequences a paper-doll figure shows (image, group, split G1 file,
// start frame, what it answers) and its facings (column, mirroring, the part layers following).
#include "CCharacterAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BamBuilder.h"
#include "COmnGame.h"
#include "ErrLogCapture.h"
#include "PaperDollBamBuilder.h"
#include "PaperDollTestSuite.h"
#include "UiTestBed.h"
#include "win32/Random.h"

using namespace PaperDollTest;

class CCharacterAnimationSequenceTest : public PaperDollTestSuite {
protected:
    // One data set for the suite: the figures' BAMs and the colour gradient.
    static void SetUpTestSuite()
    {
        StartBed([](PaperDollBamBuilder& dolls) {
            dolls.Body("CHMB1").Body("CHMB2");
            dolls.Part("WQLSW", FALSE).Part("WQLS1", FALSE).Part("WQLH1", TRUE);
        });
    }
    static void TearDownTestSuite() { StopBed(); }

    // A figure of class digit 1, male, race 0 ("CHMB", weapon prefix "WQL").
    static std::unique_ptr<CCharacterAnimation> Make(WORD nId = 0x5100, WORD nFacing = 0)
    {
        return std::make_unique<CCharacterAnimation>(nId, kColours, nFacing);
    }
    // Weapon "SW" in the main hand, shield "S1" and helmet "H1".
    static void EquipAll(CCharacterAnimation& anim)
    {
        anim.EquipShield("S1", kColours);
        anim.EquipHelmet("H1", kColours);
        anim.EquipWeapon("SW", kColours, 0, kMelee);
    }

};

// Each abstract sequence picks its body image, group and split G1 file, and answers the sequence
// actually set; the values outside 1 to 16 act as the ready sequence with one log line each.
TEST_F(CCharacterAnimationSequenceTest, EachSequencePicksImageGroupAndAnswer)
{
    using SETUP = std::function<void(CCharacterAnimation&)>;
    const SETUP none = [](CCharacterAnimation&) {};
    struct Row {
        const char* szCase;
        SETUP setup;
        WORD nSequence;
        WORD nAnswer;
        const char* szBody;
        WORD nBamSequence;
        CHAR cSuffix;
        const char* szG1; // the G1 image afterwards
        int nLogLines;
    };
    const Row aRows[] = {
        { "slash after walking", [](CCharacterAnimation& a) { a.SetSequence(CCharacterAnimation::SEQ_WALK); },
            CCharacterAnimation::SEQ_SLASH, 0, "CHMB1A1", 0, 0, "CHMB1G11", 0 },
        { "backslash", none, CCharacterAnimation::SEQ_BACKSLASH, 0, "CHMB1A3", 0, 0, "CHMB1G1", 0 },
        { "jab", none, CCharacterAnimation::SEQ_JAB, 0, "CHMB1A5", 0, 0, "CHMB1G1", 0 },
        { "shoot", none, CCharacterAnimation::SEQ_SHOOT, 8, "CHMB1A1", 0, 0, "CHMB1G1", 0 },
        { "walk in armour 2 facing 3",
            [](CCharacterAnimation& a) {
                a.EquipArmor('2', kColours);
                a.ChangeDirection(3);
            },
            CCharacterAnimation::SEQ_WALK, 10, "CHMB2G11", 3, '1', "CHMB2G11", 0 },
        { "awake", none, CCharacterAnimation::SEQ_AWAKE, 1, "CHMB1G19", 81, '9', "CHMB1G19", 0 },
        { "damage", none, CCharacterAnimation::SEQ_DAMAGE, 4, "CHMB1G14", 36, '4', "CHMB1G14", 0 },
        { "die", none, CCharacterAnimation::SEQ_DIE, 5, "CHMB1G15", 45, '5', "CHMB1G15", 0 },
        { "twitch", none, CCharacterAnimation::SEQ_TWITCH, 9, "CHMB1G16", 54, '6', "CHMB1G16", 0 },
        { "sleep", none, CCharacterAnimation::SEQ_SLEEP, 16, "CHMB1G19", 90, '9', "CHMB1G19", 0 },
        { "ready two-handed",
            [](CCharacterAnimation& a) { a.EquipWeapon("SW", kColours, 0x2, kTwoHandedMelee); },
            CCharacterAnimation::SEQ_READY, 7, "CHMB1G13", 27, '3', "CHMB1G13", 0 },
        { "ready after walking", [](CCharacterAnimation& a) { a.SetSequence(CCharacterAnimation::SEQ_WALK); },
            CCharacterAnimation::SEQ_READY, 7, "CHMB1G1", 9, 0, "CHMB1G1", 0 },
        { "emerge", none, CCharacterAnimation::SEQ_EMERGE, 7, "CHMB1G1", 9, 0, "CHMB1G1", 0 },
        { "hide", none, CCharacterAnimation::SEQ_HIDE, 7, "CHMB1G1", 9, 0, "CHMB1G1", 0 },
        { "0", none, 0, 7, "CHMB1G1", 9, 0, "CHMB1G1", 1 },
        { "17", none, 17, 7, "CHMB1G1", 9, 0, "CHMB1G1", 1 },
        { "65535", none, 65535, 7, "CHMB1G1", 9, 0, "CHMB1G1", 1 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make();
        row.setup(*pAnim);
        ErrLogCapture log;
        EXPECT_EQ(pAnim->SetSequence(row.nSequence), row.nAnswer);
        EXPECT_EQ(log.NewLines(), row.nLogLines) << log.NewText();
        EXPECT_EQ(pAnim->m_currentVidCell, pAnim->m_currentVidCellBase);
        EXPECT_EQ(Name(pAnim->m_currentVidCell), row.szBody);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, row.nBamSequence);
        EXPECT_EQ(pAnim->m_g1Suffix, row.cSuffix);
        EXPECT_EQ(Name(&pAnim->m_g1VidCellBase), row.szG1);
    }
}

// Casting and conjuring show the casting image in one of four groups, hide weapon and shield and
// draw the helmet from its own casting image; dying and twitching hide every part and leave
// the parts' images as they were.
TEST_F(CCharacterAnimationSequenceTest, CastAndDeathHideTheirLayers)
{
    for (int nDraw = 0; nDraw < 4; nDraw++) {
        for (const WORD nSequence : { CCharacterAnimation::SEQ_CAST, CCharacterAnimation::SEQ_CONJURE }) {
            SCOPED_TRACE(testing::Message() << "sequence " << nSequence << ", draw " << nDraw);
            std::unique_ptr<CCharacterAnimation> pAnim = Make();
            EquipAll(*pAnim);
            pAnim->SetSequence(CCharacterAnimation::SEQ_WALK);
            srand(SeedFor({ { 4, nDraw } }));
            EXPECT_EQ(pAnim->SetSequence(nSequence), nSequence);
            const int nGroup = nDraw * 2 + (nSequence == CCharacterAnimation::SEQ_CAST ? 1 : 0);
            EXPECT_EQ(Name(pAnim->m_currentVidCell), "CHMB1CA");
            EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, nGroup * 9);
            EXPECT_EQ(pAnim->m_g1Suffix, 0);
            EXPECT_EQ(Name(&pAnim->m_g1VidCellBase), "CHMB1G11"); // not rebound
            EXPECT_FALSE(pAnim->m_renderWeapons);
            EXPECT_TRUE(pAnim->m_renderHelmet);
            EXPECT_EQ(pAnim->m_currentVidCellHelmet, &pAnim->m_caVidCellHelmetBase);
            EXPECT_EQ(Name(pAnim->m_currentVidCellHelmet), "WQLH1CA");
            EXPECT_EQ(pAnim->m_currentVidCellHelmet->m_nCurrentSequence, nGroup * 9);
            EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g1VidCellWeaponBase);
            EXPECT_EQ(pAnim->m_currentVidCellShield, &pAnim->m_g1VidCellShieldBase);
        }
    }
    for (const WORD nSequence : { CCharacterAnimation::SEQ_DIE, CCharacterAnimation::SEQ_TWITCH }) {
        SCOPED_TRACE(nSequence);
        std::unique_ptr<CCharacterAnimation> pAnim = Make();
        EquipAll(*pAnim);
        pAnim->SetSequence(CCharacterAnimation::SEQ_SLASH);
        pAnim->SetSequence(nSequence);
        EXPECT_FALSE(pAnim->m_renderWeapons);
        EXPECT_FALSE(pAnim->m_renderHelmet);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_a1VidCellWeaponBase);
        EXPECT_EQ(pAnim->m_currentVidCellShield, &pAnim->m_a1VidCellShieldBase);
        EXPECT_EQ(pAnim->m_currentVidCellHelmet, &pAnim->m_a1VidCellHelmetBase);
        EXPECT_EQ(pAnim->m_currentVidCellWeapon->m_nCurrentSequence, pAnim->m_currentVidCell->m_nCurrentSequence);
    }
}

// The parts follow the image of the sequence: G1 for walking, the attack image for the attacks;
// waking starts every present layer one frame before 0.
TEST_F(CCharacterAnimationSequenceTest, PartsFollowTheSequenceAndWakingStepsBack)
{
    struct Row {
        WORD nSequence;
        int nImage; // 0 G1, 1 to 3 the attack images
    };
    const Row aRows[] = { { CCharacterAnimation::SEQ_WALK, 0 }, { CCharacterAnimation::SEQ_SLASH, 1 },
        { CCharacterAnimation::SEQ_SHOOT, 1 }, { CCharacterAnimation::SEQ_BACKSLASH, 2 },
        { CCharacterAnimation::SEQ_JAB, 3 }, { CCharacterAnimation::SEQ_DAMAGE, 0 } };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.nSequence);
        std::unique_ptr<CCharacterAnimation> pAnim = Make(0x5100, 3);
        EquipAll(*pAnim);
        pAnim->SetSequence(row.nSequence);
        CCharacterAnimation& a = *pAnim;
        CVidCell* aWeapon[4] = { &a.m_g1VidCellWeaponBase, &a.m_a1VidCellWeaponBase, &a.m_a3VidCellWeaponBase,
            &a.m_a5VidCellWeaponBase };
        CVidCell* aShield[4] = { &a.m_g1VidCellShieldBase, &a.m_a1VidCellShieldBase, &a.m_a3VidCellShieldBase,
            &a.m_a5VidCellShieldBase };
        CVidCell* aHelmet[4] = { &a.m_g1VidCellHelmetBase, &a.m_a1VidCellHelmetBase, &a.m_a3VidCellHelmetBase,
            &a.m_a5VidCellHelmetBase };
        EXPECT_EQ(a.m_currentVidCellWeapon, aWeapon[row.nImage]);
        EXPECT_EQ(a.m_currentVidCellShield, aShield[row.nImage]);
        EXPECT_EQ(a.m_currentVidCellHelmet, aHelmet[row.nImage]);
        for (CVidCell* pPart : { a.m_currentVidCellWeapon, a.m_currentVidCellShield, a.m_currentVidCellHelmet }) {
            EXPECT_EQ(pPart->m_nCurrentSequence, a.m_currentVidCell->m_nCurrentSequence);
            EXPECT_EQ(pPart->m_nCurrentFrame, 0);
        }
        EXPECT_TRUE(a.m_renderWeapons && a.m_renderHelmet);
    }

    std::unique_ptr<CCharacterAnimation> pAnim = Make();
    EquipAll(*pAnim);
    EXPECT_EQ(pAnim->SetSequence(CCharacterAnimation::SEQ_AWAKE), CCharacterAnimation::SEQ_AWAKE);
    for (CVidCell* pCell : { pAnim->m_currentVidCell, pAnim->m_currentVidCellWeapon, pAnim->m_currentVidCellShield,
             pAnim->m_currentVidCellHelmet }) {
        EXPECT_EQ(static_cast<WORD>(pCell->m_nCurrentFrame), 65535);
    }
    EXPECT_FALSE(pAnim->IsBeginningOfSequence());
}

// Pausing lands in group 2 (60 %), 7 (37 %) or 8 (3 %); group 2 and the ready groups start at a
// random frame unless the body already showed that group from its G1 image.
TEST_F(CCharacterAnimationSequenceTest, PauseAndReadyChooseGroupAndStartFrame)
{
    using SETUP = std::function<void(CCharacterAnimation&)>;
    struct Row {
        const char* szCase;
        SETUP setup;
        WORD nSequence;
        std::vector<std::pair<int, int>> aDraws;
        const char* szBody;
        WORD nBamSequence;
        SHORT nFrame;
    };
    const SETUP pauseInGroup2 = [](CCharacterAnimation& a) {
        srand(SeedFor({ { 100, 10 }, { 4, 2 } }));
        a.SetSequence(CCharacterAnimation::SEQ_PAUSE);
        a.m_currentVidCell->SetFrame(3);
    };
    const SETUP walk = [](CCharacterAnimation& a) { a.SetSequence(CCharacterAnimation::SEQ_WALK); };
    const SETUP readyAfterWalk = [](CCharacterAnimation& a) {
        a.SetSequence(CCharacterAnimation::SEQ_WALK);
        a.SetSequence(CCharacterAnimation::SEQ_READY);
        a.m_currentVidCell->SetFrame(2);
    };
    const SETUP twoHanded = [](CCharacterAnimation& a) {
        a.EquipWeapon("SW", kColours, 0x2, kTwoHandedMelee);
        a.SetSequence(CCharacterAnimation::SEQ_WALK);
    };
    const Row aRows[] = {
        { "pause again in group 2", pauseInGroup2, CCharacterAnimation::SEQ_PAUSE, { { 100, 59 } }, "CHMB1G12", 18,
            0 },
        { "pause after walking", walk, CCharacterAnimation::SEQ_PAUSE, { { 100, 0 }, { 4, 3 } }, "CHMB1G12", 18, 3 },
        { "pause draws 60, 36", walk, CCharacterAnimation::SEQ_PAUSE, { { 100, 60 }, { 40, 36 } }, "CHMB1G17", 63,
            0 },
        { "pause draws 99, 37", walk, CCharacterAnimation::SEQ_PAUSE, { { 100, 99 }, { 40, 37 } }, "CHMB1G18", 72,
            0 },
        { "pause group 7 after group 2", pauseInGroup2, CCharacterAnimation::SEQ_PAUSE, { { 100, 70 }, { 40, 0 } },
            "CHMB1G17", 63, 0 },
        { "ready after walking", walk, CCharacterAnimation::SEQ_READY, { { 4, 1 } }, "CHMB1G1", 9, 1 },
        { "ready again", readyAfterWalk, CCharacterAnimation::SEQ_READY, {}, "CHMB1G1", 9, 0 },
        { "two-handed ready after walking", twoHanded, CCharacterAnimation::SEQ_READY, { { 4, 2 } }, "CHMB1G13", 27,
            2 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        std::unique_ptr<CCharacterAnimation> pAnim = Make();
        row.setup(*pAnim);
        // The draw that follows the row's (SeedFor leaves the generator after them): SetSequence
        // takes no other.
        const unsigned nSeed = SeedFor(row.aDraws);
        const int nNext = rand();
        srand(nSeed);
        EXPECT_EQ(pAnim->SetSequence(row.nSequence), row.nSequence);
        EXPECT_EQ(rand(), nNext);
        EXPECT_EQ(Name(pAnim->m_currentVidCell), row.szBody);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentSequence, row.nBamSequence);
        EXPECT_EQ(pAnim->m_currentVidCell->m_nCurrentFrame, row.nFrame);
    }
}

// A two-handed weapon beside a shield (item files can bring them together): the ready sequence
// keeps the shield on its image and logs one line instead of stopping.
TEST_F(CCharacterAnimationSequenceTest, TwoHandedReadyBesideAShieldKeepsTheShield)
{
    std::unique_ptr<CCharacterAnimation> pAnim = Make();
    pAnim->EquipShield("S1", kColours);
    pAnim->EquipWeapon("SW", kColours, 0x2, kTwoHandedMelee);
    pAnim->SetSequence(CCharacterAnimation::SEQ_SLASH);
    ErrLogCapture log;
    EXPECT_EQ(pAnim->SetSequence(CCharacterAnimation::SEQ_READY), CCharacterAnimation::SEQ_READY);
    EXPECT_EQ(log.NewLines(), 1) << log.NewText();
    EXPECT_EQ(Name(pAnim->m_currentVidCell), "CHMB1G13");
    EXPECT_EQ(pAnim->m_currentVidCellShield, &pAnim->m_a1VidCellShieldBase);
    EXPECT_EQ(pAnim->m_currentVidCellWeapon, &pAnim->m_g1VidCellWeaponBase);
}

// Facings 0 to 8 show their own column, 9 to 15 column 16 - facing mirrored; every present layer
// follows with the body's frame.
TEST_F(CCharacterAnimationSequenceTest, FacingsPickColumnAndMirror)
{
    struct Row {
        SHORT nFacing;
        WORD nBamSequence; // group 1
        BOOL bMirrored;
        int nLogLines;
    };
    const Row aRows[] = { { 0, 9, FALSE, 0 }, { 3, 12, FALSE, 0 }, { 8, 17, FALSE, 0 }, { 9, 16, TRUE, 0 },
        { 12, 13, TRUE, 0 }, { 15, 10, TRUE, 0 }, { 20, 13, FALSE, 1 }, { -4, 13, TRUE, 1 } };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.nFacing);
        std::unique_ptr<CCharacterAnimation> pAnim = Make();
        EquipAll(*pAnim);
        pAnim->m_currentVidCell->SetFrame(2);
        ErrLogCapture log;
        pAnim->ChangeDirection(row.nFacing);
        EXPECT_EQ(log.NewLines(), row.nLogLines) << log.NewText();
        EXPECT_EQ(pAnim->m_currentBamDirection, row.nFacing & 0xF);
        EXPECT_EQ(pAnim->IsMirroring(), row.bMirrored);
        for (CVidCell* pCell : { pAnim->m_currentVidCell, pAnim->m_currentVidCellWeapon, pAnim->m_currentVidCellShield,
                 pAnim->m_currentVidCellHelmet }) {
            EXPECT_EQ(pCell->m_nCurrentSequence, row.nBamSequence);
            EXPECT_EQ(pCell->m_nCurrentFrame, 2);
        }
    }
}
