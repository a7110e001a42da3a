// CGameSprite: the per-tick update: what runs while the clock stands, expiry, the sequence that
// follows one that ends, the lying-dead twitches and the body's leaving, the dialog hold, stopped
// time, the damage flash and the infravision count.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CBitmapWriter.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr WORD GAME_SPRITE_UPDATE_ANIMATION = 0x7F01;
constexpr DWORD GAME_SPRITE_UPDATE_STATE_DEAD = 0x800;

// The light map: 20 x 16 cells of 16 x 12 pixels, three blocks of columns in three colours.
const RGBQUAD LIGHTS[3] = { { 100, 100, 100, 0 }, { 100, 110, 120, 0 }, { 120, 120, 120, 0 } };

std::vector<BYTE> LightMap()
{
    std::vector<BYTE> palette(768, 0);
    for (int n = 0; n < 3; n++) {
        palette[3 * (n + 1)] = LIGHTS[n].rgbRed;
        palette[3 * (n + 1) + 1] = LIGHTS[n].rgbGreen;
        palette[3 * (n + 1) + 2] = LIGHTS[n].rgbBlue;
    }
    std::vector<BYTE> pixels(20 * 16);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 20; x++) {
            pixels[y * 20 + x] = static_cast<BYTE>(x < 7 ? 1 : x < 14 ? 2 : 3);
        }
    }
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CBitmapWriter::Write8(20, 16, palette.data(), pixels.data(), out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

class CGameSpriteUpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.World().Session().Area().Bitmap(std::string(CreatureTestBed::AREA) + "LM", LightMap());
        m_bed.Build();
        m_bed.Game().m_worldTime.m_gameTime = 40000;
        CTestCallLog::Clear();
        Messages().clear();
    }
    void TearDown() override
    {
        g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
        g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
    }

    std::vector<std::unique_ptr<CMessage>>& Messages() { return g_pTavrelTessel->m_cMessageHandler.m_lMessages; }

    // A creature in the area with a step animation; its first update has run (statistics built).
    CGameSprite* Creature(const CCreWriter::SCreature& cre, const CPoint& pos, CreatureTestBed::StepAnimation** ppAnimation)
    {
        CGameSprite* p = m_bed.NewCreature(cre, pos);
        if (p == nullptr) {
            return nullptr;
        }
        auto* pAnimation = new CreatureTestBed::StepAnimation();
        p->SetAnimation(pAnimation);
        p->AddToArea(&m_bed.Area(), pos, 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        p->AIUpdate();
        if (ppAnimation != nullptr) {
            *ppAnimation = pAnimation;
        }
        return p;
    }
    CGameSprite* Creature(const CPoint& pos, CreatureTestBed::StepAnimation** ppAnimation)
    {
        return Creature(CreatureTestBed::Creature(GAME_SPRITE_UPDATE_ANIMATION), pos, ppAnimation);
    }
    // Puts the creature and its animation into a sequence at a frame without any other step.
    static void Show(CGameSprite* p, CreatureTestBed::StepAnimation* pAnimation, SHORT nSequence, INT nFrame)
    {
        p->m_nSequence = nSequence;
        pAnimation->m_nSequence = static_cast<WORD>(nSequence);
        pAnimation->m_nFrame = nFrame;
    }

    CreatureTestBed m_bed;
};

TEST_F(CGameSpriteUpdateTest, WhileTheClockStandsOnlyTheBookkeepingRuns)
{
    CreatureTestBed::StepAnimation* pAnimation = nullptr;
    CGameSprite* p = Creature(CPoint(200, 200), &pAnimation);
    ASSERT_NE(p, nullptr);
    Show(p, pAnimation, 3, 2);
    p->m_posZ = -4;
    p->m_nBounceSpeed = 2;
    p->m_nTargetDirection = 8;
    p->m_nDirection = 0;
    m_bed.SetClock(FALSE);
    const INT nSteps = p->m_nUpdateEffectsAndStatsCalls;
    p->m_bMoveToFrontList = TRUE;
    for (int n = 0; n < 3; n++) {
        p->AIUpdate();
    }
    // The AI step and the list move ran; no hop, turn or frame step. The paused AI pass runs
    // only "Instant" actions: no statistics refresh.
    EXPECT_EQ(p->m_nUpdateEffectsAndStatsCalls, nSteps);
    EXPECT_FALSE(p->m_bMoveToFrontList);
    // The creature already stands in the front list: the move leaves it there.
    EXPECT_EQ(p->GetVertListType(), CGameObject::LIST_FRONT);
    EXPECT_EQ(p->m_nPendingFrontMoves, 0);
    EXPECT_EQ(pAnimation->m_nFrame, 2);
    EXPECT_EQ(p->m_posZ, -4);
    EXPECT_EQ(p->m_nDirection, 0);
    // One sighting check when the clock stopped, then only when the party's sight changes: a
    // creature that a party member sees gets its countdown renewed.
    CGameSprite* pViewer
        = m_bed.AddPartyMember(CreatureTestBed::Creature(GAME_SPRITE_UPDATE_ANIMATION), CPoint(230, 200));
    ASSERT_NE(pViewer, nullptr);
    p->m_nCountdown = 0;
    p->m_nAreaPass = m_bed.Area().m_nCharacters;
    p->AIUpdate();
    EXPECT_EQ(p->m_nCountdown, 0);
    m_bed.Area().m_nCharacters = static_cast<BYTE>(m_bed.Area().m_nCharacters + 1);
    p->AIUpdate();
    EXPECT_EQ(p->m_nCountdown, 32);
    // A removal request is carried out with the clock stopped as well.
    const LONG id = p->m_id;
    p->m_bRemoveFromArea = TRUE;
    p->AIUpdate();
    EXPECT_EQ(m_bed.Find(id), nullptr);
}

TEST_F(CGameSpriteUpdateTest, AnExpiredCreatureLeavesOnceNoOneSeesIt)
{
    CGameSprite* p = Creature(CPoint(200, 200), nullptr);
    ASSERT_NE(p, nullptr);
    const LONG id = p->m_id;
    p->m_nExpiryTime = 100;
    p->m_nCountdown = 5;
    // Full updates of the creature (the area's ticks would update this unseen creature in full on
    // one of three of its frames only).
    for (int n = 1; n <= 5; n++) {
        p->AIUpdate();
        ASSERT_NE(m_bed.Find(id), nullptr) << "update " << n;
    }
    p->AIUpdate();
    EXPECT_EQ(m_bed.Find(id), nullptr);
}

TEST_F(CGameSpriteUpdateTest, TheSequenceThatFollowsOneThatEnds)
{
    struct Case {
        const char* szName;
        SHORT nSequence;
        INT nUpdates;
        SHORT nSequenceAfter;
        WORD nAnimationSequence;
        INT nFrame;
        INT nAnimationSets; // calls of the animation's SetSequence
    };
    const Case cases[] = {
        { "16 stops on its last frame", 16, 20, 16, 16, 7, 0 },
        { "3 loops", 3, 10, 3, 3, 2, 0 },
        { "6 restarts by itself", 6, 9, 6, 6, 1, 1 },
        { "15 ends in 6", 15, 8, 6, 6, 0, 1 },
        { "2 ends in 7", 2, 8, 7, 7, 0, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CreatureTestBed::StepAnimation* pAnimation = nullptr;
        CGameSprite* p = Creature(CPoint(200, 200), &pAnimation);
        ASSERT_NE(p, nullptr);
        Show(p, pAnimation, c.nSequence, 0);
        pAnimation->m_nSetSequenceCalls = 0;
        for (int n = 0; n < c.nUpdates; n++) {
            p->AIUpdate();
        }
        EXPECT_EQ(p->m_nSequence, c.nSequenceAfter);
        EXPECT_EQ(pAnimation->m_nSequence, c.nAnimationSequence);
        EXPECT_EQ(pAnimation->m_nFrame, c.nFrame);
        EXPECT_EQ(pAnimation->m_nSetSequenceCalls, c.nAnimationSets);
        p->SetRemoveFromArea(TRUE);
        p->AIUpdate();
    }
}

TEST_F(CGameSpriteUpdateTest, ADyingCreatureLiesDownAndTwitches)
{
    CreatureTestBed::StepAnimation* pAnimation = nullptr;
    CCreWriter::SCreature cre = CreatureTestBed::Creature(GAME_SPRITE_UPDATE_ANIMATION);
    CGameSprite* p = Creature(cre, CPoint(200, 200), &pAnimation);
    ASSERT_NE(p, nullptr);
    // A global creature draws no idle line: the update's draws are the AI's random number, the nine
    // dice, the sound list's pick of the lying sequence, then the two twitch draws.
    p->m_bGlobal = 1;
    unsigned nSeed = 1;
    for (; nSeed < 100000; nSeed++) {
        const std::vector<int> a = CreatureTestBed::SeededDraw(nSeed, 13);
        if (((a[11] * 4) >> 15) == 2 && ((a[12] * 4) >> 15) == 1) {
            break;
        }
    }
    CreatureTestBed::SeededDraw(nSeed, 13);
    Show(p, pAnimation, 5, 7);
    p->AIUpdate();
    EXPECT_EQ(p->m_nSequence, 9);
    EXPECT_EQ(p->m_nTwitchRepeats, 3);
    // At a cycle boundary a twitch starts with one chance in ten; off it the frame advances.
    pAnimation->m_bCycleBoundary = FALSE;
    const INT nFrame = pAnimation->m_nFrame;
    p->AIUpdate();
    EXPECT_EQ(pAnimation->m_nFrame, (nFrame + 1) % 8);
    EXPECT_EQ(p->m_nTwitchRepeats, 3);
}

TEST_F(CGameSpriteUpdateTest, ADeadBodyLeavesOrStaysWhenItsTwitchesAreDone)
{
    struct Case {
        const char* szName;
        DWORD dwFlags;
        BOOL bStays;
    };
    const Case cases[] = { { "flag 0x2", 0x2, FALSE }, { "no flag", 0, TRUE } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(GAME_SPRITE_UPDATE_ANIMATION);
        cre.nState = GAME_SPRITE_UPDATE_STATE_DEAD;
        cre.nHitPoints = 0;
        CreatureTestBed::StepAnimation* pAnimation = nullptr;
        CGameSprite* p = Creature(cre, CPoint(200, 200), &pAnimation);
        ASSERT_NE(p, nullptr);
        // The flag comes after the first update, which would otherwise already let the body go.
        p->m_baseStats.m_flags |= c.dwFlags;
        const LONG id = p->m_id;
        Show(p, pAnimation, 9, 3);
        p->m_nTwitchRepeats = 0;
        p->AIUpdate();
        EXPECT_EQ(m_bed.Find(id) != nullptr, c.bStays != FALSE);
    }
}

TEST_F(CGameSpriteUpdateTest, ADeadPartyMemberLeavesAndTheProtagonistIsSelected)
{
    COmnGame& game = m_bed.Game();
    // The protagonist stands in the area but joined the party after entering it, so the area's
    // party count holds only the other member, the last one it counts.
    CCreWriter::SCreature hero = CreatureTestBed::Creature(GAME_SPRITE_UPDATE_ANIMATION);
    hero.nEnemyAlly = 2;
    CGameSprite* pHero = m_bed.AddCreature(hero, CPoint(50, 50));
    ASSERT_NE(pHero, nullptr);
    pHero->m_bGlobal = 1;
    ASSERT_TRUE(game.AddCharacterToParty(pHero->m_id, -1));
    CGameSprite* p
        = m_bed.AddPartyMember(CreatureTestBed::Creature(GAME_SPRITE_UPDATE_ANIMATION), CPoint(200, 200));
    ASSERT_NE(p, nullptr);
    auto* pAnimation = new CreatureTestBed::StepAnimation();
    p->SetAnimation(pAnimation);
    ASSERT_EQ(m_bed.Area().m_nCharacters, 1);
    p->m_derivedStats.m_generalState |= GAME_SPRITE_UPDATE_STATE_DEAD;
    p->m_baseStats.m_generalState |= GAME_SPRITE_UPDATE_STATE_DEAD;
    Show(p, pAnimation, 9, 3);
    p->m_nTwitchRepeats = 0;
    p->AIUpdate();
    EXPECT_EQ(p->GetArea(), nullptr);
    EXPECT_EQ(m_bed.Area().m_nCharacters, 0);
    EXPECT_TRUE(game.GetGroup()->InList(pHero->m_id));
}

TEST_F(CGameSpriteUpdateTest, ADialogHoldSendsStandingReadyEveryUpdateWhileTheFramesRun)
{
    CreatureTestBed::StepAnimation* pAnimation = nullptr;
    CGameSprite* p = Creature(CPoint(200, 200), &pAnimation);
    ASSERT_NE(p, nullptr);
    Show(p, pAnimation, 10, 0);
    p->m_nDialogWait = 5;
    // A creature with a puppet master: its AI pass leaves a walking sequence to the update (any
    // other creature that has stopped walking is stood ready by its pass at once, below).
    p->m_derivedStats.m_nStat138 = p->m_id;
    Messages().clear();
    for (int n = 0; n < 3; n++) {
        p->AIUpdate();
    }
    INT nReady = 0;
    for (auto& pMessage : Messages()) {
        auto* pSet = dynamic_cast<CMessageSetSequence*>(pMessage.get());
        nReady += (pSet != nullptr && pSet->m_nSequence == 7 && pSet->m_targetId == p->m_id) ? 1 : 0;
    }
    // Every update the sequence step and the AI pass's dialog wait each ask for it.
    EXPECT_EQ(nReady, 6);
    EXPECT_EQ(pAnimation->m_nFrame, 3);
    // The next update runs the message: the creature stands ready.
    m_bed.Tick(1);
    EXPECT_EQ(p->m_nSequence, 7);
    // Without a puppet master the pass stands it ready itself (in a full update: the tick above
    // left the unseen creature in a skipped phase).
    p->m_derivedStats.m_nStat138 = -1;
    Show(p, pAnimation, 10, 0);
    p->m_nSkipCount = 0;
    p->AIUpdate();
    EXPECT_EQ(p->m_nSequence, 7);
}

TEST_F(CGameSpriteUpdateTest, StoppedTimeLetsOnlyTheCasterAndExemptCreaturesAnimate)
{
    CreatureTestBed::StepAnimation* aAnimations[3] = {};
    CGameSprite* aCreatures[3] = {};
    for (int n = 0; n < 3; n++) {
        aCreatures[n] = Creature(CPoint(100 + 100 * n, 200), &aAnimations[n]);
        ASSERT_NE(aCreatures[n], nullptr);
        Show(aCreatures[n], aAnimations[n], 3, 0);
    }
    aCreatures[1]->m_bonusStats.m_nStat197 = 1;
    aCreatures[1]->m_derivedStats.m_nStat197 = 1;
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 50;
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = aCreatures[0]->m_id;
    for (CGameSprite* p : aCreatures) {
        p->AIUpdate();
        p->AIUpdate();
    }
    EXPECT_EQ(aAnimations[0]->m_nFrame, 2);
    EXPECT_EQ(aAnimations[1]->m_nFrame, 2);
    EXPECT_EQ(aAnimations[2]->m_nFrame, 0);
}

TEST_F(CGameSpriteUpdateTest, TheDamageFlashPulsesWithTheFrameCounter)
{
    CGameSprite* p = Creature(CPoint(200, 200), nullptr);
    ASSERT_NE(p, nullptr);
    struct Case {
        DWORD nFrame;
        COLORREF rgb;
    };
    const Case cases[] = { { 20, RGB(0, 0, 0) }, { 3, RGB(153, 18, 18) }, { 47, RGB(255, 120, 120) },
        { 12, RGB(255, 165, 165) }, { 17, RGB(153, 18, 18) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFrame);
        g_pTessel->m_nFrameCount = c.nFrame;
        p->m_nDamageFlashTicks = 2;
        p->AIUpdate();
        EXPECT_EQ(p->m_rgbDamageFlash, c.rgb);
        EXPECT_EQ(p->m_nDamageFlashTicks, 1);
    }
}

TEST_F(CGameSpriteUpdateTest, AnInfravisionCreatureCountsWhereTheLightAtItsFeetIsDark)
{
    BOOL bFromOverflow = FALSE;
    CGameArea& area = m_bed.Area();
    area.m_cOmnara.wAreaFlags = 0x20;
    // A selected elf (race 2) of the party; light blocks of luminance 39, 43 and 47.
    struct Case {
        const char* szName;
        LONG x;
        BOOL bCounts;
    };
    // Each point lies in the middle of a cell whose four corners share the block's colour.
    const Case cases[] = { { "(100, 100, 100)", 3 * 16 + 8, TRUE }, { "(120, 110, 100)", 10 * 16 + 8, TRUE },
        { "(120, 120, 120)", 17 * 16 + 8, FALSE } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        CCreWriter::SCreature cre = CreatureTestBed::Creature(GAME_SPRITE_UPDATE_ANIMATION);
        cre.nRace = 2;
        CGameSprite* p = m_bed.AddPartyMember(cre, CPoint(c.x, 5 * 12 + 6));
        ASSERT_NE(p, nullptr);
        m_bed.Game().SelectCharacter(p->m_id, FALSE);
        p->m_bSelected = TRUE;
        const BYTE nBefore = area.m_nCreatureCount1;
        p->AIUpdate();
        EXPECT_EQ(p->m_bInfravisionCounted != 0, c.bCounts != FALSE);
        EXPECT_EQ(area.m_nCreatureCount1, nBefore + (c.bCounts ? 1 : 0));
        // Leaving gives the count back.
        p->RemoveFromArea();
        EXPECT_EQ(area.m_nCreatureCount1, nBefore);
        m_bed.Game().UnselectAll();
        m_bed.Game().RemoveCharacterFromParty(p->m_id, &bFromOverflow);
    }
}

} // namespace
