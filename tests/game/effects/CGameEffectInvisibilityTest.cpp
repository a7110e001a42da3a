// Invisibility, blur, mirror images and sanctuary: the looks sent to every machine and the state
// bits of each opcode, the first-pass rule, improved invisibility against opcode 136, the
// non-detection guard of opcodes 47 and 116, the number of mirror images by level, and sanctuary's
// 28 colour entries with their removal.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CColorEffect.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CMessageAddEffect.h"
#include "CMessageSetPortraitState.h"
#include "CScreenWorld.h"
#include "EffectStatesBed.h"

namespace {

constexpr DWORD INVIS_INVISIBLE = 0x10;
constexpr DWORD INVIS_IMPROVED = 0x400000;
constexpr DWORD INVIS_NONDETECTION = 0x200000;
constexpr DWORD INVIS_BLURRED = 0x20000000;
constexpr DWORD INVIS_IMAGES = 0x40000000;
constexpr DWORD INVIS_DEAD = 0x800;
constexpr DWORD INVIS_T = CGameEffect::TIMING_DURATION;
constexpr DWORD INVIS_P = CGameEffect::TIMING_PERMANENT;

class CGameEffectInvisibilityTest : public EffectStatesBed { };

// Each protection: its bits in the live and base words, the look it sends, and what that look
// sets once the message has run (as it runs on every machine).
TEST_F(CGameEffectInvisibilityTest, ProtectionsSetTheirBitsAndSendTheirLooks)
{
    struct Row {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        LONG nParam2;
        DWORD nTiming;
        DWORD nLive;
        DWORD nBase;
        BYTE nKind;
        BYTE nValue;
        BOOL bDone;
    };
    const Row rows[] = {
        { "invisible", 20, 0, 0, INVIS_T, INVIS_INVISIBLE, 0, 2, 1, FALSE },
        { "invisible for good", 20, 0, 0, INVIS_P, INVIS_INVISIBLE, INVIS_INVISIBLE, 2, 1, FALSE },
        { "improved, alone", 20, 0, 1, INVIS_T, INVIS_IMPROVED, 0, 9, 1, FALSE },
        { "improved for good", 20, 0, 1, INVIS_P, INVIS_IMPROVED, INVIS_IMPROVED, 9, 1, FALSE },
        { "another kind: the shimmer, no bit", 20, 0, 7, INVIS_T, 0, 0, 9, 1, FALSE },
        { "blur", 65, 0, 0, INVIS_T, INVIS_BLURRED, 0, 0, 1, FALSE },
        { "blur for good: live word only", 65, 0, 0, INVIS_P, INVIS_BLURRED, 0, 0, 1, FALSE },
        { "three images", 159, 3, 0, INVIS_T, INVIS_IMAGES, 0, 3, 3, FALSE },
        { "images: low byte sent", 159, 0x105, 0, INVIS_T, INVIS_IMAGES, 0, 3, 5, FALSE },
        { "sanctuary", 153, 0, 0, INVIS_T, 0, 0, 4, 1, FALSE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        ClearMessages();
        auto p = Make(row.nId, row.nParam1, row.nParam2, row.nTiming, 30);
        p->ApplyEffect(&c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & (INVIS_INVISIBLE | INVIS_IMPROVED | INVIS_BLURRED | INVIS_IMAGES), row.nLive);
        EXPECT_EQ(c.m_baseStats.m_generalState & (INVIS_INVISIBLE | INVIS_IMPROVED | INVIS_BLURRED | INVIS_IMAGES), row.nBase);
        EXPECT_EQ(p->m_done, row.bDone);
        const auto sent = Sent<CMessageSetPortraitState>();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0]->m_nKind, row.nKind);
        EXPECT_EQ(sent[0]->m_nValue, row.nValue);
        EXPECT_EQ(sent[0]->m_targetId, c.m_id);
        RunMessages();
        switch (row.nKind) {
        case 0:
            EXPECT_EQ(c.m_bBlur, 1);
            break;
        case 2:
        case 9:
            EXPECT_EQ(c.m_bInvisibleShimmer, 1);
            EXPECT_NE(c.GetActiveStats()->m_generalState & (row.nKind == 2 ? INVIS_INVISIBLE : INVIS_IMPROVED), 0u);
            break;
        case 3:
            EXPECT_EQ(c.m_nMirrorImages, row.nValue);
            break;
        default:
            EXPECT_EQ(c.m_overlays[CMessageSetPortraitState::OverlayOfKind(4)].m_bActive, 1);
            break;
        }
    }

    // A dead creature: blur does nothing; the images end.
    CGameSprite& d = Add(CPoint(320, 200));
    d.m_baseStats.m_generalState |= INVIS_DEAD;
    ClearMessages();
    auto pBlur = Make(65, 0, 0, INVIS_T, 30);
    pBlur->ApplyEffect(&d);
    auto pImages = Make(159, 4, 0, INVIS_T, 30);
    pImages->ApplyEffect(&d);
    EXPECT_EQ(d.m_derivedStats.m_generalState & (INVIS_BLURRED | INVIS_IMAGES), 0u);
    EXPECT_FALSE(pBlur->m_done);
    EXPECT_TRUE(pImages->m_done);
    EXPECT_TRUE(Sent<CMessageSetPortraitState>().empty());
}

// In the creature's first pass a look already shown (a creature loaded with it) sends nothing;
// a look not shown yet, or any look after the first pass, is sent.
TEST_F(CGameEffectInvisibilityTest, FirstPassSendsOnlyLooksNotShownYet)
{
    struct Row {
        const char* szCase;
        WORD nId;
        LONG nParam1;
        BOOL bFirstPass;
        BOOL bShown;
        size_t nSent;
    };
    const Row rows[] = {
        { "blur shown, first pass", 65, 0, TRUE, TRUE, 0 },
        { "blur not shown, first pass", 65, 0, TRUE, FALSE, 1 },
        { "blur shown, later pass", 65, 0, FALSE, TRUE, 1 },
        { "invisible shown, first pass", 20, 0, TRUE, TRUE, 0 },
        { "invisible shown, later pass", 20, 0, FALSE, TRUE, 1 },
        { "same images, first pass", 159, 4, TRUE, TRUE, 0 },
        { "other number of images, first pass", 159, 4, TRUE, FALSE, 1 },
        { "sanctuary shown, first pass", 153, 0, TRUE, TRUE, 0 },
        { "sanctuary not shown, first pass", 153, 0, TRUE, FALSE, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        c.m_bFirstStatsRefresh = row.bFirstPass;
        c.m_bBlur = row.bShown ? 1 : 0;
        c.m_bInvisibleShimmer = row.bShown ? 1 : 0;
        c.m_nMirrorImages = row.bShown ? 4 : 2;
        c.m_overlays[CMessageSetPortraitState::OverlayOfKind(4)].m_bActive = row.bShown ? 1 : 0;
        ClearMessages();
        Make(row.nId, row.nParam1, 0, INVIS_T, 30)->ApplyEffect(&c);
        EXPECT_EQ(Sent<CMessageSetPortraitState>().size(), row.nSent);
        c.m_bFirstStatsRefresh = FALSE;
    }
}

// Improved invisibility brings a plain one with it; opcode 136 takes only the plain one, so the
// improved state stays, while 47 and 116 take both.
TEST_F(CGameEffectInvisibilityTest, ImprovedInvisibilityAgainstTheRevealingOpcodes)
{
    struct Row {
        const char* szCase;
        WORD nReveal;
        size_t nPlainLeft;
        size_t nImprovedLeft;
        DWORD nLiveAfterPass;
    };
    const Row rows[] = {
        { "136: the improved state stays", 136, 0, 1, INVIS_IMPROVED },
        { "47: both go", 47, 0, 0, 0 },
        { "116: both go", 116, 0, 0, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        Give(c, 20, 0, 1, INVIS_T, 30);
        ASSERT_EQ(Effects(c, 20, 1).size(), 1u);
        ASSERT_EQ(Effects(c, 20, 0).size(), 1u) << "the plain invisibility added with it";
        Pass(c);
        ASSERT_EQ(c.m_derivedStats.m_generalState & (INVIS_INVISIBLE | INVIS_IMPROVED), INVIS_INVISIBLE | INVIS_IMPROVED);
        // Set both bits in the base word too: the revealing opcodes clear them there as well.
        c.m_baseStats.m_generalState |= INVIS_INVISIBLE | INVIS_IMPROVED;
        auto p = Make(row.nReveal);
        p->ApplyEffect(&c);
        EXPECT_TRUE(p->m_done);
        EXPECT_EQ(c.m_derivedStats.m_generalState & INVIS_INVISIBLE, 0u);
        EXPECT_EQ(c.m_baseStats.m_generalState & INVIS_INVISIBLE, 0u);
        EXPECT_EQ(c.m_baseStats.m_generalState & INVIS_IMPROVED, row.nReveal == 136 ? INVIS_IMPROVED : 0u);
        EXPECT_EQ(Effects(c, 20, 0).size(), row.nPlainLeft);
        EXPECT_EQ(Effects(c, 20, 1).size(), row.nImprovedLeft);
        c.m_baseStats.m_generalState &= ~(INVIS_INVISIBLE | INVIS_IMPROVED);
        Pass(c);
        EXPECT_EQ(c.m_derivedStats.m_generalState & (INVIS_INVISIBLE | INVIS_IMPROVED), row.nLiveAfterPass);
    }
}

// Under non-detection (in the last pass's statistics) 47 and 116 only end, unless the game is
// ending; 136 has no guard.
TEST_F(CGameEffectInvisibilityTest, NonDetectionGuardsAgainstRevealingUnlessTheGameEnds)
{
    struct Row {
        const char* szCase;
        WORD nReveal;
        BOOL bNonDetection;
        DWORD nDeathCountdown;
        BYTE bFlagD;
        LONG nFlagC;
        BOOL bRevealed;
    };
    const Row rows[] = {
        { "47 without non-detection", 47, FALSE, 0, 0, 0, TRUE },
        { "47 under non-detection", 47, TRUE, 0, 0, 0, FALSE },
        { "116 under non-detection", 116, TRUE, 0, 0, 0, FALSE },
        { "116 while the party dies", 116, TRUE, 45, 0, 0, TRUE },
        { "47 with the end-of-game flags", 47, TRUE, 0, 1, 0, TRUE },
        { "47 with flag C still above 0", 47, TRUE, 0, 1, 3, FALSE },
        { "136 under non-detection", 136, TRUE, 0, 0, 0, TRUE },
    };
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.szCase);
        CGameSprite& c = Add();
        Give(c, 20, 0, 0, INVIS_T, 30);
        Pass(c);
        if (row.bNonDetection) {
            c.m_tempStats.m_generalState |= INVIS_NONDETECTION;
        }
        Game().m_nDeathCountdown = row.nDeathCountdown;
        pWorld->m_bWorldFlagD = row.bFlagD;
        pWorld->m_nWorldFlagC = row.nFlagC;
        auto p = Make(row.nReveal);
        p->ApplyEffect(&c);
        Game().m_nDeathCountdown = 0;
        pWorld->m_bWorldFlagD = 0;
        pWorld->m_nWorldFlagC = 0;
        EXPECT_TRUE(p->m_done);
        EXPECT_EQ((c.m_derivedStats.m_generalState & INVIS_INVISIBLE) == 0, row.bRevealed);
        EXPECT_EQ(Effects(c, 20).empty(), row.bRevealed);
    }
}

// Mirror image sends an effect 159 counting level / 3 + 2 images, at most 8, to the creature,
// with the school and secondary type of the spell; then it ends.
TEST_F(CGameEffectInvisibilityTest, MirrorImagesByLevel)
{
    struct Row {
        WORD nLevel;
        LONG nImages;
    };
    const Row rows[] = { { 0, 2 }, { 9, 5 }, { 17, 7 }, { 18, 8 }, { 30, 8 } };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.nLevel));
        CGameSprite& c = Add();
        c.m_derivedStats.m_nLevel1 = row.nLevel;
        ClearMessages();
        auto p = Make(119, 0, 0, INVIS_T, 60);
        p->m_school = 2;
        p->m_secondaryType = 6;
        p->ApplyEffect(&c);
        EXPECT_TRUE(p->m_done);
        const auto sent = Sent<CMessageAddEffect>();
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_NE(sent[0]->m_pEffect, nullptr);
        const CGameEffect& images = *sent[0]->m_pEffect;
        EXPECT_EQ(images.m_effectId, 159u);
        EXPECT_EQ(images.m_param1, row.nImages);
        EXPECT_EQ(images.m_school, 2u);
        EXPECT_EQ(images.m_secondaryType, 6u);
        EXPECT_EQ(images.m_sourceId, c.m_id);
        EXPECT_EQ(images.m_duration, p->m_duration);
        EXPECT_EQ(sent[0]->m_targetId, c.m_id);
    }

    // Images whose count has dropped to 0 end at their next application and set no bit.
    CGameSprite& c = Add();
    CGameEffect* pImages = Give(c, 159, 2, 0, INVIS_T, 30);
    ASSERT_NE(pImages, nullptr);
    Pass(c);
    EXPECT_NE(c.m_derivedStats.m_generalState & INVIS_IMAGES, 0u);
    pImages->m_param1 = 0;
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_generalState & INVIS_IMAGES, 0u);
    EXPECT_TRUE(Effects(c, 159).empty());
}

// Sanctuary: statistic 63 and 28 recorded glows (ranges 0-6 of locations 0x00-0x30), rebuilt at
// every pass; remove sanctuary takes the effects and the statistic, and the next pass has no
// glow.
TEST_F(CGameEffectInvisibilityTest, SanctuaryGlowsAndItsRemoval)
{
    CGameSprite& c = Add();
    Give(c, 153, 0, 0, INVIS_T, 30);
    Give(c, 153, 0, 0, INVIS_T, 30);
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nStat63, 1u);
    std::vector<BYTE> ranges;
    POSITION pos = c.m_derivedStats.m_colorEffects.GetHeadPosition();
    while (pos != nullptr) {
        const auto* p = static_cast<const CColorEffect*>(c.m_derivedStats.m_colorEffects.GetNext(pos));
        EXPECT_EQ(p->m_effectType, 1);
        EXPECT_EQ(p->m_tint, 0xA57200u);
        EXPECT_EQ(p->m_periodLength, 1);
        ranges.push_back(p->m_range);
    }
    std::vector<BYTE> expected;
    for (BYTE nLocation : { 0x00, 0x10, 0x20, 0x30 }) {
        for (BYTE n = 0; n < 7; n++) {
            expected.push_back(static_cast<BYTE>(nLocation + n));
        }
    }
    std::vector<BYTE> twice = expected;
    twice.insert(twice.end(), expected.begin(), expected.end());
    EXPECT_EQ(ranges, twice) << "28 entries for each sanctuary effect";

    auto pRemove = Make(160);
    pRemove->ApplyEffect(&c);
    EXPECT_TRUE(pRemove->m_done);
    EXPECT_EQ(c.m_derivedStats.m_nStat63, 0u);
    EXPECT_TRUE(Effects(c, 153).empty());
    Pass(c);
    EXPECT_EQ(c.m_derivedStats.m_nStat63, 0u);
    EXPECT_TRUE(c.m_derivedStats.m_colorEffects.IsEmpty());
}

// The looks and the sanctuary glow change only on the game loop, inside the creature's effect pass
// (under its deny) and through the message queue, while the main thread draws the area and the
// creature under its shares.
TEST_F(CGameEffectInvisibilityTest, LooksAndGlowsChangeOnTheGameLoopWhileTheMainThreadDraws)
{
    CGameSprite& c = Add();
    Give(c, 153, 0, 0, INVIS_T, 60);
    Give(c, 65, 0, 0, INVIS_T, 60);
    Give(c, 20, 0, 0, INVIS_T, 60);
    Give(c, 159, 3, 0, INVIS_T, 60);
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    constexpr int ROUNDS = 60;
    std::atomic<bool> bDone { false };
    std::thread loop([&]() {
        for (int n = 0; n < ROUNDS; n++) {
            // The deny is refused while a frame holds the creature: asked again until it is had.
            CGameObject* pHeld = nullptr;
            if (Game().m_cObjectArray.GetDenyWhileBusy(c.m_id, CGameObjectArray::THREAD_ASYNCH, &pHeld)
                != CGameObjectArray::SUCCESS) {
                ADD_FAILURE() << "the creature could not be held in round " << n;
                break;
            }
            c.m_bRefreshStats = TRUE;
            Game().m_cObjectArray.ReleaseDeny(c.m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            m_bed.Tick();
        }
        bDone = true;
    });
    int nFrames = 0;
    while (!bDone || nFrames < 5) {
        m_bed.Frame();
        nFrames++;
    }
    loop.join();
    m_bed.StopDisplay();
    RunMessages();
    EXPECT_EQ(c.m_derivedStats.m_nStat63, 1u);
    EXPECT_EQ(c.m_derivedStats.m_colorEffects.GetCount(), 28);
    EXPECT_EQ(c.m_bBlur, 1);
    EXPECT_EQ(c.m_bInvisibleShimmer, 1);
    EXPECT_EQ(c.m_nMirrorImages, 3);
    EXPECT_EQ(c.m_overlays[CMessageSetPortraitState::OverlayOfKind(4)].m_bActive, 1);
}

// The looks themselves, switched on and off by their messages on the game loop at every update
// (the message queue runs there, each message under its target's deny), while the main thread
// draws the area and the creature with its blur, shimmer, images and overlays.
TEST_F(CGameEffectInvisibilityTest, PortraitStatesSwitchOnTheGameLoopWhileTheMainThreadDraws)
{
    CGameSprite& c = Add();
    ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
    constexpr int ROUNDS = 61;
    const BYTE kinds[] = { 0, 1, 2, 3, 4, 5, 9 };
    std::atomic<bool> bDone { false };
    std::thread loop([&]() {
        for (int n = 0; n < ROUNDS; n++) {
            for (BYTE nKind : kinds) {
                // Mirror images count up to 4 and back to 0; the others switch on and off.
                const BYTE nValue = nKind == 3 ? static_cast<BYTE>(n % 5) : static_cast<BYTE>(n % 2 == 0);
                g_pTavrelTessel->m_cMessageHandler.AddMessage(
                    new CMessageSetPortraitState(c.m_id, c.m_id, nKind, nValue), FALSE);
            }
            m_bed.Tick();
        }
        bDone = true;
    });
    int nFrames = 0;
    while (!bDone || nFrames < 5) {
        m_bed.Frame();
        nFrames++;
    }
    loop.join();
    m_bed.StopDisplay();
    RunMessages();
    // The last round (60) switched everything on and left 0 images.
    EXPECT_EQ(c.m_bBlur, 1);
    EXPECT_EQ(c.m_bInvisibleShimmer, 1);
    EXPECT_EQ(c.m_nMirrorImages, 0);
    for (BYTE nKind : { 1, 4, 5 }) {
        const INT nOverlay = CMessageSetPortraitState::OverlayOfKind(nKind);
        ASSERT_GE(nOverlay, 0) << "kind " << int(nKind);
        EXPECT_EQ(c.m_overlays[nOverlay].m_bActive, 1) << "kind " << int(nKind);
    }
}

} // namespace
