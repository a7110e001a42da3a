// The monster families drawn from one or a few whole-body images (effects, birds, simple figures,
// ambient creatures, the armed and large monsters) against the frame: one creature of each, made
// through the animation factory, changes its sequence, facing, colour ranges, colour effects and
// (where it carries one) weapon on the game loop while the main thread draws the world screen's
// frames and the resource thread serves loads. Run under the thread checker, this finds the data
// races between the families' state changes and their drawing.
//
// No timing is relied on: the game loop waits (on the frame counter) for the main thread to draw a
// frame every few ticks, so frames and ticks overlap however the machine schedules them; the run
// is a fixed number of ticks.
#include <gtest/gtest.h>

#include <functional>
#include <ios>
#include <memory>
#include <vector>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameTestTessel.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "CreatureThreadBed.h"
#include "TicksAgainstFrames.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

constexpr int FAMILY_TICKS = 240;
constexpr int FAMILY_TICKS_PER_FRAME_WAIT = 3;
constexpr DWORD FAMILY_CLOCK_START = 200000;

// One creature of each family (with the weapon code of those that carry one), placed in the view.
struct SFamilyKind {
    WORD nId;
    const char* szWeapon;
    CPoint pos;
};
const SFamilyKind FAMILY_KINDS[] = {
    { 0x0400, "", CPoint(360, 300) },   // effect
    { 0xD000, "", CPoint(420, 300) },   // bird
    { 0x4000, "", CPoint(480, 300) },   // simple figure
    { 0xB200, "", CPoint(540, 300) },   // ambient, low
    { 0xC100, "", CPoint(600, 300) },   // ambient, high
    { 0x7300, "", CPoint(360, 380) },   // monster, shared rows
    { 0x7F3B, "", CPoint(420, 380) },   // monster, shared rows with its own attacks
    { 0x7B01, "", CPoint(480, 380) },   // monster, second layout
    { 0x9000, "", CPoint(540, 380) },   // large monster
    { 0x8000, "", CPoint(600, 380) },   // large monster, second class
    { 0xA100, "BW", CPoint(440, 460) }, // armed monster
    { 0x2000, "BW", CPoint(520, 460) }, // armed monster, base palette
};

class CreatureThreadFamiliesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<CreatureThreadBed::SKind> aKinds;
        for (const SFamilyKind& kind : FAMILY_KINDS) {
            aKinds.push_back({ kind.nId, kind.szWeapon, "", "" });
        }
        CreatureThreadBed::AddMonsterImages(m_bed, aKinds);
        ASSERT_FALSE(HasFatalFailure());
        m_bed.Build();
        CWorldFixture& fx = m_bed.World();
        // The clock stands; the game loop moves it by hand (the offset is atomic).
        fx.FixClock(FAMILY_CLOCK_START);
        PlSetTickCountOffset(0);
        m_dwStanding = GetTickCount();
        SetClock(FAMILY_CLOCK_START);
        fx.HookSleeps(TRUE);
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::RGB565));
        fx.App().ReadIniFonts();
        m_pCursor = std::make_unique<COmnCursor>();
        fx.App().m_pObjectCursor = m_pCursor.get();
        m_pCursor->LoadCursors();
        fx.SelectWorldScreen();
        ASSERT_EQ(m_bed.Game().GetVisibleArea(), &m_bed.Area());
        m_bed.Game().m_worldTime.StartTime();
        ASSERT_TRUE(m_loop.StartResourceThread());
    }

    void TearDown() override
    {
        m_loop.StopResourceThread();
        m_bed.World().HookSleeps(FALSE);
        m_bed.StopDisplay();
        m_bed.World().App().m_pObjectCursor = nullptr;
        m_pCursor.reset();
    }

    void SetClock(DWORD dwNow) { PlSetTickCountOffset(dwNow - m_dwStanding); }

    int RunAgainstFrames(int nTicks, const std::function<void(int)>& fnTick)
    {
        return TicksAgainstFrames(
            nTicks, FAMILY_TICKS_PER_FRAME_WAIT, FAMILY_CLOCK_START, [this](DWORD dwNow) { SetClock(dwNow); },
            fnTick, [this] { m_loop.World().TimerSynchronousUpdate(); });
    }

    CreatureTestBed m_bed;
    CreatureThreadBed m_loop { m_bed };
    std::unique_ptr<COmnCursor> m_pCursor;
    DWORD m_dwStanding = 0;
};

} // namespace

// Every tick a few of the creatures change: in turn a new sequence (any of 1–16) and facing, a
// colour range of a part set, a colour effect on every range or on one then cleared, and the weapon
// of the armed families taken off or put back. Each creature is changed every few ticks, so its
// changes fall between, and during, the frames that draw it. Afterwards every creature is still in
// the area with its animation, and a step and a frame more draw without fault.
TEST_F(CreatureThreadFamiliesTest, EveryFamilyChangesWhileFramesAreDrawn)
{
    std::vector<LONG> aIds;
    for (const SFamilyKind& kind : FAMILY_KINDS) {
        CGameSprite* p = m_bed.AddCreature(CreatureTestBed::Creature(kind.nId), kind.pos);
        ASSERT_NE(p, nullptr) << std::hex << kind.nId;
        ASSERT_NE(p->GetAnimation(), nullptr) << std::hex << kind.nId;
        aIds.push_back(p->m_id);
    }
    static const WORD aSword[6] = { 40, 30, 30, 0, 0, 0 };
    const int nKinds = static_cast<int>(aIds.size());
    const int nFrames = RunAgainstFrames(FAMILY_TICKS, [&](int i) {
        m_loop.Update();
        for (int n = 0; n < nKinds; n++) {
            // Each creature's turn comes every four ticks, shifted by its place in the list.
            if ((i + n) % 4 != 0) {
                continue;
            }
            const int nRound = (i + n) / 4;
            const SFamilyKind& kind = FAMILY_KINDS[n];
            m_loop.WithCreature(aIds[static_cast<size_t>(n)], [&](CGameSprite& c) {
                CAnimationBase* pAnimation = c.GetAnimation();
                switch (nRound % 4) {
                case 0:
                    c.SetFacing(static_cast<SHORT>((nRound * 5 + n) % 16));
                    c.SetSequence(static_cast<SHORT>(1 + (nRound + n) % 16));
                    break;
                case 1:
                    pAnimation->SetColorRange(
                        static_cast<BYTE>((nRound % 4) * 0x10 + nRound % 7), static_cast<BYTE>(30 + nRound % 90));
                    if (nRound % 3 == 0) {
                        pAnimation->SetColorRangeAll(static_cast<BYTE>(10 + nRound % 50));
                    }
                    break;
                case 2:
                    if (nRound % 2 == 0) {
                        pAnimation->SetColorEffectAll(0, RGB(200, 60, 60), 0);
                    } else {
                        pAnimation->SetColorEffect(
                            static_cast<BYTE>(nRound % 3), static_cast<BYTE>(nRound % 7), RGB(20, 90, 220), 4);
                    }
                    break;
                default:
                    pAnimation->ClearColorEffectsAll();
                    if (kind.szWeapon[0] != '\0') {
                        const BOOL bOn = (nRound / 4) % 2 == 0;
                        static const WORD aNone[6] = { 0, 0, 0, 0, 0, 0 };
                        pAnimation->EquipWeapon(
                            CString(bOn ? kind.szWeapon : ""), c.GetColorRangeValues(), 0, bOn ? aSword : aNone);
                    }
                    break;
                }
            });
        }
    });
    EXPECT_GT(nFrames, 0);
    for (int n = 0; n < nKinds; n++) {
        CGameSprite* p = m_bed.Find(aIds[static_cast<size_t>(n)]);
        ASSERT_NE(p, nullptr) << std::hex << FAMILY_KINDS[n].nId;
        EXPECT_EQ(p->GetArea(), &m_bed.Area()) << std::hex << FAMILY_KINDS[n].nId;
        EXPECT_NE(p->GetAnimation(), nullptr) << std::hex << FAMILY_KINDS[n].nId;
    }
    m_loop.Update();
    m_loop.World().TimerSynchronousUpdate();
}
