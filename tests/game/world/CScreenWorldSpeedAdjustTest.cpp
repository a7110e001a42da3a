// CScreenWorld: the automated speed adjustment switches the visual-effect sounds and the blur's
// translucency off while the measured update rate lies below their thresholds, only on game
// times that are multiples of 30, and leaves every other automated state alone.
#include <gtest/gtest.h>

#include "CGameOptions.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "ScreenWorldFixture.h"

namespace {

// Runs one speed-adjustment update per row of a table and compares the automated states it leaves
// with the row's expectations. Each row writes its own rate, game time, thresholds and flags
// before the call, so no row depends on the one before. Frame rate, 3D flag and update counter
// live outside the test object, so the fixture saves them before the test and puts them back
// afterwards.
class CScreenWorldSpeedAdjustTest : public ScreenWorldFixture {
protected:
    void SetUp() override
    {
        // Must come first: the lines below read through m_pApp.
        ScreenWorldFixture::SetUp();
        m_nFrameRate = CTessel::FRAME_RATE;
        m_b3d = m_pApp->cVideo.m_b3dAccelerated;
        m_nUpdates = m_pApp->m_nUpdatesPerSecond.load();
    }

    void TearDown() override
    {
        // Put back before the base tear-down, while m_pApp can still be used.
        CTessel::FRAME_RATE = m_nFrameRate;
        m_pApp->cVideo.m_b3dAccelerated = m_b3d;
        m_pApp->m_nUpdatesPerSecond = m_nUpdates;
        ScreenWorldFixture::TearDown();
    }

    DWORD m_nFrameRate = 30;
    BOOL m_b3d = FALSE;
    DWORD m_nUpdates = 0;
};

TEST_F(CScreenWorldSpeedAdjustTest, Thresholds)
{
    struct SCase {
        const char* szName;
        DWORD bAdjust;
        DWORD nGameTime;
        DWORD nUpdates;
        DWORD nFrameRate;
        DWORD nVvcThreshold;
        DWORD nBlurThreshold;
        BOOL b3d;
        BOOL bVvcOff;
        BOOL bFasterBlur;
    };
    // The rate is the updates as a percentage of the frame rate, and only a rate strictly below a
    // threshold switches. 13 of 20 is 65, under 70 but not under 60, so only the blur changes; 100
    // against 100 and 0 against 0 change nothing. Game time 0 counts as a multiple of 30.
    const SCase CASES[] = {
        { "full rate, thresholds 100", 1, 60, 30, 30, 100, 100, FALSE, FALSE, FALSE },
        { "full rate, defaults", 1, 60, 30, 30, 60, 70, FALSE, FALSE, FALSE },
        { "65 percent: blur only", 1, 60, 13, 20, 60, 70, FALSE, FALSE, TRUE },
        { "50 percent: both", 1, 0, 15, 30, 60, 70, FALSE, TRUE, TRUE },
        { "thresholds 0 never switch", 1, 90, 0, 30, 0, 0, FALSE, FALSE, FALSE },
        { "3D acceleration keeps the blur", 1, 30, 15, 30, 60, 70, TRUE, TRUE, FALSE },
        { "not a multiple of 30", 1, 61, 15, 30, 60, 70, FALSE, FALSE, FALSE },
        { "adjustment off", 0, 60, 15, 30, 60, 70, FALSE, FALSE, FALSE },
    };
    CGameOptions& options = m_pGame->m_cOptions;
    for (const SCase& tc : CASES) {
        for (INT i = 0; i < CGAMEOPTIONS_AUTOMATED_COUNT; i++) {
            // Seeds of 100 and up differ per slot and are never 0 or 1, so a switch value written
            // to a wrong slot shows up in the last loop.
            options.m_aAutomatedState[i] = 100 + i;
        }
        options.m_bAutomatedSpeedAdjustment = tc.bAdjust;
        m_pGame->m_worldTime.m_gameTime = tc.nGameTime;
        m_pApp->m_nUpdatesPerSecond = tc.nUpdates;
        CTessel::FRAME_RATE = tc.nFrameRate;
        options.m_aAutomatedThreshold[CGameOptions::AUTOMATED_VVC_SOUNDS_OFF] = tc.nVvcThreshold;
        options.m_aAutomatedThreshold[CGameOptions::AUTOMATED_FASTER_BLUR] = tc.nBlurThreshold;
        m_pApp->cVideo.m_b3dAccelerated = tc.b3d;
        m_pWorld->UpdateSpeedAdjustment();
        // Compared as exact numbers, so a switched-on state must be 1, not merely nonzero.
        EXPECT_EQ(options.GetAutomatedState(CGameOptions::AUTOMATED_VVC_SOUNDS_OFF), DWORD(tc.bVvcOff)) << tc.szName;
        EXPECT_EQ(options.GetAutomatedState(CGameOptions::AUTOMATED_FASTER_BLUR), DWORD(tc.bFasterBlur)) << tc.szName;
        for (INT i = 0; i < CGAMEOPTIONS_AUTOMATED_COUNT; i++) {
            if (i != CGameOptions::AUTOMATED_VVC_SOUNDS_OFF && i != CGameOptions::AUTOMATED_FASTER_BLUR) {
                EXPECT_EQ(options.m_aAutomatedState[i], DWORD(100 + i)) << tc.szName << " state " << i;
            }
        }
    }
}

} // namespace
